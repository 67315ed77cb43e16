// The UI drawer's handling of the pointer and keys, without a window: ImGui runs with a built
// font atlas and no renderer, the widgets are real scene components.
#include <gtest/gtest.h>

#include <imgui.h>

#include "app/client/UiRenderer.h"
#include "platform/runtime/Engine.h"

using namespace kb;

namespace {

class Widgets : public ::testing::Test {
 protected:
  Widgets() {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = {1280, 720};
    io.Fonts->AddFontDefault();
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
    engine.registerScene(0, "Menu", [](Scene&) {});
    engine.loadSceneNow(0);
    scene = engine.activeScene();
    canvas = &scene->create("Canvas");
    canvas->AddComponent<ui::Canvas>();
  }
  ~Widgets() override { ImGui::DestroyContext(); }

  client::UiOutcome frame(client::UiInput in = {}) {
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    ImGui::NewFrame();
    client::UiOutcome out = ui.draw(*scene, ImGui::GetBackgroundDrawList(), {1280, 720}, in);
    ImGui::EndFrame();
    return out;
  }
  void press(Vec2 p) {
    client::UiInput in;
    in.pointer = p;
    in.down = in.pressed = true;
    frame(in);
  }
  void release(Vec2 p) {
    client::UiInput in;
    in.pointer = p;
    in.released = true;
    frame(in);
  }
  void click(Vec2 p) {
    press(p);
    release(p);
  }
  void key(void (*set)(client::UiInput&)) {
    client::UiInput in;
    set(in);
    frame(in);
  }
  // A child of the canvas placed by its centre (reference pixels of 1280 x 720), or centred on its parent.
  GameObject& at(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
    GameObject& o = scene->create(name, parent ? parent : canvas);
    auto* rt = o.AddComponent<ui::RectTransform>();
    rt->anchorMin = rt->anchorMax = parent ? Vec2{0.5f, 0.5f} : Vec2{0, 0};
    rt->position = parent ? Vec2{0, 0} : centre;
    rt->size = size;
    return o;
  }

  Engine engine;
  Scene* scene = nullptr;
  GameObject* canvas = nullptr;
  client::Fonts fonts;  // nothing loaded: ImGui's own font stands in
  client::UiRenderer ui{fonts};
};

TEST_F(Widgets, AClickPressesTheButtonUnderItUnlessAPanelLiesOnTop) {
  GameObject& b = at("Play", {300, 300}, {200, 80});
  b.AddComponent<ui::Image>();
  auto* button = b.AddComponent<ui::Button>();
  at("Label", {0, 0}, {200, 80}, &b).AddComponent<ui::Text>()->text = "شروع";
  int clicks = 0;
  button->onClick.addListener([&](const Value&) { ++clicks; });

  click({300, 300});
  EXPECT_EQ(clicks, 1);
  click({390, 330});  // on the label near the corner: the button still takes it
  EXPECT_EQ(clicks, 2);
  press({300, 300});
  release({700, 300});  // dragged off before letting go: no click
  EXPECT_EQ(clicks, 2);

  button->interactable = false;
  click({300, 300});
  EXPECT_EQ(clicks, 2);
  button->interactable = true;

  GameObject& cover = at("Dialog", {300, 300}, {100, 100});
  cover.AddComponent<ui::Image>();  // a panel takes the pointer
  click({300, 300});
  EXPECT_EQ(clicks, 2);
  cover.GetComponent<ui::Image>()->raycastTarget = false;  // an icon lets it through
  click({300, 300});
  EXPECT_EQ(clicks, 3);
  cover.SetActive(false);
  b.SetActive(false);
  click({300, 300});
  EXPECT_EQ(clicks, 3);
}

TEST_F(Widgets, SlidersFollowTheDragTogglesFlipOnClick) {
  auto* slider = at("Volume", {640, 200}, {400, 30}).AddComponent<ui::Slider>();
  press({540, 200});  // a quarter of the way along
  EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
  client::UiInput drag;
  drag.pointer = {2000, 205};  // past the end, and a little below: the drag keeps the slider
  drag.down = true;
  frame(drag);
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);
  release({2000, 205});
  slider->interactable = false;
  click({440, 200});
  EXPECT_FLOAT_EQ(slider->value(), 1.0f);

  auto* toggle = at("Sound", {640, 400}, {120, 50}).AddComponent<ui::Toggle>();
  click({640, 400});
  EXPECT_TRUE(toggle->isOn());
  click({640, 400});
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(Widgets, AFieldStoresWhatIsTypedInLogicalOrderAndEndsOnEnter) {
  auto* field = at("Name", {640, 360}, {400, 70}).AddComponent<ui::InputField>();
  std::string ended;
  field->onEndEdit.addListener([&](const Value& v) { ended = *v.toString(); });
  press({640, 360});
  release({640, 360});
  EXPECT_TRUE(ui.holdsKeyboard());

  client::UiInput typing;
  typing.text = "پیکان";
  EXPECT_TRUE(frame(typing).editingText);
  typing.text = "۲";
  typing.backspaces = 0;
  frame(typing);
  client::UiInput erase;
  erase.backspaces = 1;
  frame(erase);
  EXPECT_EQ(field->text(), "پیکان");  // as typed, never the shaped display form
  key([](client::UiInput& in) { in.enter = true; });
  EXPECT_EQ(ended, "پیکان");
  EXPECT_FALSE(ui.holdsKeyboard());

  field->characterLimit = 3;
  click({640, 360});
  typing.text = "abcdef";
  frame(typing);
  EXPECT_EQ(field->text(), "پیک");  // the limit counts letters, not bytes
}

TEST_F(Widgets, ADropdownOpensAListAndAPressOnAnEntryPicksIt) {
  auto* d = at("Quality", {640, 200}, {300, 60}).AddComponent<ui::Dropdown>();
  d->options = {"کم", "متوسط", "زیاد"};
  click({640, 200});
  EXPECT_TRUE(ui.holdsKeyboard());
  click({640, 230 + 60 * 2 + 30});  // the third entry: the list hangs under the box, one box height a row
  EXPECT_EQ(d->value(), 2);
  EXPECT_FALSE(ui.holdsKeyboard());
  click({640, 200});
  key([](client::UiInput& in) { in.escape = true; });  // Esc closes the list without a choice
  EXPECT_FALSE(ui.holdsKeyboard());
  EXPECT_EQ(d->value(), 2);
}

TEST_F(Widgets, TabMovesTheFocusAndEnterOrTheArrowsUseTheFocusedControl) {
  GameObject& b = at("Ok", {300, 300}, {200, 80});
  auto* button = b.AddComponent<ui::Button>();
  int clicks = 0;
  button->onClick.addListener([&](const Value&) { ++clicks; });
  auto* slider = at("Level", {640, 500}, {400, 30}).AddComponent<ui::Slider>();

  key([](client::UiInput& in) { in.tab = true; });
  key([](client::UiInput& in) { in.enter = true; });
  EXPECT_EQ(clicks, 1);
  key([](client::UiInput& in) { in.tab = true; });
  key([](client::UiInput& in) { in.arrowX = 1; });
  EXPECT_NEAR(slider->value(), 0.05f, 1e-5f);
  key([](client::UiInput& in) { in.shiftTab = true; });
  key([](client::UiInput& in) { in.space = true; });
  EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, TheColourPickerRingSetsTheHueAndTheSquareTheShade) {
  auto* p = at("Paint", {640, 360}, {300, 300}).AddComponent<ui::ColorPicker>();
  int changes = 0;
  p->setColorWithoutNotify({0, 0, 1, 1});
  p->subscribe([&](const Color&) { ++changes; });
  click({640 + 135, 360});  // on the ring, straight right: red
  EXPECT_NEAR(p->hsv().h, 0.0f, 0.01f);
  click({640, 360 + 135});  // on the ring, straight down (y grows downwards): a quarter of the way round
  EXPECT_NEAR(p->hsv().h, 0.25f, 0.01f);
  const float half = 150 * 0.80f * 0.66f;
  click({640 + half - 1, 360 - half + 1});  // the square's top-right corner: full saturation and value
  EXPECT_NEAR(p->hsv().s, 1.0f, 0.02f);
  EXPECT_NEAR(p->hsv().v, 1.0f, 0.02f);
  EXPECT_EQ(changes, 3);
}

}  // namespace

// The back key taps the back button on top: a dialog's own before the panel's under it, and a
// button a panel covers not at all. A dialog built before the panel still takes the touch.
TEST_F(Widgets, TheBackKeyTapsTheBackButtonOnTopAndADialogTakesTheTouchOverAPanel) {
  auto backButton = [&](const std::string& name, Vec2 centre, int& count, GameObject* parent = nullptr) -> ui::RectTransform& {
    GameObject& o = at(name, centre, {80, 80}, parent);
    o.AddComponent<ui::Image>();
    o.AddComponent<ui::Button>()->onClick.addListener([&count](const Value&) { ++count; });
    return *o.GetComponent<ui::RectTransform>();
  };
  int dialogCloses = 0, panelBacks = 0;
  GameObject& dialog = at("Dialog", {640, 360}, {400, 300});
  dialog.AddComponent<ui::Image>();
  dialog.GetComponent<ui::RectTransform>()->layer = ui::Layer::Modal;
  backButton("Btn_Close", {0, 0}, dialogCloses, &dialog);
  backButton("Btn_Back", {200, 200}, panelBacks);
  GameObject& shop = at("Shop", {640, 360}, {1000, 600});
  shop.AddComponent<ui::Image>();  // a panel built after the dialog

  key([](client::UiInput& in) { in.escape = true; });
  EXPECT_EQ(dialogCloses, 1);
  EXPECT_EQ(panelBacks, 0);
  click({640, 360});
  EXPECT_EQ(dialogCloses, 2) << "the dialog lies over the panel built after it";

  dialog.SetActive(false);
  key([](client::UiInput& in) { in.escape = true; });
  EXPECT_EQ(panelBacks, 0) << "the shop covers the back button: the key does not reach under it";
  shop.SetActive(false);
  key([](client::UiInput& in) { in.escape = true; });
  EXPECT_EQ(panelBacks, 1);
}

// What the screen explorer measures: a text fits its box at its own size, wrapped as drawn.
TEST_F(Widgets, ATextFitsItsBoxOnlyWhenItsShapedLinesDoAtTheirOwnSize) {
  frame();
  ui::Text t;
  t.fontSize = 20;
  t.text = "خرید";
  EXPECT_TRUE(ui.measure(t, {{0, 0}, {200, 40}}).fits);
  t.text = "سکه کافی ندارید برای خرید این قطعه";
  EXPECT_FALSE(ui.measure(t, {{0, 0}, {120, 40}}).fits) << "one line high: it would have to shrink";
  EXPECT_TRUE(ui.measure(t, {{0, 0}, {200, 200}}).fits) << "a tall box takes it in wrapped lines";
}

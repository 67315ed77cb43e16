// The interface's layers: the order objects are drawn and touched in whatever order a screen
// built them, the backdrop under a dialog, the HUD away behind a full panel, and which buttons
// the back key takes for a way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/runtime/Engine.h"
#include "platform/ui/Build.h"
#include "platform/ui/Layers.h"

using namespace kb;

namespace {

// Each test gets a new fixture, and so its own engine with an empty scene and one canvas. The
// tests build objects under that canvas and compare the flattened draw list, where a later entry
// is drawn over an earlier one.
class Layers : public ::testing::Test {
 protected:
  Layers() {
    engine.registerScene(0, "S", [](Scene&) {});
    engine.loadSceneNow(0);
    s = engine.activeScene();
    c = &build::canvas(*s);
  }
  // the drawn objects' names, back to front ("~" for a backdrop)
  std::vector<std::string> order() {
    std::vector<std::string> names;
    // A backdrop is an entry of its own in the list, so it gets a marker instead of an object
    // name; tests can then check its place and count how many there are.
    for (const ui::Drawn& d : ui::drawList(*s, {1280, 720})) names.push_back(d.backdrop ? "~" : d.object->name);
    return names;
  }
  build::Rect box(Vec2 size) {
    build::Rect r;
    r.size = size;
    return r;
  }
  Engine engine;
  Scene* s = nullptr;
  GameObject* c = nullptr;
};

// The build order is deliberately unlike the expected one: the dialog comes first and the HUD
// last. Shop is given no layer, and still has to land between the HUD and the dialog's backdrop.
TEST_F(Layers, ADialogBuiltFirstStillStandsAboveEveryPanelAndTheHudWithItsBackdropUnderIt) {
  GameObject& dialog = build::dialog(*s, *c, "Dialog", box({400, 200}));
  build::text(*s, dialog, "Body", "x", build::stretch());
  GameObject& toast = build::panel(*s, *c, "Toast", box({300, 50}));
  build::onLayer(toast, ui::Layer::Notice);
  build::panel(*s, *c, "Shop", box({600, 600}));
  GameObject& hud = build::panel(*s, *c, "Speed", box({100, 100}));
  build::onLayer(hud, ui::Layer::Hud);
  const std::vector<std::string> expected{"Canvas", "Speed", "Shop", "~", "Dialog", "Body", "Toast"};
  EXPECT_EQ(order(), expected);
  const auto list = ui::drawList(*s, {1280, 720});
  // With the expected order the dialog is at index 4, so top + 1 is its Body at 5 and top - 1 its
  // backdrop at 3. The checks below depend on those neighbours, which is why the next one is an
  // ASSERT.
  const int top = ui::topModal(list);
  ASSERT_EQ(list[static_cast<std::size_t>(top)].object, &dialog);
  EXPECT_TRUE(ui::within(list, top + 1, top)) << "the dialog's text is its own";
  EXPECT_EQ(list[static_cast<std::size_t>(top + 1)].parent, top) << "parents follow their children's new places";
  EXPECT_EQ(list[static_cast<std::size_t>(top - 1)].rect.size(), (Vec2{1280, 720})) << "the backdrop covers the screen";
  EXPECT_EQ(dialog.GetComponent<ui::Image>()->color.a, 1.0f) << "a dialog is opaque";
}

TEST_F(Layers, ADialogOpenedFromADialogStandsAboveAllOfItAndAFullPanelSendsTheHudAway) {
  GameObject& outer = build::modalPanel(*s, *c, "Outer", box({500, 400}));
  build::dialog(*s, outer, "Inner", box({300, 200}));
  build::button(*s, outer, "Btn_Close", "", box({60, 60}));  // built after the inner dialog
  GameObject& hud = build::panel(*s, *c, "Speed", box({100, 100}));
  build::onLayer(hud, ui::Layer::Hud);
  std::vector<std::string> got = order();
  EXPECT_EQ(got.back(), "Inner");
  // Index 0 is the canvas. Finding the HUD right after it shows that open dialogs, unlike a full
  // panel, leave it drawn.
  EXPECT_EQ(got[1], "Speed");

  outer.SetActive(false);
  // Photo is stretched over the whole canvas, and that is what sends the HUD away; the 600 x 600
  // Shop of the first test is on screen together with Speed.
  GameObject& photo = build::place(*s, *c, "Photo", build::stretch());
  build::onLayer(photo, ui::Layer::Panel);
  got = order();
  EXPECT_EQ(std::count(got.begin(), got.end(), "Speed"), 0) << "the HUD is away while a full panel shows";
}

// Of two active dialogs the one built later shows. Notice is never switched off by the test, so it
// must come back by itself once Welcome is inactive.
TEST_F(Layers, OneDialogShowsAtATimeTheOthersWaitUnseenUntilItCloses) {
  GameObject& notice = build::dialog(*s, *c, "Notice", box({400, 200}));
  GameObject& welcome = build::dialog(*s, *c, "Welcome", box({500, 300}));
  std::vector<std::string> got = order();
  EXPECT_EQ(std::count(got.begin(), got.end(), "Notice"), 0);
  EXPECT_EQ(std::count(got.begin(), got.end(), "~"), 1) << "one dimming, not two";
  welcome.SetActive(false);
  got = order();
  EXPECT_EQ(got.back(), "Notice");
  (void)notice;
}

TEST_F(Layers, TheBackKeyKnowsABackButtonByItsNameOrIcon) {
  const struct {
    const char* name;
    const char* icon;
    // The false rows mark the limits of the rule: ViewBack shows that containing "Back" is not
    // enough, and Btn_Exit that a close icon does not count, whereas a back icon makes even
    // Tab_Other a way back.
    bool back;
  } cases[] = {{"Btn_Back", "", true},      {"BackButton", "", true},  {"BackBtnTrunk", "", true}, {"Btn_Close", "", true},
               {"Shop_Ok", "", true},       {"ViewBack", "", false},   {"Btn_Exit", "close", false}, {"Btn_Buy", "", false},
               {"Tab_Other", "back", true}, {"Btn_Next", "arrow_right", false}};
  for (const auto& k : cases) {
    ui::Button& b = build::button(*s, *c, k.name, "", box({60, 60}));
    // The Icon child is added only for rows that name an icon, so the other rows are decided by
    // the button's name alone.
    if (*k.icon) build::image(*s, b.gameObject(), "Icon", k.icon, build::stretch());
    EXPECT_EQ(ui::isBackButton(b.gameObject()), k.back) << k.name;
  }
}

}  // namespace

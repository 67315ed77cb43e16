/*
 * Builds one scene of sample widgets and keeps it loaded in a private engine. The constructor
 * registers build as scene 0 and loads it at once, so scene() has something to return as soon as
 * the object exists. Inside build, put places each widget by its centre, and label and button add
 * their components on top of it. Most widgets just hold a fixed starting state; the colour picker
 * is the one wired to another widget, through a callback.
 */
#include "app/client/Gallery.h"

#include "platform/ui/ColorPicker.h"
#include "platform/ui/MiniMap.h"
#include "platform/ui/Theme.h"
#include "platform/ui/Widgets.h"

namespace kb::client {

namespace {

const Color kPanel = ui::theme::panel, kAccent = ui::theme::accent, kText = ui::theme::text, kMuted = ui::theme::muted;

// Objects placed by their centre in the 1280 x 720 reference screen (y down).
GameObject& put(Scene& s, GameObject& parent, const char* name, Vec2 centre, Vec2 size) {
  GameObject& o = s.create(name, &parent);
  auto* rt = o.AddComponent<ui::RectTransform>();
  // Both anchors share one point, so size is the full extent of the object and does not depend on
  // the parent's size.
  rt->anchorMin = rt->anchorMax = {0, 0};
  rt->position = centre;
  rt->size = size;
  return o;
}

ui::Text& label(Scene& s, GameObject& parent, const char* text, Vec2 centre, Vec2 size, float px, ui::TextAlign align,
                Color c = kText) {
  auto* t = put(s, parent, "Text", centre, size).AddComponent<ui::Text>();
  t->text = text;
  t->fontSize = px;
  t->align = align;
  t->color = c;
  return *t;
}

// The text is tested by its first character, so pass an empty string for an icon tile, not a null
// pointer. The returned reference lets the caller change the button further, as the disabled one
// does.
ui::Button& button(Scene& s, GameObject& parent, const char* text, const char* sprite, Vec2 centre, Vec2 size, Color c) {
  GameObject& o = put(s, parent, "Button", centre, size);
  auto* img = o.AddComponent<ui::Image>();
  img->color = c;
  img->cornerRadius = 16;
  img->sprite = sprite;
  auto* b = o.AddComponent<ui::Button>();
  if (*text) {
    GameObject& t = s.create("Label", &o);
    auto* rt = t.AddComponent<ui::RectTransform>();
    // Anchors in opposite corners with size zero make the label cover the whole button, whatever
    // size the button has.
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->size = {0, 0};
    auto* tx = t.AddComponent<ui::Text>();
    tx->text = text;
    tx->fontSize = 26;
    tx->bold = true;
  }
  return *b;
}

void build(Scene& s) {
  GameObject& canvas = s.create("Canvas");
  canvas.AddComponent<ui::Canvas>();
  // Centred in 1280 x 720, the panel leaves 20 units free at the left and right and 15 above and
  // below.
  GameObject& bg = put(s, canvas, "Panel", {640, 360}, {1240, 690});
  auto* bgImg = bg.AddComponent<ui::Image>();
  bgImg->color = kPanel;
  bgImg->cornerRadius = 28;

  label(s, bg, "گالری ابزارها · Widget gallery", {640, 52}, {900, 60}, 40, ui::TextAlign::Center, kAccent).bold = true;

  // buttons: normal, disabled, icon tiles
  button(s, bg, "خرید ۲۵۰۰", "", {180, 140}, {240, 76}, kAccent);
  button(s, bg, "قفل", "", {440, 140}, {200, 76}, Color{0.20f, 0.75f, 0.40f, 1}).interactable = false;
  const char* tiles[] = {"back", "play", "close", "settings"};
  // Centres run 600, 692, 784, 876; with tiles 76 wide that leaves gaps of 16.
  for (int i = 0; i < 4; ++i)
    button(s, bg, "", tiles[i], {600.0f + 92.0f * static_cast<float>(i), 140}, {76, 76}, Color{0.16f, 0.19f, 0.28f, 1});

  // a minimap around an object heading north-east, with a destination, and its compass
  GameObject& walker = s.create("MapTarget");
  walker.transform.setRotation(glm::angleAxis(glm::radians(45.0f), Vec3(0, 1, 0)));
  auto* map = put(s, bg, "MiniMap", {1010, 140}, {120, 120}).AddComponent<ui::MiniMap>();
  map->target = &walker;
  map->radius = 60;
  map->shapes = {{{0, 0}, {6, 80}, 0, Color{0.8f, 0.82f, 0.86f, 1}}, {{0, 20}, {80, 6}, 0, Color{0.8f, 0.82f, 0.86f, 1}}};
  map->SetDestination({40, 0, 20});
  auto* compass = put(s, bg, "Compass", {1130, 140}, {64, 64}).AddComponent<ui::Compass>();
  compass->target = &walker;
  // The destination was given to the map alone; the compass holds a pointer to that map, so the
  // map has to be created first.
  compass->map = map;

  // icons by sprite name, an unknown one last
  const char* icons[] = {"coin", "gem", "arrow_left", "arrow_right", "lock", "star", "check",
                         "plus", "gear", "car", "Avatar1", "Logo_Nasim", "no_such_icon"};
  // The bound must equal the number of names above. The last centre is 110 + 84 * 12 = 1118, so
  // another icon needs a check against the panel's right edge.
  for (int i = 0; i < 13; ++i) {
    auto* img = put(s, bg, "Icon", {110.0f + 84.0f * static_cast<float>(i), 250}, {64, 64}).AddComponent<ui::Image>();
    img->sprite = icons[i];
    img->raycastTarget = false;
  }

  // slider, progress bar, toggles
  auto* slider = put(s, bg, "Slider", {300, 340}, {400, 26}).AddComponent<ui::Slider>();
  slider->setValueWithoutNotify(0.4f);
  // A progress bar here is a slider the player cannot move; the image below shows progress the
  // other way, through fillAmount.
  auto* bar = put(s, bg, "Progress", {300, 400}, {400, 22}).AddComponent<ui::Slider>();
  bar->interactable = false;
  bar->setValueWithoutNotify(0.7f);
  auto* fill = put(s, bg, "Fill", {300, 450}, {400, 22}).AddComponent<ui::Image>();
  fill->color = Color{0.35f, 0.85f, 1.0f, 1};
  fill->fillAmount = 0.55f;
  // Half the height of 22, which makes the ends fully round.
  fill->cornerRadius = 11;
  auto* on = put(s, bg, "ToggleOn", {620, 340}, {220, 50}).AddComponent<ui::Toggle>();
  on->setIsOnWithoutNotify(true);
  label(s, bg, "صدا", {690, 340}, {120, 50}, 28, ui::TextAlign::Right);
  put(s, bg, "ToggleOff", {620, 410}, {220, 50}).AddComponent<ui::Toggle>();
  label(s, bg, "لرزش", {690, 410}, {120, 50}, 28, ui::TextAlign::Right);

  // text entry and choice
  auto* name = put(s, bg, "Name", {300, 530}, {400, 64}).AddComponent<ui::InputField>();
  name->placeholder = "نام خود را بنویسید";
  auto* plate = put(s, bg, "Plate", {300, 610}, {400, 64}).AddComponent<ui::InputField>();
  plate->setText("KHB 1405");
  auto* quality = put(s, bg, "Quality", {620, 530}, {220, 64}).AddComponent<ui::Dropdown>();
  quality->options = {"کیفیت کم", "کیفیت متوسط", "کیفیت زیاد"};
  // The index counts from zero, so 1 selects the second of the three options.
  quality->setValueWithoutNotify(1);

  // texts in each alignment, Persian with digits and Latin inside
  label(s, bg, "چپ: ساعت ۱۲:۳۰ و ABC 123", {700, 585}, {320, 36}, 24, ui::TextAlign::Left, kMuted);
  // The sentence is far too long for 320 units at this font size, so it exercises line breaking.
  label(s, bg, "این متن بلند فارسی در چند خط شکسته می‌شود و هر خط از راست خوانده می‌شود.", {700, 648}, {320, 84}, 24,
        ui::TextAlign::Center);

  // the colour picker with its live swatch
  auto* picker = put(s, bg, "Picker", {1030, 440}, {300, 300}).AddComponent<ui::ColorPicker>();
  picker->setColorWithoutNotify({0.85f, 0.12f, 0.10f, 1});
  auto* swatch = put(s, bg, "Swatch", {1030, 630}, {200, 40}).AddComponent<ui::Image>();
  // The picker's colour was set before anyone subscribed, so the swatch needs this first copy;
  // later changes reach it through the callback.
  swatch->color = picker->color();
  swatch->cornerRadius = 20;
  // The lambda keeps a raw pointer, which works because picker and swatch belong to the same
  // scene; removing the swatch alone would leave it dangling.
  picker->subscribe([swatch](const Color& c) { swatch->color = c; });
}

}  // namespace

Gallery::Gallery() : engine_(std::make_unique<Engine>()) {
  // Registration comes first, as the load finds its builder by the number 0.
  engine_->registerScene(0, "Gallery", build);
  engine_->loadSceneNow(0);
}

}  // namespace kb::client

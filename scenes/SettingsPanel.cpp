/*
 * Builds the settings dialog and connects it to its `Setting` controller. settingsPanel makes the
 * controller object first, then the modal, its tab buttons and three pages of option rows and
 * sliders. The rows bind their widgets to controller operations by name, and the images or sliders
 * they return are stored in the controller's fields. settingsButton only shows the finished,
 * hidden panel, so settingsPanel must run before it.
 */
#include "scenes/SettingsPanel.h"

#include <vector>

#include "garage/Setting.h"
#include "platform/audio/Generated.h"
#include "platform/sound/AudioSource.h"
#include "scenes/Texts.h"

namespace kb::build {
namespace {

// The dialog's rectangle on the screen; its pieces are laid from its top right corner (the
// labels read right to left, so each row starts at the right).
const Rect kCard{{0.5f, 0.5f}, {0, 20}, {1060, 620}};
// Row centres measured down from the card's top edge: 215, 311, 407 and 503 for four rows, which
// still fits the card's height of 620.
constexpr float kRowTop = 215, kRowStep = 96;

// A page has the card's rectangle but is a child of the modal, so rows anchored to its top right
// corner line up with the card and disappear together when the page is switched off.
GameObject& area(Scene& s, GameObject& parent, const std::string& name) {
  GameObject& o = s.create(name, &parent);
  rect(o, kCard);
  return o;
}

void label(Scene& s, GameObject& parent, const std::string& name, const std::string& value, float y) {
  text(s, parent, name + "Label", value, {{1, 0}, {-140, y}, {230, 50}}, 28, colors::text, ui::TextAlign::Right);
}

// One option row: its label and a button per option, right to left; each button passes its index
// (or its own argument) to op and is tinted by the controller.
std::vector<ui::Image*> row(Scene& s, GameObject& parent, Setting& setting, const std::string& name, const std::string& title,
                            const std::vector<std::string>& options, const char* op, float y, bool passBool = false) {
  label(s, parent, name, title, y);
  std::vector<ui::Image*> images;
  for (std::size_t k = 0; k < options.size(); ++k) {
    // The step is the button width of 160 plus a gap of 12. A fourth option has its left edge 936
    // from the right; a fifth would reach 1108 and leave the card, which is 1060 wide.
    const float x = -340.0f - static_cast<float>(k) * 172.0f;
    ui::Button& b = button(s, parent, name + "Btn" + std::to_string(k), options[k], {{1, 0}, {x, y}, {160, 64}}, colors::panelLight, 26);
    // With passBool the first option sends true and the others false, so the "on" choice must come
    // first.
    b.onClick.bind(setting, op, passBool ? Value(k == 0) : Value(static_cast<int32_t>(k)));
    images.push_back(b.gameObject().GetComponent<ui::Image>());
  }
  return images;
}

// The slider starts at min, and op is bound only after that value is set, so building the row does
// not call the controller.
ui::Slider& sliderRow(Scene& s, GameObject& parent, Setting& setting, const std::string& name, const std::string& title, float min,
                      float max, const char* op, float y) {
  label(s, parent, name, title, y);
  ui::Slider& sl = slider(s, parent, name, {{1, 0}, {-560, y}, {480, 30}}, min, max, min);
  sl.onValueChanged.bind(setting, op);
  return sl;
}

void graphicsTab(Scene& s, GameObject& tab, Setting& st) {
  st.QualitiBtn = row(s, tab, st, "Quality", tx("settings.Quality"), {tx("settings.Low"), tx("settings.Medium"), tx("settings.High")},
                      "ChangeQuality", kRowTop);
  // "TSetting" 1 is off, anything else on: the on button passes 0
  st.TrafficBtn = row(s, tab, st, "Traffic", tx("settings.Traffic"), {tx("settings.On"), tx("settings.Off")}, "SetTraffic", kRowTop + kRowStep);
  // The place in the list is the argument: day 0, night 1, noon 2, rainy 3. Reordering the texts
  // changes what SetTime receives.
  st.DayNight = row(s, tab, st, "DayNight", tx("settings.TimeOfDay"),
                    {tx("settings.Day"), tx("settings.Night"), tx("settings.Noon"), tx("settings.Rainy")}, "SetTime", kRowTop + 2 * kRowStep);
}

void drivingTab(Scene& s, GameObject& tab, Setting& st) {
  st.GearImg = row(s, tab, st, "Gear", tx("settings.Gearbox"), {tx("settings.Automatic"), tx("settings.Manual")}, "GearlType", kRowTop);
  st.ControlType = row(s, tab, st, "Control", tx("settings.Steering"),
                       {tx("settings.Buttons"), tx("settings.Tilt"), tx("settings.Wheel"), tx("settings.Joystick")}, "ChangeControlType",
                       kRowTop + kRowStep);
  st.DriveType = row(s, tab, st, "Drive", tx("settings.DriveType"), {tx("settings.Comfort"), tx("settings.Sport"), tx("settings.Drift")},
                     "ChangeDriveType", kRowTop + 2 * kRowStep);
  st.GasBtnImg = row(s, tab, st, "Gas", tx("settings.Gas"), {tx("settings.GasButton"), tx("settings.GasPedal")}, "GasPedalType",
                     kRowTop + 3 * kRowStep);
}

void cameraTab(Scene& s, GameObject& tab, Setting& st) {
  st.CameraHeight = &sliderRow(s, tab, st, "CameraHeight", tx("settings.CameraHeight"), 1.0f, 5.0f, "ChangeCameraHS", kRowTop);
  st.CameraDistance = &sliderRow(s, tab, st, "CameraDistance", tx("settings.CameraDistance"), 3.0f, 14.0f, "ChangeCameraDistance",
                                 kRowTop + kRowStep);
  st.SoundBtn = row(s, tab, st, "Sound", tx("settings.Sound"), {tx("settings.On"), tx("settings.Off")}, "Sounds", kRowTop + 2 * kRowStep, true);
}

}  // namespace

SettingsPanel settingsPanel(Scene& s, GameObject& canvas) {
  SettingsPanel out;
  GameObject& o = s.create("Setting");
  auto* st = o.AddComponent<Setting>();
  // the game-sound switch; photo mode mutes the same listener
  auto* listener = o.AddComponent<AudioListener>();
  // Both fields point at the same listener, so a change through either one affects the other.
  st->_musicPlayer = listener;
  st->camera = listener;
  st->Player = o.AddComponent<AudioSource>();
  st->ClickSound = audio::makeClick();
  out.setting = st;

  GameObject& m = modalPanel(s, canvas, "SettingsPanel", kCard, colors::panel, 26);
  out.panel = &m;
  // modalPanel returns only the outer object, so the card is found by name; if that name changed,
  // out.card would stay null.
  for (GameObject* c : m.children())
    if (c->name == "Card") out.card = c;
  text(s, m, "Title", tx("settings.Title"), {{0.5f, 0.5f}, {390, -245}, {240, 56}}, 40, colors::accent, ui::TextAlign::Right);
  ui::Button& close = button(s, m, "Btn_Close", "", {{0.5f, 0.5f}, {-485, -245}, {64, 64}}, colors::panelLight);
  image(s, close.gameObject(), "Icon", "close", stretch(12));
  // The capture refers to the modal object itself, not to this function's local name, so it still
  // works after the function returns. Closing only hides the widgets, and they are reused at the
  // next opening.
  close.onClick.addListener([&m](const Value&) { m.SetActive(false); });

  // tabs, right to left; the open one is tinted like a chosen option
  const std::string tabNames[] = {tx("settings.Graphics"), tx("settings.Driving"), tx("settings.CameraSound")};
  std::vector<ui::Image*> tabImages;
  for (int k = 0; k < 3; ++k) {
    ui::Button& b = button(s, m, "Tab" + std::to_string(k), tabNames[k], {{0.5f, 0.5f}, {330.0f - k * 214.0f, -170}, {200, 58}},
                           colors::panelLight, 28);
    b.onClick.bind(*st, "OpenSettingsPanels", Value(k));
    tabImages.push_back(b.gameObject().GetComponent<ui::Image>());
  }
  // This needs a second loop because each handler copies tabImages: made in the first loop, tab 0
  // would hold one image while its handler reads three.
  for (int k = 0; k < 3; ++k)
    tabImages[k]->gameObject().GetComponent<ui::Button>()->onClick.addListener([tabImages, k, st](const Value&) {
      for (int j = 0; j < 3; ++j) tabImages[j]->color = j == k ? st->_selected : st->_disable;
    });
  tabImages[0]->color = st->_selected;

  GameObject& graphics = area(s, m, "Graphics");
  GameObject& driving = area(s, m, "Driving");
  GameObject& camera = area(s, m, "CameraSound");
  graphicsTab(s, graphics, *st);
  drivingTab(s, driving, *st);
  cameraTab(s, camera, *st);
  st->SettingsPanels = {&graphics, &driving, &camera};
  // Graphics stays the one active page, matching the tab tinted above.
  driving.SetActive(false);
  camera.SetActive(false);
  m.SetActive(false);
  return out;
}

ui::Button& settingsButton(Scene& s, GameObject& parent, const SettingsPanel& p, const Rect& r) {
  ui::Button& b = button(s, parent, "SettingsBtn", "", r, colors::panelLight);
  image(s, b.gameObject(), "Icon", "settings", stretch(10));
  // The handler keeps this pointer and not p, which may be gone by the time of a click.
  GameObject* panel = p.panel;
  b.onClick.addListener([panel](const Value&) {
    if (panel) panel->SetActive(true);
  });
  return b;
}

}  // namespace kb::build

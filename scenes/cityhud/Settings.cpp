#include "scenes/cityhud/Settings.h"

#include "garage/Setting.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/DrivingControls.h"
#include "scenes/SettingsPanel.h"
#include "scenes/Texts.h"

namespace kb::build::cityhud {
namespace {

constexpr int kGarageScene = 1;

// The controls the options switch between, added to the driving panel where it lacks them:
// the gradual pedal over the gas button's place, the gear-shift pair for the manual box, and
// the steering wheel and joystick in the arrows' corner. Each starts hidden; the settings show
// the chosen ones when they start.
void optionalControls(Scene& s, DrivingButtons& b) {
  GameObject& panel = b.gameObject();
  const Color pad{0.10f, 0.12f, 0.18f, 0.55f};
  auto add = [&](GameObject*& slot, const char* name, const std::string& label, Rect r, Color c, float radius) -> GameObject* {
    if (slot) return nullptr;  // the panel's own stays as it is
    ui::Button& btn = button(s, panel, name, label, r, c, 30);
    btn.gameObject().GetComponent<ui::Image>()->cornerRadius = radius;
    slot = &btn.gameObject();
    slot->SetActive(false);
    return slot;
  };
  add(b.gasPedal, "Btn_GasPedal", tx("city.Gas"), {{1, 1}, {-110, -150}, {150, 230}}, Color{0.20f, 0.62f, 0.36f, 0.75f}, 20);
  add(b.gearUpButton, "Btn_GearUp", "+", {{1, 1}, {-280, -275}, {120, 84}}, pad, 16);
  add(b.gearDownButton, "Btn_GearDown", "-", {{1, 1}, {-420, -250}, {110, 74}}, pad, 16);
  GameObject* wheel = add(b.steeringWheel, "SteeringWheel", "", {{0, 1}, {200, -160}, {250, 250}}, pad, 125);
  GameObject* stick = add(b.joystick, "Joystick", "", {{0, 1}, {190, -160}, {230, 230}}, pad, 115);
  // what makes them read as a wheel and a stick: a hub with a top mark, a knob
  auto mark = [&](GameObject* on, const char* name, Rect r, Color c, float radius) {
    if (!on) return;
    ui::Image& img = image(s, *on, name, "", r, c);
    img.cornerRadius = radius;
    img.raycastTarget = false;
  };
  const Color rim{0.85f, 0.88f, 0.95f, 0.55f};
  mark(wheel, "Hub", {{0.5f, 0.5f}, {0, 0}, {90, 90}}, rim, 45);
  mark(wheel, "TopMark", {{0.5f, 0}, {0, 22}, {22, 40}}, colors::accent, 6);
  mark(stick, "Knob", {{0.5f, 0.5f}, {0, 0}, {100, 100}}, rim, 50);
}

// The photo-mode panel the scene built (hidden until opened); a plain one that only closes again
// when there is none.
GameObject& photoMode(Scene& s, GameObject& canvas, Setting& st) {
  Component* shot = s.findComponentByTypeName("ScreenShot", true);
  GameObject* photo = shot ? &shot->gameObject() : nullptr;
  if (!photo) {
    photo = &panel(s, canvas, "ScreenShot", {{0.5f, 1}, {0, -24}, {420, 110}, {0.5f, 1}}, colors::panel, 24);
    button(s, *photo, "Btn_ClosePhoto", tx("settings.ClosePhoto"), {{0.5f, 0.5f}, {0, 0}, {300, 70}}, colors::accent, 28)
        .onClick.bind(st, "CloseScreenShot");
    photo->SetActive(false);
  }
  return *photo;
}

}  // namespace

void settings(Scene& s, GameObject& canvas, GameObject& camera) {
  const SettingsPanel p = settingsPanel(s, canvas);
  Setting& st = *p.setting;
  st.MainCam = camera.GetComponent<ChaseCamera>();
  st.Camera = &camera;
  if (auto* b = s.findObjectOfType<DrivingButtons>(true)) {
    optionalControls(s, *b);
    st.Buttons = b;
    st.Controlls = &b->gameObject();
  }
  st.MiniMap = s.find("MiniMap");
  st.ScreenShot = &photoMode(s, canvas, st);

  // the city's own row: restart, back to the garage, photo mode (which closes the panel)
  GameObject& m = *p.panel;
  const float y = 285;
  button(s, m, "Btn_Restart", tx("settings.Restart"), {{0.5f, 0.5f}, {300, y}, {240, 64}}, colors::accent, 28).onClick.bind(st, "Restart");
  button(s, m, "Btn_Garage", tx("settings.BackToGarage"), {{0.5f, 0.5f}, {20, y}, {280, 64}}, colors::green, 28)
      .onClick.bind(st, "LoadScene", Value(kGarageScene));
  ui::Button& photo = button(s, m, "Btn_Photo", tx("settings.Photo"), {{0.5f, 0.5f}, {-270, y}, {240, 64}}, colors::panelLight, 28);
  photo.onClick.addListener([&m](const Value&) { m.SetActive(false); });
  photo.onClick.bind(st, "OpenScreenShot");

  // the HUD's button when it has one, else one of ours at the top right under the wallet
  if (GameObject* hud = s.find("SettingsBtn"); hud && hud->GetComponent<ui::Button>()) {
    GameObject* panel = p.panel;
    hud->GetComponent<ui::Button>()->onClick.addListener([panel](const Value&) { panel->SetActive(true); });
  } else {
    settingsButton(s, canvas, p, {{1, 0}, {-20, 120}, {80, 80}, {1, 0}});
  }
}

}  // namespace kb::build::cityhud

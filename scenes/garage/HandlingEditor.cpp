// The handling editor ("HandlingEditor"), opened from its tab beside the tuning shop: four menus
// (wheels and suspension, engine and gearbox, driving aids and kits, colours), save, revert and
// the factory set-up, over the car on the turntable through the scene's VehicleCustomizer. The
// interchangeable wheels it offers are the roster's own wheel models.
//
// Opening it holds the car still, puts the saved set-up on it and fills every control from the
// car; closing it puts back whatever was not saved and returns to the tuning shop.
#include <string>

#include "platform/graphics/Components.h"
#include "platform/render/Material.h"
#include "platform/simulation/VehicleController.h"
#include "platform/ui/ColorPicker.h"
#include "scenes/Texts.h"
#include "models/cars/CarBuilder.h"
#include "scenes/garage/Garage.h"
#include "tuning/Tuning.h"
#include "tuning/VehicleCustomizer.h"

namespace kb::build::garage {
namespace {

constexpr float kRowH = 58;  // reference pixels between two rows of a menu

// Wraps a control as the fixed argument of its binding, so the customizer's operation is handed
// the control itself.
Value arg(Component& c) { return Value(&c); }

// A row of a menu: the Persian label at the right, the control at its left.
GameObject& row(Scene& s, GameObject& menu, const std::string& name, const std::string& label, Vec2 at, float width = 440) {
  // The row takes the name with "Row" added, which leaves the plain name for the control inside:
  // "FrontCamberRow" holds "FrontCamber". At the default width of 440 the label covers 266 to 436,
  // so a control that starts at 8 may be at most 250 wide to stay clear of it.
  GameObject& r = s.create(name + "Row", &menu);
  rect(r, {{0, 0}, at, {width, 50}, {0, 0}});
  text(s, r, "Label", label, {{1, 0.5f}, {-4, 0}, {170, 44}, {1, 0.5f}}, 22, colors::text, ui::TextAlign::Right);
  return r;
}

// Builds a labelled slider whose changes go to the customizer operation named by op. It starts at
// min only as a placeholder; the car's own value arrives when the editor is opened and LoadStats
// runs.
ui::Slider& sliderRow(Scene& s, GameObject& menu, VehicleCustomizer& vc, const std::string& name, const std::string& label,
                      Vec2 at, float min, float max, const char* op) {
  GameObject& r = row(s, menu, name, label, at);
  ui::Slider& sl = slider(s, r, name, {{0, 0.5f}, {8, 0}, {250, 22}, {0, 0.5f}}, min, max, min);
  // Bound after the slider has its starting value, so nothing that happens while it is being built
  // reaches the customizer.
  sl.onValueChanged.bind(vc, op, arg(sl));
  return sl;
}

ui::Toggle& toggleRow(Scene& s, GameObject& menu, VehicleCustomizer& vc, const std::string& name, const std::string& label,
                      Vec2 at, const char* op) {
  GameObject& r = row(s, menu, name, label, at);
  GameObject& o = s.create(name, &r);
  rect(o, {{0, 0.5f}, {8, 0}, {110, 44}, {0, 0.5f}});
  auto* t = o.AddComponent<ui::Toggle>();
  t->onValueChanged.bind(vc, op, arg(*t));
  return *t;
}

// A row for a typed number. It reports through onEndEdit, not while the player is still typing, so
// a half-entered figure such as the 2 of 240 is not applied to the car.
ui::InputField& fieldRow(Scene& s, GameObject& menu, VehicleCustomizer& vc, const std::string& name, const std::string& label,
                         Vec2 at, const char* op) {
  GameObject& r = row(s, menu, name, label, at);
  GameObject& o = panel(s, r, name, {{0, 0.5f}, {8, 0}, {200, 46}, {0, 0.5f}}, colors::panelLight, 10);
  auto* f = o.AddComponent<ui::InputField>();
  f->characterLimit = 8;
  f->onEndEdit.bind(vc, op, arg(*f));
  return *f;
}

// The four menus share this one rectangle, so at most one may be visible at a time. Each starts
// hidden, and the customizer's OpenMenu is what brings one up.
GameObject& menuPanel(Scene& s, GameObject& editor, const std::string& name) {
  GameObject& m = panel(s, editor, name, {{0.5f, 0}, {0, 130}, {960, 380}, {0.5f, 0}}, colors::panelLight, 16);
  m.SetActive(false);
  return m;
}

// Left column and right column of a menu's rows.
Vec2 cell(int column, int line) { return {column == 0 ? 500.0f : 24.0f, 16.0f + kRowH * static_cast<float>(line)}; }

// Fills the customizer's wheel and suspension pointers as it builds the rows. Column 0 is the
// right-hand one (x 500) and column 1 the left-hand one (x 24).
void wheelsMenu(Garage& g, GameObject& editor, VehicleCustomizer& vc) {
  Scene& s = g.s;
  GameObject& m = menuPanel(s, editor, "WheelsMenu");
  vc.wheelsMenu = &m;
  vc.frontCamber = &sliderRow(s, m, vc, "FrontCamber", tx("handling.FrontCamber"), cell(0, 0), -8, 8, "SetFrontCambersBySlider");
  vc.rearCamber = &sliderRow(s, m, vc, "RearCamber", tx("handling.RearCamber"), cell(0, 1), -8, 8, "SetRearCambersBySlider");
  vc.frontSuspensionDistances = &sliderRow(s, m, vc, "FrontHeight", tx("handling.FrontHeight"), cell(0, 2), 0.05f, 0.5f,
                                           "SetFrontSuspensionDistancesBySlider");
  vc.rearSuspensionDistances = &sliderRow(s, m, vc, "RearHeight", tx("handling.RearHeight"), cell(0, 3), 0.05f, 0.5f,
                                          "SetRearSuspensionDistancesBySlider");
  vc.frontSuspensionSprings = &sliderRow(s, m, vc, "FrontSpring", tx("handling.FrontSpring"), cell(1, 0), 10000, 100000,
                                         "SetFrontSuspensionsSpringForceBySlider");
  vc.rearSuspensionSprings = &sliderRow(s, m, vc, "RearSpring", tx("handling.RearSpring"), cell(1, 1), 10000, 100000,
                                        "SetRearSuspensionsSpringForceBySlider");
  vc.frontSuspensionDampers = &sliderRow(s, m, vc, "FrontDamper", tx("handling.FrontDamper"), cell(1, 2), 1000, 10000,
                                         "SetFrontSuspensionsSpringDamperBySlider");
  vc.rearSuspensionDampers = &sliderRow(s, m, vc, "RearDamper", tx("handling.RearDamper"), cell(1, 3), 1000, 10000,
                                        "SetRearSuspensionsSpringDamperBySlider");
  // The slider's end is the last index of the wheel list, so 12 models give 0 to 11. The size is
  // read once, here, which is why the list has to be filled before this menu is built.
  const float last = static_cast<float>(VehicleSceneManager::of(s).changableWheels.size()) - 1;
  ui::Slider& wheels = sliderRow(s, m, vc, "WheelModel", tx("handling.WheelModel"), cell(0, 5), 0, last, "ChangeWheelsBySlider");
  // The value stands for a position in the wheel list, so the slider must stop on whole numbers
  // and not between two models.
  wheels.wholeNumbers = true;
}

void configurationMenu(Garage& g, GameObject& editor, VehicleCustomizer& vc) {
  Scene& s = g.s;
  GameObject& m = menuPanel(s, editor, "ConfigurationMenu");
  vc.configurationMenu = &m;
  vc.maxSpeed = &fieldRow(s, m, vc, "MaxSpeed", tx("handling.MaxSpeed"), cell(0, 0), "SetMaximumSpeedByInputField");
  vc.maxTorque = &fieldRow(s, m, vc, "MaxTorque", tx("handling.MaxTorque"), cell(0, 1), "SetMaximumTorqueByInputField");
  vc.maxBrake = &fieldRow(s, m, vc, "MaxBrake", tx("handling.MaxBrake"), cell(0, 2), "SetMaximumBrakeByInputField");
  GameObject& drive = row(s, m, "Drivetrain", tx("handling.Drivetrain"), cell(0, 3));
  GameObject& dd = s.create("Drivetrain", &drive);
  rect(dd, {{0, 0.5f}, {8, 0}, {250, 46}, {0, 0.5f}});
  vc.drivetrainMode = dd.AddComponent<ui::Dropdown>();
  // The order matters: a choice is known by its position, FWD 0, RWD 1 and AWD 2, while the labels
  // are display text. Reordering them changes which drivetrain a position means.
  vc.drivetrainMode->options = {tx("handling.FWD"), tx("handling.RWD"), tx("handling.AWD")};
  vc.drivetrainMode->onValueChanged.bind(vc, "SetDriveTrainModeByDropdown", arg(*vc.drivetrainMode));
  vc.transmission = &toggleRow(s, m, vc, "Automatic", tx("handling.Automatic"), cell(0, 4), "SetTransmission");
  vc.gearShiftingThreshold = &sliderRow(s, m, vc, "ShiftPoint", tx("handling.ShiftPoint"), cell(1, 0), 0.5f, 0.95f,
                                        "SetGearShiftingThresholdBySlider");
  vc.clutchThreshold = &sliderRow(s, m, vc, "Clutch", tx("handling.Clutch"), cell(1, 1), 0.1f, 0.9f, "SetClutchThresholdBySlider");
  vc.engineInertia = &sliderRow(s, m, vc, "Inertia", tx("handling.Inertia"), cell(1, 2), 0.05f, 1.0f, "SetEngineIneritaBySlider");
  vc.engineCutOff = &sliderRow(s, m, vc, "Cutoff", tx("handling.Cutoff"), cell(1, 3), 4000, 10000, "SetEngineCutOffBySlider");
}

void assistsMenu(Garage& g, GameObject& editor, VehicleCustomizer& vc) {
  Scene& s = g.s;
  GameObject& m = menuPanel(s, editor, "AssistsMenu");
  vc.steeringAssistancesMenu = &m;
  vc.ABS = &toggleRow(s, m, vc, "ABS", tx("handling.ABS"), cell(0, 0), "SetABS");
  vc.ESP = &toggleRow(s, m, vc, "ESP", tx("handling.ESP"), cell(0, 1), "SetESP");
  vc.TCS = &toggleRow(s, m, vc, "TCS", tx("handling.TCS"), cell(0, 2), "SetTCS");
  vc.SH = &toggleRow(s, m, vc, "SH", tx("handling.SH"), cell(0, 3), "SetSH");
  sliderRow(s, m, vc, "SHStrength", tx("handling.SHStrength"), cell(0, 4), 0, 1, "SetSHStrength");
  vc.counterSteering = &toggleRow(s, m, vc, "CounterSteering", tx("handling.CounterSteering"), cell(0, 5), "SetCounterSteeringByToggle");
  vc.NOS = &toggleRow(s, m, vc, "NOS", tx("handling.Nitrous"), cell(1, 0), "SetNOSByToggle");
  vc.turbo = &toggleRow(s, m, vc, "Turbo", tx("handling.Turbo"), cell(1, 1), "SetTurboByToggle");
  vc.exhaustFlame = &toggleRow(s, m, vc, "ExhaustFlame", tx("handling.Flame"), cell(1, 2), "SetExhaustFlameByToggle");
  vc.revLimiter = &toggleRow(s, m, vc, "RevLimiter", tx("handling.RevLimiter"), cell(1, 3), "SetRevLimiterByToggle");
}

// Three colour pickers side by side, with the two preview switches under them.
void colorsMenu(Garage& g, GameObject& editor, VehicleCustomizer& vc) {
  Scene& s = g.s;
  GameObject& m = menuPanel(s, editor, "ColorsMenu");
  vc.colorsMenu = &m;
  struct Picker {
    const char* name;
    std::string label;
    const char* op;
  };
  const Picker pickers[] = {{"SmokeColor", tx("handling.SmokeColor"), "SetSmokeColorByColorPicker"},
                            {"HeadlightColor", tx("handling.HeadlightColor"), "SetHeadlightColorByColorPicker"},
                            {"DaylightColor", tx("handling.DaylightColor"), "SetDaylightColorByColorPicker"}};
  for (int i = 0; i < 3; ++i) {
    // Counts from the right: the centres fall at 800, 500 and 200. With pickers 220 wide that
    // leaves 80 between neighbours.
    const float x = 800.0f - 300.0f * static_cast<float>(i);
    text(s, m, std::string(pickers[i].name) + "Label", pickers[i].label, {{0, 0}, {x, 30}, {260, 40}}, 24);
    GameObject& o = s.create(pickers[i].name, &m);
    rect(o, {{0, 0}, {x, 170}, {220, 220}});
    auto* picker = o.AddComponent<ui::ColorPicker>();
    // Bound without a control as argument, unlike the rows of the other menus.
    picker->onColorChanged.bind(vc, pickers[i].op);
  }
  // Placed by hand because the pickers do not follow the row grid: they end at 170 + 110 = 280, so
  // the switches start at 310. The x values are those of the two columns in cell().
  toggleRow(s, m, vc, "PreviewSmoke", tx("handling.PreviewSmoke"), {500, 310}, "TogglePreviewSmokeByToggle");
  toggleRow(s, m, vc, "PreviewFlame", tx("handling.PreviewFlame"), {24, 310}, "TogglePreviewExhaustFlameByToggle");
}

// One wheel model of every car in the roster, kept out of sight for the editor to fit.
void interchangeableWheels(Garage& g) {
  GameObject& holder = g.s.create("ChangableWheels");
  // Switching off the parent hides every wheel put under it, so no wheel has to be hidden by
  // itself.
  holder.SetActive(false);
  // A reference to the scene manager's own list, not a copy. Wheels are added in roster order, and
  // that order is what the wheel slider's positions refer to.
  auto& list = VehicleSceneManager::of(g.s).changableWheels;
  // One tyre material serves all the wheels, so a change to it shows on each of them; the rim
  // material is made per car.
  const auto tyre = render::litMaterial("ChangableWheel_Tyre", glm::vec4(0.07f, 0.07f, 0.08f, 1), 0.2f, 0.15f);
  for (const content::CarInfo& car : g.table.realCars()) {
    GameObject& w = g.s.create("Wheel_" + car.carName, &holder);
    auto* r = w.AddComponent<MeshRenderer>();
    r->mesh = cars::wheelMesh(g.s.engine().resources(), car);
    // Tyre first, rim second: the order has to match the parts of the mesh that cars::wheelMesh
    // builds.
    r->sharedMaterials = {tyre, render::litMaterial("ChangableWheel_" + car.carName, glm::vec4(car.look.rim, 1), 0.9f, 0.9f)};
    list.push_back(&w);
  }
}

}  // namespace

// Needs g.tuning to be set already, since the opening tab is attached to the tuning shop, so
// tuningShop has to run first. The editor is returned hidden.
GameObject& handlingEditor(Garage& g) {
  Scene& s = g.s;
  // Must come before wheelsMenu, which takes the wheel slider's range from the list filled here.
  interchangeableWheels(g);
  // The customizer lives on its own object and not on the editor panel, so hiding the panel does
  // not switch it off.
  GameObject& host = s.create("VehicleCustomizer");
  auto* vc = host.AddComponent<VehicleCustomizer>();

  GameObject& editor = panel(s, g.canvas, "HandlingEditor", {{0.5f, 0.5f}, {0, 40}, {1000, 600}}, colors::panel, 24);
  text(s, editor, "Title", tx("handling.Title"), {{0.5f, 0}, {0, 44}, {400, 50}}, 34, colors::accent);
  struct Tab {
    const char* name;
    std::string label;
  };
  const Tab tabs[] = {{"Btn_Wheels", tx("handling.Wheels")},
                      {"Btn_Configuration", tx("handling.Configuration")},
                      {"Btn_Assists", tx("handling.Assists")},
                      {"Btn_Colors", tx("handling.Colors")}};
  // These calls set the customizer's menu pointers, so they have to precede the array below, which
  // copies them.
  wheelsMenu(g, editor, *vc);
  configurationMenu(g, editor, *vc);
  assistsMenu(g, editor, *vc);
  colorsMenu(g, editor, *vc);
  // Matched to tabs by index: the entry at position 2 is the menu that "Btn_Assists" opens. Keep
  // both lists in the same order.
  GameObject* menus[] = {vc->wheelsMenu, vc->configurationMenu, vc->steeringAssistancesMenu, vc->colorsMenu};
  // The tab centres are 870, 650, 430 and 210; at 205 wide they stand 15 apart.
  for (int i = 0; i < 4; ++i) {
    // right to left, as the player reads
    const float x = 870.0f - 220.0f * static_cast<float>(i);
    button(s, editor, tabs[i].name, tabs[i].label, {{0, 0}, {x, 100}, {205, 52}}, colors::panelLight, 24)
        .onClick.bind(*vc, "OpenMenu", Value(menus[i]));
  }
  button(s, editor, "Btn_Save", tx("handling.Save"), {{0.5f, 1}, {260, -46}, {200, 60}}, colors::green, 26)
      .onClick.bind(*vc, "SaveStats");
  // Revert is the same LoadStats that runs when the editor opens and when it is closed, so all
  // three return to the saved set-up.
  button(s, editor, "Btn_Revert", tx("handling.Revert"), {{0.5f, 1}, {30, -46}, {200, 60}}, colors::panelLight, 26)
      .onClick.bind(*vc, "LoadStats");
  button(s, editor, "Btn_Reset", tx("handling.Reset"), {{0.5f, 1}, {-220, -46}, {240, 60}}, colors::red, 26)
      .onClick.bind(*vc, "ResetStats");

  // the tab beside the tuning shop that opens it; closing goes back to the shop
  GameObject& shop = g.tuning->gameObject();
  // The pivot is the button's top right corner, set 12 to the left of the shop's edge, so the tab
  // hangs outside the panel. As a child of the shop it disappears together with it.
  ui::Button& open = button(s, shop, "Btn_Handling", tx("handling.Open"), {{0, 0}, {-12, 96}, {170, 64}, {1, 0}}, colors::accent, 26);
  // The captured references name scene objects, not locals of this function, so they still hold
  // after it returns. The panels are swapped directly, without going through g.ui.
  open.onClick.addListener([&editor, &shop, vc](const Value&) {
    shop.SetActive(false);
    editor.SetActive(true);
    vc->SetCustomizationMode(true);
    vc->LoadStats();  // the set-up as saved, every control in line with it
    // The editor opens on the wheels menu whichever menu was showing when it was last closed.
    vc->OpenMenu(vc->wheelsMenu);
  });
  // The back button ends up with two handlers: closeButton binds LoadStats, which drops unsaved
  // changes, and the listener added next leaves the editor.
  GameObject& close = closeButton(s, editor, *vc, "LoadStats");
  // Undoes the opening steps: menus closed, customization mode off, then the shop shown in the
  // editor's place.
  close.GetComponent<ui::Button>()->onClick.addListener([&editor, &shop, vc](const Value&) {
    vc->CloseAllMenus();
    vc->SetCustomizationMode(false);
    editor.SetActive(false);
    shop.SetActive(true);
  });
  show(editor, false);
  return editor;
}

}  // namespace kb::build::garage

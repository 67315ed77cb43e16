// The city's hydraulics: the scene's VehicleCustomizer (the brake dips the rear while driving),
// the pneumatics button ("PenumaticBtn", shown only for a car with the pneumatics kit) and the
// panel it opens ("PenuPanel"): four hops and each wheel's ride height up and down.
#include <string>

#include "scenes/Texts.h"
#include "platform/ui/Build.h"
#include "scenes/cityhud/Hydraulics.h"
#include "tuning/VehicleCustomizer.h"

namespace kb::build::cityhud {
namespace {

const Color kPad{0.10f, 0.12f, 0.18f, 0.8f};

void hops(Scene& s, GameObject& p, VehicleCustomizer& vc) {
  text(s, p, "HopsLabel", tx("handling.Hops"), {{0.5f, 0}, {0, 20}, {260, 30}}, 22, colors::accent);
  // a cross: front at the top, rear at the bottom, the sides at the sides
  struct Hop {
    const char* name;
    std::string label;
    const char* op;
    Vec2 at;
  };
  const Hop list[] = {{"Btn_HopFront", tx("handling.Front"), "FrontHidro", {0, 60}},
                      {"Btn_HopRear", tx("handling.Rear"), "RearHidro", {0, 160}},
                      {"Btn_HopLeft", tx("handling.Left"), "LeftHidro", {-86, 110}},
                      {"Btn_HopRight", tx("handling.Right"), "RighttHidro", {86, 110}}};
  for (const Hop& h : list)
    button(s, p, h.name, h.label, {{0.5f, 0}, h.at, {84, 46}}, colors::accent, 22).onClick.bind(vc, h.op);
}

void heights(Scene& s, GameObject& p, VehicleCustomizer& vc) {
  text(s, p, "HeightsLabel", tx("handling.Heights"), {{0.5f, 0}, {0, 206}, {260, 30}}, 22, colors::accent);
  struct Wheel {
    const char* name;
    std::string label;
    const char* up;
    const char* down;
    Vec2 at;
  };
  // laid out as the wheels stand under the car, front at the top, the car's left at the left
  const Wheel wheels[] = {
      {"FL", tx("handling.FL"), "SetFrontLEFTSuspensionDistancesHigh", "SetFrontLeftSuspensionDistancesDown", {-69, 250}},
      {"FR", tx("handling.FR"), "SetFrontRIGHTSuspensionDistancesHigh", "SetFrontRIGHTSuspensionDistancesDown", {69, 250}},
      {"RL", tx("handling.RL"), "SetREARLEFTSuspensionDistancesHigh", "SetREARLEFTSuspensionDistancesDown", {-69, 306}},
      {"RR", tx("handling.RR"), "SetREARRIGHTSuspensionDistancesHigh", "SetREARRIGHTSuspensionDistancesDown", {69, 306}}};
  for (const Wheel& w : wheels) {
    const std::string n = w.name;
    GameObject& cell = panel(s, p, "Wheel" + n, {{0.5f, 0}, w.at, {136, 50}}, kPad, 12);
    text(s, cell, "Label", w.label, {{0.5f, 0.5f}, {0, 0}, {62, 44}}, 14, colors::text);
    button(s, cell, "Btn_Down" + n, "-", {{0, 0.5f}, {19, 0}, {34, 34}}, colors::panelLight, 26).onClick.bind(vc, w.down);
    button(s, cell, "Btn_Up" + n, "+", {{1, 0.5f}, {-19, 0}, {34, 34}}, colors::panelLight, 26).onClick.bind(vc, w.up);
  }
}

}  // namespace

void hydraulics(Scene& s, GameObject& canvas) {
  GameObject& host = s.create("VehicleCustomizer");
  auto* vc = host.AddComponent<VehicleCustomizer>();
  vc->dipOnBrake = true;

  GameObject& penu = panel(s, canvas, "PenuPanel", {{1, 0}, {-336, 186}, {280, 345}, {1, 0}}, colors::panel, 20);
  hops(s, penu, *vc);
  heights(s, penu, *vc);
  penu.SetActive(false);

  ui::Button& open = button(s, canvas, "PenumaticBtn", tx("handling.Pneumatics"), {{1, 0}, {-336, 120}, {150, 56}, {1, 0}}, kPad, 24);
  open.onClick.addListener([&penu](const Value&) { penu.SetActive(!penu.activeSelf()); });
  open.gameObject().SetActive(false);  // until the car turns out to have the kit
  vc->PenumaticBtn = &open.gameObject();
}

}  // namespace kb::build::cityhud

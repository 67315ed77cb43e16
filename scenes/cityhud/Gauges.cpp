// The gauges at the bottom of the city screen, between the steering and the pedals: road speed
// with the gear and a bar of the engine's revolutions, and the fuel gauge under the minimap.
#include "drive/DriveGauges.h"
#include "scenes/Texts.h"
#include "scenes/cityhud/Hud.h"

namespace kb::build::cityhud {

namespace {

void speedometer(Scene& s, GameObject& c) {
  GameObject& p = panel(s, c, "Speedometer", {{0.5f, 1}, {-70, -14}, {270, 150}, {0.5f, 1}}, colors::panel, 22);
  auto* g = p.AddComponent<DriveGauges>();
  GameObject& gear = panel(s, p, "Gear", {{0, 0}, {14, 14}, {76, 86}, {0, 0}}, colors::panelLight, 16);
  text(s, gear, "Label", tx("hud.Gear"), {{0.5f, 0}, {0, 16}, {76, 28}}, 22, colors::muted);
  g->GearTxt = &text(s, gear, "GearTxt", "N", {{0.5f, 1}, {0, -30}, {76, 54}}, 44, colors::accent);
  g->GearTxt->bold = true;
  g->SpeedTxt = &text(s, p, "SpeedTxt", "0", {{1, 0}, {-88, 44}, {160, 70}}, 64, colors::text);
  g->SpeedTxt->bold = true;
  text(s, p, "Unit", tx("hud.SpeedUnit"), {{1, 0}, {-88, 92}, {176, 28}}, 22, colors::muted);
  // the revolutions: a track with a bar filled to the share of the cut-off
  GameObject& track = panel(s, p, "RevTrack", {{0.5f, 1}, {0, -20}, {242, 16}}, Color{0.02f, 0.03f, 0.06f, 0.6f}, 8);
  ui::Image& bar = image(s, track, "RevBar", "", stretch(), g->revColor);
  bar.cornerRadius = 8;
  bar.fillAmount = 0.0f;
  g->RevBar = &bar;
}

ui::Slider& fuelGauge(Scene& s, GameObject& c) {
  GameObject& p = panel(s, c, "Fuel", {{0, 0}, {20, 370}, {240, 52}, {0, 0}}, colors::panel, 18);
  text(s, p, "Label", tx("hud.Fuel"), {{1, 0.5f}, {-40, 0}, {70, 40}}, 24, colors::muted);
  ui::Slider& gauge = slider(s, p, "FuelSlider", {{0, 0.5f}, {84, 0}, {148, 16}}, 0, 1, 1);
  gauge.interactable = false;  // a gauge: the loader moves it
  return gauge;
}

}  // namespace

void gauges(Scene& s, GameObject& c, Hud& hud) {
  speedometer(s, c);
  hud.fuel = &fuelGauge(s, c);
}

}  // namespace kb::build::cityhud

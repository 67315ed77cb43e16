// The buttons at the top right under the wallet: a column of the upright, save-fuel and horn
// buttons every car has, and left of it a row of toggles for the extras (smoke, pneumatics,
// sirens, flasher, plate hider), each hidden until the car loader finds that the car has it. The
// pneumatics button ("PenumaticBtn") is built with the pneumatics controls; the loader finds it.
#include "platform/audio/Generated.h"
#include "platform/sound/AudioSource.h"
#include "scenes/Texts.h"
#include "scenes/cityhud/Hud.h"

namespace kb::build::cityhud {

namespace {

const Color kButton{0.10f, 0.12f, 0.18f, 0.72f};

// An extra: a panel with its name and the toggle that switches it, hidden at first.
GameObject& toggle(Scene& s, GameObject& row, const std::string& name, const std::string& label, int slot) {
  GameObject& p = panel(s, row, name, {{1, 0}, {-static_cast<float>(slot) * 158.0f, 0}, {150, 56}, {1, 0}}, kButton, 16);
  text(s, p, "Label", label, {{1, 0.5f}, {-50, 0}, {90, 40}}, 22, colors::text);
  GameObject& t = s.create("Toggle", &p);
  rect(t, {{0, 0.5f}, {34, 0}, {56, 30}});
  t.AddComponent<ui::Toggle>();
  p.SetActive(false);
  return p;
}

}  // namespace

void extras(Scene& s, GameObject& c, Hud& hud) {
  GameObject& o = s.create("Extras", &c);
  rect(o, {{1, 0}, {-20, 120}, {1000, 200}, {1, 0}});
  Extras& e = hud.extras;
  // the horn: the scene's horn player plays its clip
  auto* player = o.AddComponent<AudioSource>();
  player->clip = audio::makeHorn(0.5);
  hud.sound = player;
  ui::Button& horn = hudButton(s, o, "HornBtn", tx("hud.Horn"), {{1, 0}, {0, 128}, {150, 70}, {1, 0}}, Color{0.85f, 0.55f, 0.12f, 0.8f});
  horn.onClick.bind(*player, "Play");
  e.horn = &horn.gameObject();
  e.upright = &hudButton(s, o, "UprightBtn", tx("hud.Upright"), {{1, 0}, {0, 0}, {150, 56}, {1, 0}}, kButton).gameObject();
  e.saveFuel = &hudButton(s, o, "SaveFuelBtn", tx("hud.SaveFuel"), {{1, 0}, {0, 64}, {150, 56}, {1, 0}}, kButton).gameObject();

  GameObject& row = s.create("Toggles", &o);
  rect(row, {{1, 0}, {-158, 0}, {1000, 56}, {1, 0}});
  // slot 1 is kept for the pneumatics button, which comes with the pneumatics controls
  e.smoke = &toggle(s, row, "SmokeBtn", tx("hud.Smoke"), 0);
  e.siren = &toggle(s, row, "SirenBtn", tx("hud.Siren"), 2);
  e.roofSiren = &toggle(s, row, "RoofSirenBtn", tx("hud.RoofSiren"), 3);
  e.flasher = &toggle(s, row, "FlasherBtn", tx("hud.Flasher"), 4);
  e.plakHider = &toggle(s, row, "PlakHiderBtn", tx("hud.PlakHider"), 5);
}

}  // namespace kb::build::cityhud

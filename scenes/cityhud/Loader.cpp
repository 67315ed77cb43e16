// The car loader of the city and the HUD put together: it spawns the selected car at the
// spawn point and then feeds the gauges, the map and the buttons.
#include "content/Cars.h"
#include "drive/Loadplayer.h"
#include "platform/sound/AudioSource.h"
#include "models/city/CityLayout.h"
#include "scenes/cityhud/Hud.h"

namespace kb::build::cityhud {

Loadplayer& loader(Scene& s, const city::CityLayout& layout, Hud& hud) {
  GameObject& o = s.create("Loadplayer");
  auto* l = o.AddComponent<Loadplayer>();
  l->CarsName = content::builtinCars().roster();
  l->SpawnPoint = layout.spawnPoint;
  l->FuelSlider = hud.fuel;
  const Extras& e = hud.extras;
  l->SmokeBtn = e.smoke;
  l->SirenBtn = e.siren;
  l->RoofSirenBtn = e.roofSiren;
  l->FlasherBtn = e.flasher;
  l->PlakHiderBtn = e.plakHider;
  l->minimap = hud.map;
  l->compass = hud.compass;
  l->SoundPlayer = hud.sound;
  if (hud.sound) l->HornSound = hud.sound->clip;
  if (auto* b = e.upright ? e.upright->GetComponent<ui::Button>() : nullptr) b->onClick.bind(*l, "RestartPos");
  if (auto* b = e.saveFuel ? e.saveFuel->GetComponent<ui::Button>() : nullptr) b->onClick.bind(*l, "SaveGas");
  hud.loader = l;
  l->SpawnCar();  // now, so the car is there for everything that starts with the scene
  return *l;
}

Hud build(Scene& s, GameObject& c, const city::CityLayout& layout) {
  Hud hud;
  header(s, c, hud);
  miniMap(s, c, layout, hud);
  gauges(s, c, hud);
  extras(s, c, hud);
  loader(s, layout, hud);
  toggles(s, hud);
  // all of it is the HUD: under every panel, and away while a full panel (photo mode) shows
  for (GameObject* o : c.children()) onLayer(*o, ui::Layer::Hud);
  return hud;
}

}  // namespace kb::build::cityhud

#pragma once
// What the city HUD's panel builders hand each other. buildCityScene (scenes/CityScene.cpp) calls
// build(), which makes the panels in a fixed order (the order of the canvas's children): the
// header with the settings button, the level and the wallet; the minimap with its compass; the
// gauges (speed, gear, revs, fuel); the extras buttons; then the car loader wired to them.
#include <string>
#include <vector>

#include "platform/runtime/Scene.h"
#include "platform/ui/Build.h"

namespace kb {
class AudioSource;
class LevelXp;
class Loadplayer;
class TCoin;
namespace ui {
class Compass;
class MiniMap;
}  // namespace ui
namespace city {
struct CityLayout;
}
}  // namespace kb

namespace kb::build::cityhud {

struct Extras {
  GameObject* horn = nullptr;
  GameObject* upright = nullptr;
  GameObject* saveFuel = nullptr;
  // the in-drive toggles, hidden until the loader finds the car has the extra
  GameObject* smoke = nullptr;
  GameObject* siren = nullptr;
  GameObject* roofSiren = nullptr;
  GameObject* flasher = nullptr;
  GameObject* plakHider = nullptr;
};

struct Hud {
  GameObject* header = nullptr;
  GameObject* settingsButton = nullptr;  // "SettingsBtn": the settings panel binds its opening to it
  LevelXp* level = nullptr;
  TCoin* wallet = nullptr;
  ui::MiniMap* map = nullptr;
  ui::Compass* compass = nullptr;
  ui::Slider* fuel = nullptr;
  Extras extras;
  AudioSource* sound = nullptr;           // the horn's player
  Loadplayer* loader = nullptr;
};

// [SECTION] the panels, in the order build() calls them
GameObject& header(Scene& s, GameObject& canvas, Hud& hud);        // Header.cpp
void miniMap(Scene& s, GameObject& canvas, const city::CityLayout& layout, Hud& hud);  // MiniMap.cpp
void gauges(Scene& s, GameObject& canvas, Hud& hud);               // Gauges.cpp: speed, gear, revs, fuel
void extras(Scene& s, GameObject& canvas, Hud& hud);               // Extras.cpp: horn, upright, toggles
Loadplayer& loader(Scene& s, const city::CityLayout& layout, Hud& hud);  // Loader.cpp
void toggles(Scene& s, Hud& hud);                                  // Toggles.cpp: the extras' toggles to the loader, the trunk

// The whole HUD on the city's canvas, with the car loader that spawns the player's car.
Hud build(Scene& s, GameObject& canvas, const city::CityLayout& layout);

// A small labelled button of the HUD.
ui::Button& hudButton(Scene& s, GameObject& parent, const std::string& name, const std::string& label, const Rect& r,
                      Color bg);

}  // namespace kb::build::cityhud

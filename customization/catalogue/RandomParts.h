#pragma once
// A car with random parts and a random body colour, nothing stored: traffic and opponents look
// different from one another. The choice comes from the game's seeded random source, so a run
// with the same seed dresses the same cars alike.
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace kb {

class Registry;

class Random;

class RandomParts : public Component {
 public:
  GameObject* _fLSpawnPos = nullptr;   // front lights: the marker, the fitted object, the choices
  GameObject* _loadedFl = nullptr;
  std::vector<std::string> _frontLights;
  GameObject* _RLSpawnPos = nullptr;   // rear lights
  GameObject* _loadedRl = nullptr;
  std::vector<std::string> _RrontLights;
  GameObject* _roofSpawnPos = nullptr;
  GameObject* _loadedRoof = nullptr;
  std::vector<std::string> _roofs;
  GameObject* _hoodSpawnPos = nullptr;
  GameObject* _loadedHood = nullptr;
  std::vector<std::string> _hoods;
  std::vector<GameObject*> _ringSpawnPos;  // every rim marker
  std::string LoadParts;                   // the rim template chosen
  std::vector<std::string> _rings;
  std::vector<Color> colors;               // body colours to pick from
  std::shared_ptr<render::Material> _bodyColor;

  void Fit(Random& random);  // what start does, with the given source
  void start() override;
};

// Fills a car's RandomParts from the built-in catalogue and the car's own markers and paint, and
// fits it at once. Returns the component (nullptr when the object is not a car model).
RandomParts* fitRandomParts(GameObject& car, Random& random, std::vector<Color> colours = {});

void registerRandomParts(Registry& r);  // the registered names of the types above

}  // namespace kb

#pragma once
// A random body colour for a car that carries it (traffic, race opponents); nothing is stored.
#include <memory>
#include <vector>

#include "platform/render/Material.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"
#include "platform/runtime/Random.h"

namespace kb {

class Registry;

class RandomColors : public Component {
 public:
  std::vector<Color> colors;                      // picked from uniformly; empty: the street paints
  std::shared_ptr<render::Material> _bodyColor;   // empty: the car model's body material

  void start() override;
};

// The paints seen on the street: mostly white, silver, grey and black, some colour.
const std::vector<Color>& streetPaints();

// Paints a car's body material with a colour picked uniformly from `colors` (the street paints
// when empty). For the city's traffic and the race opponents; returns the colour given.
Color paintRandomBody(GameObject& car, Random& random, const std::vector<Color>& colors = {});
Color paintRandomBody(render::Material& body, Random& random, const std::vector<Color>& colors = {});

void registerRandomColors(Registry& r);  // the registered names of the types above

}  // namespace kb

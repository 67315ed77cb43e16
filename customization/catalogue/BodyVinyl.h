#pragma once
// A catalogue entry that changes a car material's texture when it is fitted: a body or window
// vinyl, a dashboard look, a tyre pattern. 0.1 s after it starts it applies the first effect
// whose flag is set (body, glass, dashboard, tyres, in that order); none set: nothing.
#include <memory>

#include "platform/render/Material.h"
#include "platform/runtime/Component.h"

namespace kb {

class Registry;

namespace cars {
class CarModel;
}

// The car an entry is fitted to: the car model above it, else the scene's car tagged "Car".
GameObject* effectCarOf(const Component& entry);
cars::CarModel* carModelOf(const Component& entry);

class BodyVinyl : public Component {
 public:
  GameObject* CarScript = nullptr;
  std::shared_ptr<render::Material> MainMat;  // its main texture (and for the dashboard its colour) is applied
  bool Body = false, Glass = false, Dashboard = false, Lastic = false;
  bool NullGlass = false;  // with Glass: both glass materials lose their texture

  void ChangeMat();
  void start() override;
};

void registerBodyVinyl(Registry& r);  // the registered names of the types above

}  // namespace kb

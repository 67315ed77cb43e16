#pragma once
// A fitted part that wears one of the car's shared materials (a bumper in the body paint, a rim
// in the rim colour), so painting the car paints the part too. 0.1 s after it starts, the entry's
// meshes take the material of the first flag that is set, in the order rims, body, tyres, lit
// wire, front-light glass, rear-light glass; none set: nothing.
#include "platform/runtime/Component.h"

namespace kb {

class Registry;

class GetClr : public Component {
 public:
  GameObject* CarScript = nullptr;
  bool Ring = false, Body = false, Lastic = false, FrontLightGlass = false, BackLightGlass = false, Lwire = false;

  void ChangeMat();
  void start() override;
};

void registerGetClr(Registry& r);  // the registered names of the types above

}  // namespace kb

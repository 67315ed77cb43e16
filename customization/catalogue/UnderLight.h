#pragma once
// The under-glow entry of the catalogue: 0.3 s after it starts it checks its flag; "no
// under-glow" switches the car's projector off, any other entry puts its picture into the
// projector 0.1 s later and switches it on, so the ground under the car glows.
#include <memory>

#include "platform/render/Texture.h"
#include "platform/runtime/Component.h"

namespace kb {

class Registry;

class UnderLight : public Component {
 public:
  GameObject* CarScript = nullptr;
  std::shared_ptr<render::Texture> UnderLightPic;
  bool NoUnderLight = false;

  void Check();
  void ChangeMat();
  void start() override;

  // The car's under-glow projector switched on with a picture (nullptr keeps the one it has), or off.
  // Without a picture it glows evenly under the whole car and fades just beyond its sides, so the
  // light shows round the car as well as under it.
  static void setGlow(GameObject& car, bool on, std::shared_ptr<render::Texture> picture = nullptr);
  static std::shared_ptr<render::Texture> evenGlow();  // white on black, made once
};

void registerUnderLight(Registry& r);  // the registered names of the types above

}  // namespace kb

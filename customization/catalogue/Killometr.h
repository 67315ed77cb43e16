#pragma once
// A speedometer-dial entry of the catalogue: 0.1 s after it starts the car's dial pictures (unlit
// and lit) become the entry's, and the dashboard is shown unlit.
#include <memory>

#include "platform/render/Texture.h"
#include "platform/runtime/Component.h"

namespace kb {

class Registry;

class Killometr : public Component {
 public:
  GameObject* CarScript = nullptr;
  std::shared_ptr<render::Texture> KillometrOff, KillometrOn;

  void ChangeMat();
  void start() override;
};

void registerKillometr(Registry& r);  // the registered names of the types above

}  // namespace kb

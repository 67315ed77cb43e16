#include "customization/Killometr.h"

#include "customization/BodyVinyl.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "scenes/cars/CarModel.h"

namespace kb {

void Killometr::start() {
  CarScript = carOf(*this);
  Invoke("ChangeMat", 0.1f);
}

void Killometr::ChangeMat() {
  auto* model = CarScript ? CarScript->GetComponent<cars::CarModel>() : nullptr;
  if (!model) return;
  cars::CarTextures& t = model->visuals.textures;
  if (KillometrOff) t.KillometrOff = KillometrOff;
  if (KillometrOn) t.KillometrOn = KillometrOn;
  // the look hub puts the unlit dashboard up; without one the dial alone shows unlit
  if (Component* hub = CarScript->componentByTypeName("CarCustom")) {
    engine().registry().call(*hub, "DashOff", {});
  } else if (model->visuals.materials.Killometer) {
    model->visuals.materials.Killometer->setMainTexture(t.KillometrOff);
  }
}

}  // namespace kb

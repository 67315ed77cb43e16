/*
 * Switches the glow projector under a car on or off for a fitted entry. After start finds the car,
 * Check runs 0.3 s later and either turns the glow off or schedules ChangeMat 0.1 s after that, so
 * the picture appears about 0.4 s after the start. Both ends go through setGlow.
 */
#include "customization/UnderLight.h"

#include "customization/BodyVinyl.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/GameObject.h"
#include "scenes/cars/CarModel.h"

namespace kb {

// Does nothing unless the car has a model, the model a glow object and that object a projector.
void UnderLight::setGlow(GameObject& car, bool on, std::shared_ptr<render::Texture> picture) {
  auto* model = car.GetComponent<cars::CarModel>();
  GameObject* glow = model ? model->UnderLight : nullptr;
  auto* projector = glow ? glow->GetComponent<ProjectorComponent>() : nullptr;
  if (!projector) return;
  // Without a picture the projector keeps the texture it already has and is still switched on.
  if (on && picture && projector->projector.material) projector->projector.material->setTexture("_ShadowTex", std::move(picture));
  projector->projector.enabled = on;
  projector->setEnabled(on);
}

void UnderLight::start() {
  CarScript = carOf(*this);
  Invoke("Check", 0.3f);
}

void UnderLight::Check() {
  if (!CarScript) return;
  if (NoUnderLight) {
    setGlow(*CarScript, false);
    return;
  }
  Invoke("ChangeMat", 0.1f);
}

void UnderLight::ChangeMat() {
  if (CarScript) setGlow(*CarScript, true, UnderLightPic);
}

}  // namespace kb

/*
 * Drives the glow projector under a car from a fitted catalogue entry. start finds the car, Check
 * either switches the glow off or schedules ChangeMat, and both end in setGlow, which does nothing
 * on a car without a model or projector. evenGlow supplies the picture when the entry has none.
 */
#include "customization/catalogue/UnderLight.h"

#include <algorithm>
#include <cmath>

#include "customization/catalogue/BodyVinyl.h"
#include "models/cars/CarModel.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"

namespace kb {

std::shared_ptr<render::Texture> UnderLight::evenGlow() {
  static const std::shared_ptr<render::Texture> picture = [] {
    constexpr int n = 64;
    auto t = std::make_shared<render::Texture>(n, n, glm::vec4(0, 0, 0, 1));
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        // distance outside the inner rectangle the car covers, in parts of the picture
        const glm::vec2 uv((static_cast<float>(x) + 0.5f) / n, (static_cast<float>(y) + 0.5f) / n);
        // Half sizes 0.30 by 0.36 are fully lit. At uv (0.87, 0.5) out is (0.07, 0), half of the
        // 0.14 fade, so fall is 0.5^1.5, about 0.35.
        const glm::vec2 out = glm::max(glm::abs(uv - 0.5f) - glm::vec2(0.30f, 0.36f), glm::vec2(0.0f));
        // Clamped before the power, since a negative base with exponent 1.5 gives NaN.
        const float fall = std::pow(std::clamp(1.0f - glm::length(out) / 0.14f, 0.0f, 1.0f), 1.5f);
        t->setPixel(x, y, glm::vec4(glm::vec3(fall), 1.0f));
      }
    t->wrap = render::TextureWrap::Clamp;
    t->setName("UnderGlowEven");
    return t;
  }();
  return picture;
}

void UnderLight::setGlow(GameObject& car, bool on, std::shared_ptr<render::Texture> picture) {
  auto* model = car.GetComponent<cars::CarModel>();
  GameObject* glow = model ? model->UnderLight : nullptr;
  auto* projector = glow ? glow->GetComponent<ProjectorComponent>() : nullptr;
  if (!projector) return;
  // The material is touched only when switching on; a null picture becomes evenGlow().
  if (on && projector->projector.material) projector->projector.material->setTexture("_ShadowTex", picture ? std::move(picture) : evenGlow());
  projector->projector.enabled = on;
  projector->setEnabled(on);
}

void UnderLight::start() {
  CarScript = effectCarOf(*this);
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

// Also registered as an op, so it checks CarScript itself instead of relying on Check.
void UnderLight::ChangeMat() {
  if (CarScript) setGlow(*CarScript, true, UnderLightPic);
}

// [SECTION] registration

void registerUnderLight(Registry& r) {
  r.add<UnderLight>("UnderLight")
      .field("CarScript", &UnderLight::CarScript)
      .field("NoUnderLight", &UnderLight::NoUnderLight)
      .op("Check", &UnderLight::Check)
      .op("ChangeMat", &UnderLight::ChangeMat);
}

}  // namespace kb

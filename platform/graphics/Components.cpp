/*
 * Implements the component methods that need the engine, the owning object or the colour
 * conversions. Colours are stored in the render data's vectors and converted to Color on each read
 * and write, so there is no second copy to keep in step.
 */
#include "platform/graphics/Components.h"

#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"

namespace kb {

void MeshRenderer::setSharedMaterial(MaterialPtr m) {
  // Only slot 0 changes; materials for further submeshes keep their places.
  if (sharedMaterials.empty()) sharedMaterials.push_back(std::move(m));
  else sharedMaterials.front() = std::move(m);
}

Color Camera::backgroundColor() const { return toColor(lens.clearColor); }
void Camera::setBackgroundColor(const Color& c) { lens.clearColor = toVec4(c); }

Color Light::color() const { return toColor(light.color); }
void Light::setColor(const Color& c) { light.color = toVec4(c); }

void ParticleSystemComponent::awake() {
  // When playOnAwake is true, the emitting setting is left as it was.
  if (!playOnAwake) system.settings.emitting = false;
}

void ParticleSystemComponent::update() {
  system.step(engine().time().deltaTime, gameObject().transform.localToWorld());
}

Color ParticleSystemComponent::startColor() const { return toColor(system.settings.startColor); }
void ParticleSystemComponent::setStartColor(const Color& c) { system.settings.startColor = toVec4(c); }

Color RenderSettingsHolder::ambientLight() const { return toColor(settings.ambientSky); }
void RenderSettingsHolder::setAmbientLight(const Color& c) { settings.ambientSky = toVec4(c); }

}  // namespace kb

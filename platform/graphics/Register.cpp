/*
 * Describes each graphics component to the registry under a string name, with member pointers for
 * its fields, properties and operations. The strings are separate from the C++ names, so renaming
 * a member here does not rename what the registry was given, and some differ from their class,
 * such as "ParticleSystem".
 */
#include "platform/graphics/Register.h"

#include "platform/graphics/Animation.h"
#include "platform/graphics/Components.h"
#include "platform/graphics/Decal.h"
#include "platform/runtime/Registry.h"

namespace kb {

void registerGraphics(Registry& r) {
  r.add<MeshRenderer>("MeshRenderer").field("castShadows", &MeshRenderer::castShadows);
  // depth is a plain member and goes in as a field; the field of view and colour live inside lens,
  // so they go through accessors.
  r.add<Camera>("Camera")
      .field("depth", &Camera::depth)
      .property("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView)
      .property("backgroundColor", &Camera::backgroundColor, &Camera::setBackgroundColor);
  // "on" has a getter only: isOn combines the lamp switch with the component's active state, so it
  // is no single stored value.
  r.add<Light>("Light")
      .property("color", &Light::color, &Light::setColor)
      .property("intensity", &Light::intensity, &Light::setIntensity)
      .property("on", &Light::isOn);
  r.add<ParticleSystemComponent>("ParticleSystem")
      .property("isEmitting", &ParticleSystemComponent::isEmitting)
      .property("maxParticles", &ParticleSystemComponent::maxParticles, &ParticleSystemComponent::setMaxParticles)
      .property("startColor", &ParticleSystemComponent::startColor, &ParticleSystemComponent::setStartColor)
      .op("Play", &ParticleSystemComponent::Play)
      .op("Stop", &ParticleSystemComponent::Stop)
      .op("Clear", &ParticleSystemComponent::Clear);
  // Only the name is entered, with no fields or operations.
  r.add<ProjectorComponent>("Projector");
  r.add<DecalProjector>("DecalProjector").property("on", &DecalProjector::isOn, &DecalProjector::SetOn)
      .property("triangles", &DecalProjector::triangles).op("Rebuild", &DecalProjector::Rebuild);
  r.add<AnimatorComponent>("Animator")
      .field("speed", &AnimatorComponent::speed)
      .property("state", &AnimatorComponent::currentState)
      .op("SetTrigger", &AnimatorComponent::SetTrigger)
      .op("ResetTrigger", &AnimatorComponent::ResetTrigger)
      .op("Play", &AnimatorComponent::Play);
  r.add<RenderSettingsHolder>("RenderSettings")
      .property("ambientLight", &RenderSettingsHolder::ambientLight, &RenderSettingsHolder::setAmbientLight);
}

}  // namespace kb

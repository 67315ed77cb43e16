#pragma once
// Components that put render data on scene objects. They hold the data of platform/render and
// take their pose from their object's transform; collectFrameScene (Collect.h) gathers them each
// frame. A renderer, camera or light is drawn while its object is active and the component enabled.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Projector.h"
#include "platform/render/RenderSettings.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace kb {

using MeshPtr = std::shared_ptr<render::Mesh>;
using MaterialPtr = std::shared_ptr<render::Material>;

// [SECTION] geometry
class MeshRenderer : public Component {
 public:
  MeshPtr mesh;
  // One material per submesh, shared: changing one changes every renderer using it. A mesh
  // with more submeshes than materials draws the extra ones with the last material.
  std::vector<MaterialPtr> sharedMaterials;
  bool castShadows = true;
  uint32_t layers = 1;  // the layers it belongs to (bit n: layer n); decals and placement rays choose surfaces by them

  MaterialPtr sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials.front(); }
  void setSharedMaterial(MaterialPtr m);  // replaces the first slot (adds it when there is none)
};

// [SECTION] the view
class Camera : public Component {
 public:
  render::Camera lens;   // field of view, clip planes, clear mode and colour
  float depth = 0;       // of the enabled cameras the one with the highest depth draws (first created on a tie)

  float fieldOfView() const { return lens.fieldOfView; }   // degrees, vertical
  void setFieldOfView(float degrees) { lens.fieldOfView = degrees; }
  Color backgroundColor() const;
  void setBackgroundColor(const Color& c);
};

// [SECTION] light
class Light : public Component {
 public:
  render::Light light;   // type, colour, intensity, range, spot angle; light.enabled is the lamp switch

  Color color() const;
  void setColor(const Color& c);
  float intensity() const { return light.intensity; }
  void setIntensity(float v) { light.intensity = v; }
  bool isOn() const { return light.enabled && isActiveAndEnabled(); }
};

// [SECTION] effects
class ParticleSystemComponent : public Component {
 public:
  render::ParticleSystem system;
  MaterialPtr material;          // sprite and blend mode; null draws soft white spots
  bool playOnAwake = true;       // off: starts with emission off

  void awake() override;
  void update() override;        // steps the simulation by the frame's scaled time at the object's pose
  void Play() { system.settings.emitting = true; }
  void Stop() { system.settings.emitting = false; }  // live particles finish
  void Clear() { system.clear(); }
  bool isEmitting() const { return system.settings.emitting; }
  int maxParticles() const { return system.maxParticles(); }
  void setMaxParticles(int n) { system.setMaxParticles(n); }
  Color startColor() const;
  void setStartColor(const Color& c);
};

class ProjectorComponent : public Component {
 public:
  render::Projector projector;   // material ("_ShadowTex", "_BaseColor"), box size, clip range
};

// The scene's environment: sky, ambient, reflection, fog. The first active holder of the scene
// is used; sun names the light whose shadows are drawn (null: the first directional light).
class RenderSettingsHolder : public Component {
 public:
  render::RenderSettings settings;
  Light* sun = nullptr;

  Color ambientLight() const;
  void setAmbientLight(const Color& c);  // the sky colour of the hemispheric ambient
};

// [SECTION] conversions between the engine colour and the render data's vectors
inline glm::vec4 toVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
inline Color toColor(const glm::vec4& v) { return {v.r, v.g, v.b, v.a}; }

}  // namespace kb

#pragma once
// The car's visible state, read from its vehicle model once a frame and never written back:
// head and rear lamps, tyre smoke at the rear wheels, exhaust flames, the siren's flashing lamps and
// the dents of the body. It sits on the car's root next to the VehicleController and finds the parts
// by their names:
//   "HeadLight (L)"/"(R)"  spot lights; the renderer on their parent shows the front lenses
//   "BackLight (L)"/"(R)"  point lights; the renderer on their parent shows the rear lenses
//   "Smoke"                parent of the tyre-smoke emitters (the root when missing)
//   "ExhaustPos"           where the flames come out (no flames when missing)
//   "SirenLight (L)"/"(R)" the siren's lamps; without them a small light bar is put on the roof the
//                          first time the siren runs (two lamp-sized glows, each lighting only a few
//                          metres round it), and the headlights keep their own beam
// Any part may be missing; that effect is then left out.
//
// Frame order: the controller's late update puts the car where the body is; this one's late update
// sets lamps, emitters and dents; the emitters step in the next frame's update.
#include <memory>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace kb {

class GameObject;
class Light;
class MeshRenderer;
class ParticleSystemComponent;
class VehicleController;
namespace render {
class Material;
class Mesh;
}  // namespace render

class VehicleLook : public Component {
 public:
  // [SECTION] tuning of the look
  float highBeamBoost = 1.6f;        // high beam: headlight intensity times this
  float highBeamRange = 2.0f;        // high beam: headlight range times this
  float daytimeGlow = 0.35f;         // lens glow of the daytime low beam, 0..1 of the lamp colour
  float tailGlow = 0.3f;             // rear lenses with the low beam on, 0..1 of the brake glow
  float smokeRate = 60.0f;           // puffs / s per rear wheel at full smoke
  float smokeThreshold = 0.02f;      // smoke intensity under which a wheel does not smoke
  float dentScuff = 2.5f;            // dent decal size per metre of depth, added to its base size
  int maxDents = 24;                 // decals shown at most (the deepest win)
  float sirenReach = 3.5f;           // m, how far a siren lamp lights round it
  float sirenIntensity = 1.6f;       // of a siren lamp's light

  // [SECTION] read-outs, for tests and the debug panel
  bool headlightsOn() const;
  bool brakeLightsOn() const { return braking_; }
  bool rearSmoking(int side) const;  // 0 the car's left rear wheel, 1 its right
  bool flamesOn() const;
  bool sirenLit(int side) const;     // 0 the red lamp, 1 the blue one
  Light* sirenLamp(int side) const { return side >= 0 && side < 2 ? siren_[side].light : nullptr; }
  int dentsShown() const;            // dent decals currently visible
  ParticleSystemComponent* tyreSmoke(int side) const { return side >= 0 && side < 2 ? smoke_[side] : nullptr; }
  ParticleSystemComponent* flames() const { return flames_; }
  render::Material* frontLensMaterial() const { return frontLens_; }
  render::Material* rearLensMaterial() const { return rearLens_; }

  // [SECTION] lifecycle
  void awake() override;
  void lateUpdate() override;

 private:
  struct Lamp {
    Light* light = nullptr;
    glm::vec4 colour{1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
  };
  void findParts();
  void makeEmitters();
  void updateLamps();
  void updateSiren();
  void makeLightBar();
  void updateSmoke();
  void updateFlames();
  void updateDents();
  VehicleController* controller() const;

  Lamp head_[2], back_[2], siren_[2];
  VehicleController* vc_ = nullptr;  // this frame's controller, set at the start of the late update
  bool sirenOwnLamps_ = false;       // the car has real siren lamps (else a light bar is made for it)
  std::shared_ptr<render::Material> sirenGlass_[2];  // the light bar's lamps, lit and dark by turns
  bool braking_ = false;
  render::Material* frontLens_ = nullptr;
  render::Material* rearLens_ = nullptr;
  glm::vec4 frontGlow_{1.0f}, rearGlow_{1.0f};
  GameObject* smokeParent_ = nullptr;
  GameObject* exhaust_ = nullptr;
  ParticleSystemComponent* smoke_[2] = {nullptr, nullptr};
  ParticleSystemComponent* flames_ = nullptr;
  std::vector<GameObject*> dents_;   // decal pool, reused after a repair
  size_t dentCount_ = 0;             // what the decals were laid out for
  float dentTotal_ = 0.0f;
  std::shared_ptr<render::Mesh> dentMesh_;
  std::shared_ptr<render::Material> dentMat_;
};

void registerVehicleLook(Registry& r);  // "VehicleLook" with its fields and read-outs (safe to call more than once)

}  // namespace kb

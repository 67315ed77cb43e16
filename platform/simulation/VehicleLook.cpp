/*
 * Turns the state of a vehicle model into lights, glowing materials, particle emitters and dent
 * decals on the car's object. awake looks up the named parts before it builds the emitters,
 * because these are parented to the objects just found. After that, lateUpdate fetches the
 * controller, stores it in vc_ and runs the update steps, which use vc_ and its model without
 * testing them. Lamps found on the car keep their starting intensity and range as a base, so
 * scaling does not build up from frame to frame. The light bar and the dent quads are made when
 * first needed and then kept.
 */
#include "platform/simulation/VehicleLook.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/graphics/Components.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"

namespace kb {

namespace {

constexpr glm::vec4 kSirenRed{1.0f, 0.08f, 0.05f, 1.0f};
constexpr glm::vec4 kSirenBlue{0.1f, 0.25f, 1.0f, 1.0f};
constexpr float kSirenIntensity = 4.0f;
constexpr float kLit = 1e-3f;  // emission below this counts as dark

glm::vec4 dark(const glm::vec4& lamp) { return {glm::vec3(lamp) * 0.3f, 1.0f}; }  // a siren lamp between flashes

glm::vec4 vec4Of(const vehicle::Colour& c) { return {c.r, c.g, c.b, c.a}; }

// Emission is only added while "_EMISSION" is on, so the keyword follows the glow; the colour is
// written only when it changes, which keeps the material's version (and the renderer's upload) still.
void setGlow(render::Material* m, const glm::vec4& rgb, float strength) {
  // Callers pass a lens that may not have been found, so null simply means there is nothing to
  // light.
  if (!m) return;
  // A strength of 0 gives black, which is how a lens goes dark.
  const glm::vec4 c{glm::vec3(rgb) * strength, 1.0f};
  if (m->color("_EmissionColor") != c) m->setColor("_EmissionColor", c);
  if (!m->isKeywordEnabled("_EMISSION")) m->enableKeyword("_EMISSION");
}

// The lens material: the renderer on the lamp's parent ("FrontLights" holds both headlights' lenses).
render::Material* lensOf(GameObject* lamp) {
  if (!lamp || !lamp->parent()) return nullptr;
  auto* r = lamp->parent()->GetComponent<MeshRenderer>();
  // The renderer's shared material owns the object; callers hold a plain pointer that is good only
  // while that owner lives.
  return r ? r->sharedMaterial().get() : nullptr;
}

// Turns +Z onto the unit vector n.
Quat facing(const Vec3& n) {
  const Vec3 z{0, 0, 1};
  const float d = glm::dot(z, n);
  // Near -Z both 1 + d and the cross product shrink to zero, leaving nothing to normalize, so a
  // half turn about X is used instead.
  if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), Vec3(1, 0, 0));
  // Normalizing (1 + d, z × n) gives the half-angle quaternion without trigonometry. For n = (1,
  // 0, 0), d is 0 and the cross product is (0, 1, 0), which becomes a quarter turn about Y.
  return glm::normalize(Quat(1.0f + d, glm::cross(z, n)));
}

// A quad with sides of 1 facing +Z: facing() turns that normal outwards, and the object's scale
// becomes the edge length directly.
std::shared_ptr<render::Mesh> dentQuad() {
  render::MeshData d;
  d.positions = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
  d.normals.assign(4, {0, 0, 1});
  d.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  d.indices = {0, 1, 2, 0, 2, 3};
  return std::make_shared<render::Mesh>(std::move(d), "Dent");
}

}  // namespace

VehicleController* VehicleLook::controller() const { return gameObject().GetComponent<VehicleController>(); }

// [SECTION] lifecycle
void VehicleLook::awake() {
  findParts();
  makeEmitters();
}

void VehicleLook::findParts() {
  GameObject& root = gameObject();
  const char* heads[2] = {"HeadLight (L)", "HeadLight (R)"};
  const char* backs[2] = {"BackLight (L)", "BackLight (R)"};
  const char* sirens[2] = {"SirenLight (L)", "SirenLight (R)"};
  // A missing object, or one without a Light, yields a Lamp whose light is null; the update steps
  // skip those.
  auto lamp = [&](const char* name) {
    Lamp l;
    if (GameObject* o = root.findDeep(name))
      if ((l.light = o->GetComponent<Light>())) {
        l.colour = l.light->light.color;
        l.intensity = l.light->light.intensity;
        l.range = l.light->light.range;
      }
    return l;
  };
  for (int i = 0; i < 2; ++i) {
    head_[i] = lamp(heads[i]);
    back_[i] = lamp(backs[i]);
    siren_[i] = lamp(sirens[i]);
  }
  // Decided before a light bar can fill siren_, so the flag keeps telling the car's own lamps from
  // made ones. One lamp on either side is enough to rule out the bar.
  sirenOwnLamps_ = siren_[0].light || siren_[1].light;
  // The lens is reached through the object's name alone, so it can glow even if that object
  // carries no Light.
  frontLens_ = lensOf(root.findDeep(heads[0]));
  rearLens_ = lensOf(root.findDeep(backs[0]));
  // Without a lamp the front falls back to white and the rear to red. updateLamps replaces the
  // front colour when the model has a headlight of its own; the rear colour stays as set here.
  frontGlow_ = head_[0].light ? head_[0].colour : glm::vec4(1.0f);
  rearGlow_ = back_[0].light ? back_[0].colour : glm::vec4(1, 0.05f, 0.03f, 1);
  smokeParent_ = root.findDeep("Smoke");
  if (!smokeParent_) smokeParent_ = &root;
  exhaust_ = root.findDeep("ExhaustPos");
}

void VehicleLook::makeEmitters() {
  Scene& scene = gameObject().scene();
  const char* names[2] = {"TyreSmoke (L)", "TyreSmoke (R)"};
  for (int i = 0; i < 2; ++i) {
    GameObject& o = scene.create(names[i], smokeParent_);
    auto* ps = o.AddComponent<ParticleSystemComponent>();
    ps->system.settings = render::particles::smoke();
    ps->system.settings.maxParticles = 160;
    // The seeds 17 and 18 differ so that the two sides do not produce the same pattern of puffs.
    ps->system.reseed(17u + static_cast<uint32_t>(i));
    ps->playOnAwake = false;
    ps->Stop();  // it may have woken already when the car was not built in one go
    smoke_[i] = ps;
  }
  if (exhaust_) {
    GameObject& o = scene.create("ExhaustFlame", exhaust_);
    // the cone emits along +Y; the tongues leave the tip backwards, along the car's -Z
    o.transform.setRotation(gameObject().transform.rotation() * glm::angleAxis(-glm::half_pi<float>(), Vec3(1, 0, 0)));
    auto* ps = o.AddComponent<ParticleSystemComponent>();
    ps->system.settings = render::particles::flames();
    auto mat = std::make_shared<render::Material>("ExhaustFlameMat", render::ShaderKind::Particle);
    // Additive blending makes overlapping tongues brighter instead of covering one another.
    mat->blend = render::BlendMode::Additive;
    ps->material = std::move(mat);
    ps->playOnAwake = false;
    ps->Stop();
    flames_ = ps;
  }
}

void VehicleLook::lateUpdate() {
  // looked up once a frame: the controller may be removed while the car stays
  VehicleController* vc = controller();
  // With no controller or no model no step runs, so lamps, emitters and decals keep the state of
  // the last frame that had both.
  if (!vc || !vc->model()) return;
  vc_ = vc;
  updateLamps();
  updateSiren();
  updateSmoke();
  updateFlames();
  updateDents();
}

// [SECTION] lamps
void VehicleLook::updateLamps() {
  const vehicle::VehicleModel& m = *vc_->model();
  const vehicle::LampsState& lamps = m.lamps();
  const bool beam = lamps.lowBeam || lamps.highBeam;
  const float boost = lamps.highBeam ? highBeamBoost : 1.0f;
  const float reach = lamps.highBeam ? highBeamRange : 1.0f;
  if (const vehicle::Lamp* l = m.firstLamp(vehicle::LampKind::Headlight)) frontGlow_ = vec4Of(l->colour);
  for (Lamp& h : head_) {
    if (!h.light) continue;
    h.light->light.enabled = beam;
    h.light->light.color = frontGlow_;
    // Computed from the stored base, not the live value: a base of 2 gives 3.2 on high beam with
    // the default boost and returns to 2 on low beam.
    h.light->light.intensity = h.intensity * boost;
    h.light->light.range = h.range * reach;
  }
  // Daytime light shows on the lens only; the spot lights follow beam and stay disabled.
  const float front = beam ? boost : (lamps.lit(vehicle::LampKind::Daylight) ? daytimeGlow : 0.0f);
  setGlow(frontLens_, frontGlow_, front);

  const vehicle::VehicleInputs& in = m.inputs();
  // Inputs up to 0.1 do not count as braking, so a barely touched pedal leaves the brake lights
  // off.
  braking_ = in.brake > 0.1f || in.handbrake > 0.1f;
  // Braking takes precedence over the tail light. With the defaults, a rear lamp of base intensity
  // 2 shines at 2 while braking and at 0.6 with just the low beam on.
  const float rear = braking_ ? 1.0f : (lamps.lowBeam ? tailGlow : 0.0f);
  setGlow(rearLens_, rearGlow_, rear);
  for (Lamp& b : back_) {
    if (!b.light) continue;
    b.light->light.enabled = rear > kLit;
    b.light->light.intensity = b.intensity * rear;
  }
}

// Needs vc_ and its model, and is meant to run once: it fills siren_, which is what stops
// updateSiren from calling it again.
void VehicleLook::makeLightBar() {
  // on the roof: the cabin's top, a little behind the middle of the car
  const VehicleController& vc = *vc_;
  // Each dimension is held to at least 0.2, so a model with missing or tiny figures still gets a
  // usable position.
  const Vec3 d = glm::max(vc.model()->figures().dimensions, Vec3(0.2f));
  // For a car 1.4 high and 4 long, the bar sits 1.065 above the body offset and 0.2 behind it.
  const Vec3 roof = vc.bodyOffset + Vec3(0.0f, d.y * 0.725f + 0.05f, -d.z * 0.05f);
  Scene& scene = gameObject().scene();
  auto glass = std::make_shared<render::Mesh>(render::box({0.22f, 0.1f, 0.16f}), "SirenGlass");
  const char* names[2] = {"SirenLight (L)", "SirenLight (R)"};
  const glm::vec4 colour[2] = {kSirenRed, kSirenBlue};
  for (int i = 0; i < 2; ++i) {
    GameObject& o = scene.create(names[i], &gameObject());
    o.transform.localPosition = roof + Vec3(i == 0 ? 0.17f : -0.17f, 0.0f, 0.0f);  // the car's left is its +X
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = glass;
    // Each lamp has its own material because red and blue flash separately; the mesh can be
    // shared.
    sirenGlass_[i] = std::make_shared<render::Material>(names[i], render::ShaderKind::Unlit);
    sirenGlass_[i]->setMainColor(dark(colour[i]));
    r->sharedMaterials = {sirenGlass_[i]};
    r->castShadows = false;
    auto* l = o.AddComponent<Light>();
    l->light.type = render::LightType::Point;
    l->light.color = colour[i];
    l->light.intensity = sirenIntensity;
    l->light.range = sirenReach;
    l->light.enabled = false;
    siren_[i].light = l;
    siren_[i].colour = colour[i];
    siren_[i].intensity = sirenIntensity;
    siren_[i].range = sirenReach;
  }
}

void VehicleLook::updateSiren() {
  vehicle::Siren& s = vc_->model()->siren();
  const glm::vec4 colour[2] = {kSirenRed, kSirenBlue};
  if (!s.on()) {
    for (int i = 0; i < 2; ++i) {
      if (siren_[i].light) siren_[i].light->light.enabled = false;
      // Written only on a change, so a silent siren does not touch the material every frame.
      if (sirenGlass_[i] && sirenGlass_[i]->mainColor() != dark(colour[i])) sirenGlass_[i]->setMainColor(dark(colour[i]));
    }
    return;
  }
  // Runs on the first frame with the siren on; from then on siren_[0].light is set and the test
  // fails.
  if (!sirenOwnLamps_ && !siren_[0].light) makeLightBar();
  const bool lit[2] = {s.redLit(), s.blueLit()};
  for (int i = 0; i < 2; ++i) {
    Light* l = siren_[i].light;
    if (!l) continue;
    l->light.enabled = lit[i];
    l->light.color = colour[i];
    // a lamp, not a floodlight: its glow stays round it
    l->light.intensity = sirenOwnLamps_ ? std::min(std::max(siren_[i].intensity, 1.0f), kSirenIntensity) : sirenIntensity;
    // The reach is a cap: a lamp set to 10 is cut to 3.5 by default, while a shorter one keeps its
    // own range.
    l->light.range = std::min(siren_[i].range, sirenReach);
    if (sirenGlass_[i]) {
      // A lit glass is lifted by 0.25 per channel towards white: red becomes (1.25, 0.33, 0.3),
      // against (0.3, 0.024, 0.015) when dark.
      const glm::vec4 c = lit[i] ? glm::vec4(glm::vec3(colour[i]) + 0.25f, 1.0f) : dark(colour[i]);
      if (sirenGlass_[i]->mainColor() != c) sirenGlass_[i]->setMainColor(c);
    }
  }
}

bool VehicleLook::sirenLit(int side) const {
  const Light* l = sirenLamp(side);
  return l && l->isOn();
}

bool VehicleLook::headlightsOn() const {
  for (const Lamp& h : head_)
    if (h.light && h.light->light.enabled) return true;
  return false;
}

// [SECTION] smoke and flames
void VehicleLook::updateSmoke() {
  const vehicle::VehicleModel& m = *vc_->model();
  for (int side = 0; side < 2; ++side) {
    ParticleSystemComponent* ps = smoke_[side];
    if (!ps) continue;
    // The controller's wheel numbers 2 and 3 are mapped to the model's own order, which indexes
    // both wheels() and figures().wheels.
    const size_t w = static_cast<size_t>(VehicleController::modelWheel(2 + side));  // the car's RL, RR
    const bool has = w < m.wheelCount();
    const vehicle::WheelState* s = has ? &m.wheels()[w] : nullptr;
    const float amount = s && s->grounded ? s->smoke : 0.0f;
    // A missing or airborne wheel has amount 0 and stops here. smokeThreshold must not be
    // negative, since this test also keeps a null s from the lines below.
    if (amount <= smokeThreshold) {
      ps->Stop();
      continue;
    }
    // the emitter sits where the tyre meets the road, so the smoke trails behind a sliding car
    ps->gameObject().transform.setPosition(s->contactPoint + Vec3(0, 0.1f, 0));
    glm::vec4 c = vec4Of(m.figures().wheels[w].smokeColour);
    // Thin smoke is fainter as well as sparser: at amount 0.5 the alpha is multiplied by 0.65 and
    // the default rate drops to 30 puffs a second.
    c.a *= 0.3f + 0.7f * amount;
    ps->system.settings.startColor = c;
    // The end colour differs only in alpha, so a puff fades out without changing hue.
    ps->system.settings.endColor = {c.r, c.g, c.b, 0.0f};
    ps->system.settings.emissionRate = smokeRate * amount;
    ps->Play();
  }
}

bool VehicleLook::rearSmoking(int side) const {
  const ParticleSystemComponent* ps = tyreSmoke(side);
  return ps && ps->isEmitting();
}

void VehicleLook::updateFlames() {
  if (!flames_) return;
  if (vc_->model()->exhaustFlameActive())
    flames_->Play();
  else
    flames_->Stop();
}

bool VehicleLook::flamesOn() const { return flames_ && flames_->isEmitting(); }

// [SECTION] dents
// A dark scuff quad per dent, a little outside the panel and facing out; the dents are fixed on
// the body, so the decals are only laid out again when a hit or a repair changes them.
void VehicleLook::updateDents() {
  VehicleController& vc = *vc_;
  const vehicle::Damage& damage = vc.model()->damage();
  const auto& dents = damage.dents();
  // The count and the total together stand for the layout: a new dent changes the first, a
  // deepened one the second. Both start at 0, so an undamaged car returns at once. A new maxDents
  // or dentScuff shows only after the next change in damage.
  if (dents.size() == dentCount_ && damage.total() == dentTotal_) return;
  dentCount_ = dents.size();
  dentTotal_ = damage.total();

  std::vector<size_t> order(dents.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Indices are sorted instead of the dents, which belong to the model and are only read here.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return dents[a].depth > dents[b].depth; });
  // With 30 dents and a limit of 24, the 6 shallowest get no decal; a negative limit counts as 0.
  const size_t shown = std::min(order.size(), static_cast<size_t>(std::max(maxDents, 0)));

  if (!dentMesh_) {
    dentMesh_ = dentQuad();
    dentMat_ = render::litMaterial("DentMat", {0.06f, 0.06f, 0.065f}, 0.05f, 0.02f);
    dentMat_->doubleSided = true;
  }
  // body frame → the car's object: turned half a turn about Y and moved by the body offset
  const Quat turn = glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
  for (size_t i = 0; i < shown; ++i) {
    const vehicle::Dent& d = dents[order[i]];
    // The pool grows one object at a time; as i rises in steps of one, it can equal the pool's
    // size but never pass it.
    if (i == dents_.size()) {
      GameObject& o = gameObject().scene().create("Dent", &gameObject());
      auto* r = o.AddComponent<MeshRenderer>();
      r->mesh = dentMesh_;
      r->sharedMaterials = {dentMat_};
      r->castShadows = false;
      dents_.push_back(&o);
    }
    GameObject& o = *dents_[i];
    const float len = glm::length(d.direction);
    // The dent's direction is turned and then reversed to face outwards: (0, 0, 1) becomes (0, 0,
    // -1) and then (0, 0, 1). A direction too short to normalize falls back to straight up.
    const Vec3 out = len > 1e-6f ? -(turn * (d.direction / len)) : Vec3(0, 1, 0);
    // The offset of 0.01 keeps the quad from flickering against the panel at equal depth.
    o.transform.localPosition = vc.bodyOffset + turn * d.position + out * 0.01f;
    o.transform.localRotation = facing(out);
    // A dent 0.04 deep gets a quad 0.28 wide with the default scuff.
    o.transform.localScale = Vec3(0.18f + dentScuff * d.depth);
    o.SetActive(true);
  }
  // Surplus decals are hidden, not destroyed, so the next hits can reuse them; after a full repair
  // this hides them all.
  for (size_t i = shown; i < dents_.size(); ++i) dents_[i]->SetActive(false);
}

int VehicleLook::dentsShown() const {
  int n = 0;
  // Hidden decals stay in the pool, so its size would count too many.
  for (const GameObject* o : dents_) n += o->activeSelf() ? 1 : 0;
  return n;
}

// [SECTION] registry
void registerVehicleLook(Registry& r) {
  // The read-outs that take a side are not registered, because the properties here are getters
  // without arguments.
  r.add<VehicleLook>("VehicleLook")
      .field("highBeamBoost", &VehicleLook::highBeamBoost)
      .field("highBeamRange", &VehicleLook::highBeamRange)
      .field("daytimeGlow", &VehicleLook::daytimeGlow)
      .field("tailGlow", &VehicleLook::tailGlow)
      .field("smokeRate", &VehicleLook::smokeRate)
      .field("smokeThreshold", &VehicleLook::smokeThreshold)
      .field("dentScuff", &VehicleLook::dentScuff)
      .field("maxDents", &VehicleLook::maxDents)
      .field("sirenReach", &VehicleLook::sirenReach)
      .field("sirenIntensity", &VehicleLook::sirenIntensity)
      .property("headlightsOn", &VehicleLook::headlightsOn)
      .property("brakeLightsOn", &VehicleLook::brakeLightsOn)
      .property("flamesOn", &VehicleLook::flamesOn)
      .property("dentsShown", &VehicleLook::dentsShown);
}

}  // namespace kb

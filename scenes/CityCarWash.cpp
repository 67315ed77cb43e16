#include "scenes/CityCarWash.h"

#include <cmath>

#include "platform/graphics/Animation.h"
#include "platform/graphics/Components.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/DrivingControls.h"
#include "scenes/Texts.h"
#include "platform/ui/Build.h"
#include "models/city/CityLayout.h"
#include "scenes/cityhud/Offers.h"
#include "world/CarWash.h"

namespace kb {
namespace {

using namespace build;

// The wash's own frame: the car drives along +Z through the arch, whose walls stand at x = ±2.4.
constexpr float kBrushX = 1.45f, kBrushRadius = 0.32f, kBrushHeight = 2.4f, kTopBrushY = 2.55f;
constexpr float kTravel = 1.3f;       // the gantry runs this far either side of the middle, m
constexpr float kWashClip = 4.6f;     // s, one pass forward and back

// The cache name depends on the axis alone, so the length counts only when the first brush of that
// axis is made. Both side brushes share one mesh this way; a second length on the same axis would
// need a name of its own.
std::shared_ptr<render::Mesh> brushMesh(Resources& res, render::Axis axis, float length) {
  const std::string name = axis == render::Axis::Y ? "CarWash/BrushV" : "CarWash/BrushH";
  return res.getOrMake<render::Mesh>(name, [&] {
    // a core with six rows of bristles, so its turning shows
    const render::MeshData core = render::cylinder(kBrushRadius * 0.6f, length, 12, axis);
    // Each tuft is a box as wide as the brush's full diameter, 0.64 m, passing through the axis
    // and standing out on both sides of the 0.192 m core. Six boxes 30 degrees apart therefore
    // cover the whole circle.
    const glm::vec3 tuft = axis == render::Axis::Y ? glm::vec3(kBrushRadius * 2.0f, length, 0.07f) : glm::vec3(length, 0.07f, kBrushRadius * 2.0f);
    const render::MeshData row = render::box(tuft);
    std::vector<render::MeshPart> parts{{&core, glm::mat4(1.0f), 0, std::nullopt}};
    const glm::vec3 spin = axis == render::Axis::Y ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    for (int k = 0; k < 6; ++k) {
      const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(30.0f * static_cast<float>(k)), spin);
      // The 1 is the material slot, 0 being the core's; machine() lists its materials in the same
      // order, core then bristles.
      parts.push_back({&row, turn, 1, std::nullopt});
    }
    // The parts hold pointers to core and row, so both must stay alive until combine has run.
    return std::make_shared<render::Mesh>(render::combine(parts), name);
  });
}

// Idle holds the gantry at the entry; the trigger "Forward" plays one pass with the brushes turning.
void machineStates(AnimatorComponent& a) {
  render::AnimClip idle;
  idle.name = "Idle";
  idle.length = 0.1f;
  idle.loop = true;
  render::Track rest;
  rest.target = "Gantry";
  rest.position = {{0.0f, Vec3(0, 0, -kTravel)}};
  idle.tracks.push_back(rest);

  render::AnimClip wash;
  wash.name = "Wash";
  wash.length = kWashClip;
  render::Track gantry;
  gantry.target = "Gantry";
  // Runs from -1.3 at 0 s to +1.3 at 2.3 s and back to -1.3 at 4.6 s. The last key equals the Idle
  // pose, so the gantry does not jump when the pass ends.
  gantry.position = {{0.0f, Vec3(0, 0, -kTravel)}, {kWashClip * 0.5f, Vec3(0, 0, kTravel)}, {kWashClip, Vec3(0, 0, -kTravel)}};
  wash.tracks.push_back(gantry);
  // The names must match the objects machine() creates under the gantry. The side brushes turn in
  // opposite directions, mirrored about the car.
  for (auto [name, axis, dir] : {std::tuple{"BrushL", Vec3(0, 1, 0), 1.0f}, std::tuple{"BrushR", Vec3(0, 1, 0), -1.0f},
                                 std::tuple{"BrushTop", Vec3(1, 0, 0), 1.0f}}) {
    render::Track t;
    t.target = name;
    // two turns a second, keyed every 50 degrees so the slerp keeps the direction
    const int keys = static_cast<int>(kWashClip * 2.0f * 360.0f / 50.0f);
    for (int k = 0; k <= keys; ++k) {
      const float time = kWashClip * static_cast<float>(k) / static_cast<float>(keys);
      t.rotation.push_back({time, glm::angleAxis(glm::radians(50.0f * static_cast<float>(k) * dir), axis)});
    }
    wash.tracks.push_back(t);
  }
  a.animator.addState({"Idle", idle, 1.0f});
  a.animator.addState({"Wash", wash, 1.0f});
  a.animator.addTransition({"Idle", "Wash", "Forward"});
  a.animator.addTransition({"Wash", "Idle", ""});
}

GameObject& machine(Scene& s, GameObject& at) {
  Resources& res = s.engine().resources();
  auto bristles = res.getOrMake<render::Material>("CarWash/Bristles", [] { return render::litMaterial("CarWashBristles", glm::vec4(0.95f, 0.72f, 0.12f, 1), 0.2f, 0.1f); });
  auto core = res.getOrMake<render::Material>("CarWash/Core", [] { return render::litMaterial("CarWashCore", glm::vec4(0.85f, 0.85f, 0.88f, 1), 0.6f, 0.5f); });
  GameObject& m = s.create("CarWashMachine", &at);
  GameObject& gantry = s.create("Gantry", &m);
  // The same place as the Idle clip's key, so the gantry already stands at the entry before the
  // animator first moves it.
  gantry.transform.localPosition = {0, 0, -kTravel};
  auto brush = [&](const char* name, Vec3 pos, render::Axis axis, float length) {
    GameObject& b = s.create(name, &gantry);
    b.transform.localPosition = pos;
    auto* r = b.AddComponent<MeshRenderer>();
    r->mesh = brushMesh(res, axis, length);
    r->sharedMaterials = {core, bristles};
  };
  // The centre at 1.25 m leaves the 2.4 m brush 5 cm clear of the ground.
  brush("BrushL", {-kBrushX, kBrushHeight * 0.5f + 0.05f, 0}, render::Axis::Y, kBrushHeight);
  brush("BrushR", {kBrushX, kBrushHeight * 0.5f + 0.05f, 0}, render::Axis::Y, kBrushHeight);
  brush("BrushTop", {0, kTopBrushY, 0}, render::Axis::X, kBrushX * 2.0f);
  machineStates(*m.AddComponent<AnimatorComponent>());
  return m;
}

GameObject& water(Scene& s, GameObject& at) {
  GameObject& w = s.create("Water", &at);
  w.transform.localPosition = {0, 3.3f, 0};
  w.transform.localRotation = glm::angleAxis(glm::radians(180.0f), Vec3(1, 0, 0));  // sprays down
  auto* p = w.AddComponent<ParticleSystemComponent>();
  render::ParticleSettings& ps = p->system.settings;
  ps.shape = render::EmitShape::Box;
  ps.boxSize = {3.4f, 0.1f, 3.2f};
  ps.maxParticles = 400;
  ps.qualityScale = 5;  // the wash's water is the one effect on screen while it runs
  ps.emissionRate = 260.0f;
  ps.startSpeed = 2.5f;
  ps.startLifetime = 0.9f;
  ps.startSize = 0.22f;
  ps.endSize = 0.5f;
  ps.gravity = {0, -9.8f, 0};
  ps.stretch = 0.04f;
  ps.startColor = {0.75f, 0.88f, 1.0f, 0.75f};
  ps.endColor = {0.9f, 0.95f, 1.0f, 0.0f};
  // sheets of falling water over the car and down its sides, seen through
  Resources& res = s.engine().resources();
  auto sheetMat = res.getOrMake<render::Material>("CarWash/Water", [] {
    auto m = std::make_shared<render::Material>("CarWashWater", render::ShaderKind::Transparent);
    m->setMainColor({0.70f, 0.85f, 1.0f, 0.5f});
    m->setFloat("_Smoothness", 0.95f);
    m->setColor("_SpecColor", {1, 1, 1, 1});
    return m;
  });
  auto sheet = [&](const char* name, Vec3 size, Vec3 pos) {
    GameObject& o = s.create(name, &w);
    o.transform.localPosition = pos;  // in the flipped emitter's frame: +Y points down
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = res.getOrMake<render::Mesh>(std::string("CarWash/") + name, [&] { return std::make_shared<render::Mesh>(render::box(size), name); });
    r->sharedMaterials = {sheetMat};
    r->castShadows = false;
  };
  sheet("SheetL", {0.05f, 3.2f, 2.6f}, {-1.15f, 1.6f, 0});
  sheet("SheetR", {0.05f, 3.2f, 2.6f}, {1.15f, 1.6f, 0});
  sheet("SheetTop", {2.3f, 0.05f, 2.6f}, {0, 1.0f, 0});
  w.SetActive(false);
  return w;
}

}  // namespace

void cityCarWash(Scene& s, const city::CityLayout& layout, GameObject& canvas) {
  auto it = layout.points.find("CarWash");
  if (it == layout.points.end() || !it->second) return;
  GameObject& at = *it->second;
  auto* wash = at.AddComponent<CarWash>();
  // the trigger over the lane through the arch, a little longer than the arch
  auto* zone = at.AddComponent<BoxCollider>();
  zone->isTrigger = true;
  zone->center = {0, 1.5f, 0};
  // Reaches 2 m to each side, inside the walls at 2.4 m, and from the ground to 3 m up.
  zone->size = {4.0f, 3.0f, 6.5f};
  GameObject& pos = s.create("CarWashPos", &at);
  pos.transform.localPosition = {0, 0.05f, 0};
  wash->CarPos = &pos;
  wash->Water = &water(s, at);
  wash->Carwash = machine(s, at).GetComponent<AnimatorComponent>();

  GameObject& p = panel(s, canvas, "EnterCarWash", {{0.5f, 0.0f}, {0, 255}, {380, 150}}, colors::panel, 20);
  text(s, p, "Title", tx("carcustom.CarWash"), {{0.5f, 0}, {0, 34}, {340, 40}}, 30, colors::accent);
  // the button offers the wash (an advertisement or gems, "AskCarWash"); a city without the
  // offer washes at once
  ui::Button& go = button(s, p, "WashBtn", tx("carcustom.Wash"), {{0.5f, 1}, {0, -44}, {300, 64}}, colors::green, 26);
  Scene* scene = &s;
  // The listener outlives this call, so it keeps plain pointers by value; the scene and the wash
  // must last as long as the button.
  go.onClick.addListener([scene, wash](const Value&) {
    if (!cityhud::openOffer(*scene, "AskCarWash")) wash->Wash();
  });
  p.SetActive(false);
  wash->EnterCarWash = &p;
  wash->Controlls = s.find("Controlls");
  // The lookup by name comes first; the object holding the driving buttons is the fallback, and
  // the field stays null if neither exists.
  if (!wash->Controlls)
    if (auto* b = s.findObjectOfType<DrivingButtons>(true)) wash->Controlls = &b->gameObject();
}

}  // namespace kb

/*
 * Builds a street once, in the constructor, as a flat list of placed meshes, then lists it for the
 * renderer on each fill. The constructor sets sky, fog, ambient light and sun, and the build
 * methods append to placed_ through add, sharing meshes and materials between placements. After
 * that update advances the smoke, while fill copies the list, lights, particles and projector into
 * a FrameScene. The frame receives raw pointers into this object, so the scene has to outlive any
 * frame it has filled.
 */
#include "app/gl/demo/DemoScene.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Dice.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/TextureGen.h"

namespace kb::demo {
namespace {
using render::Material;
using render::Mesh;

glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }
// The scale acts before the translation, so p is where the mesh's own origin lands, whatever the
// scale.
glm::mat4 at(const glm::vec3& p, const glm::vec3& scale) { return glm::scale(at(p), scale); }

std::shared_ptr<Material> lit(const char* name, const glm::vec3& colour, float smoothness, float spec) {
  return render::litMaterial(name, colour, smoothness, spec);
}

// A small repeatable sequence, so the street is the same in every run.
using render::Dice;

const glm::vec3 kSkyTop(0.26f, 0.48f, 0.82f), kSkyHorizon(0.87f, 0.86f, 0.84f), kSkyBottom(0.52f, 0.55f, 0.56f);
}  // namespace

DemoScene::DemoScene(int extraInstances, bool night) {
  auto sky = std::make_shared<Material>("Sky", render::ShaderKind::Sky);
  sky->setColor(render::kSkyTop, glm::vec4(kSkyTop, 1));
  sky->setColor(render::kSkyHorizon, glm::vec4(kSkyHorizon, 1));
  sky->setColor(render::kSkyBottom, glm::vec4(kSkyBottom, 1));
  settings_.skybox = sky;
  settings_.ambientSky = {0.50f, 0.58f, 0.72f, 1};
  settings_.ambientEquator = {0.47f, 0.46f, 0.44f, 1};
  settings_.ambientGround = {0.30f, 0.28f, 0.25f, 1};
  settings_.ambientIntensity = 0.85f;
  settings_.fogColor = {0.80f, 0.82f, 0.84f, 1};
  settings_.fogDensity = 0.0075f;
  settings_.customReflection = render::CubeMap::skyGradient(32, glm::vec4(kSkyTop, 1), glm::vec4(kSkyHorizon, 1), glm::vec4(0.28f, 0.27f, 0.26f, 1));
  settings_.shadowDistance = 70.0f;
  sun_.type = render::LightType::Directional;
  sun_.color = {1.0f, 0.92f, 0.80f, 1.0f};
  sun_.intensity = 1.2f;
  sun_.castShadows = true;
  // settings_ keeps the address of this object's own member, so the scene has to stay at one
  // address once it is built.
  settings_.sun = &sun_;
  // Night overwrites the day values set above; fog density, ambient intensity and shadow distance
  // keep theirs. The sun is switched off rather than removed, so settings_.sun still points to it.
  if (night) {
    sky->setColor(render::kSkyTop, {0.02f, 0.03f, 0.08f, 1});
    sky->setColor(render::kSkyHorizon, {0.10f, 0.11f, 0.18f, 1});
    sky->setColor(render::kSkyBottom, {0.04f, 0.04f, 0.05f, 1});
    settings_.ambientSky = {0.10f, 0.12f, 0.22f, 1};
    settings_.ambientEquator = {0.08f, 0.08f, 0.12f, 1};
    settings_.ambientGround = {0.04f, 0.04f, 0.05f, 1};
    settings_.fogColor = {0.08f, 0.09f, 0.14f, 1};
    settings_.customReflection = render::CubeMap::skyGradient(32, {0.02f, 0.03f, 0.08f, 1}, {0.2f, 0.2f, 0.3f, 1}, {0.02f, 0.02f, 0.02f, 1});
    sun_.enabled = false;
  }

  buildStreet(night);
  auto red = lit("CarPaint", {0.80f, 0.09f, 0.10f}, 0.85f, 0.9f);
  auto teal = lit("CarPaintTeal", {0.10f, 0.50f, 0.55f}, 0.8f, 0.8f);
  keep_.insert(keep_.end(), {red, teal});
  // smoke_ and glow_ each hold a single effect, so just one car may ask for them; a second request
  // would replace the first car's effect. The other car is turned 180 degrees about y to face the
  // opposite way.
  buildCar(glm::translate(glm::mat4(1.0f), {2.2f, 0, 0}), red, true, true);
  buildCar(glm::rotate(at({-2.3f, 0, -17.0f}), glm::radians(180.0f), glm::vec3(0, 1, 0)), teal, false, false);
  // The last argument is the side the arm reaches to: a post at negative x takes 1 and a post at
  // positive x takes -1, so both lean over the road.
  buildLamp({-5.4f, 0, 5.0f}, 1.0f);
  buildLamp({5.4f, 0, -16.0f}, -1.0f);
  buildLamp({-5.4f, 0, -34.0f}, 1.0f);
  buildCrowd(extraInstances);

  camera_.fieldOfView = 50.0f;
  camera_.nearClip = 0.3f;
  camera_.farClip = 600.0f;
  cameraPose_ = render::lookAtPose({-3.6f, 2.3f, 8.6f}, {1.4f, 0.9f, -1.5f});
}

// Items keep the order in which they were added, and fill lists them in that order. The shared
// pointers let one mesh or material serve many placements.
void DemoScene::add(const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material, const glm::mat4& world, int submesh,
                    bool castShadows) {
  placed_.push_back({mesh, material, world, submesh, castShadows});
}

void DemoScene::buildStreet(bool night) {
  // ground and road
  auto grassTex = render::texgen::noise(128, 11, {0.33f, 0.50f, 0.24f, 1}, {0.45f, 0.60f, 0.30f, 1});
  auto grass = lit("Grass", {1, 1, 1}, 0.05f, 0.05f);
  grass->setMainTexture(grassTex);
  add(std::make_shared<Mesh>(render::plane(600, 600, 1, 1, 60.0f), "Ground"), grass, glm::mat4(1.0f), -1, false);

  auto roadData = render::plane(10, 600, 1, 1, 1.0f);
  for (auto& uv : roadData.uvs) uv.y *= 60.0f;  // one stretch of lane markings every 10 m
  auto road = lit("Asphalt", {1, 1, 1}, 0.25f, 0.25f);
  road->setMainTexture(render::texgen::road(256, {0.24f, 0.25f, 0.27f, 1}, {0.95f, 0.93f, 0.84f, 1}, 1));
  // The road lies 0.02 above the ground plane; at the same height the two surfaces would flicker
  // through each other.
  add(std::make_shared<Mesh>(roadData, "Road"), road, at({0, 0.02f, 0}), -1, false);

  auto kerbMesh = std::make_shared<Mesh>(render::box({4, 0.18f, 600}), "Sidewalk");
  auto concrete = lit("Concrete", {0.74f, 0.72f, 0.68f}, 0.1f, 0.1f);
  // A slab 4 wide centred on x = 7 covers 5 to 9, so it meets the edge of the 10 wide road. Half
  // its 0.18 height puts its underside at y = 0 and its top at 0.18.
  add(kerbMesh, concrete, at({7, 0.09f, 0}));
  add(kerbMesh, concrete, at({-7, 0.09f, 0}));

  // buildings: one box mesh, scaled per building, in a few pastel paints sharing one facade
  auto facade = render::texgen::windows(128, 3, 4, {1, 1, 1, 1}, {0.30f, 0.36f, 0.44f, 1});
  // The arguments 128, 3, 4 match the facade above, which keeps the glowing panes on top of the
  // painted ones. The wall colour is black here so that the walls give off no light.
  auto lightsOn = render::texgen::windows(128, 3, 4, {0, 0, 0, 1}, {0.8f, 0.8f, 0.8f, 1});
  const glm::vec3 paints[] = {{0.93f, 0.78f, 0.62f}, {0.80f, 0.52f, 0.44f}, {0.96f, 0.90f, 0.76f}, {0.55f, 0.70f, 0.72f}, {0.86f, 0.70f, 0.55f}};
  std::vector<std::shared_ptr<Material>> walls;
  for (const auto& p : paints) {
    auto m = lit("Wall", p, 0.2f, 0.15f);
    m->setMainTexture(facade);
    if (night) {  // lit windows: the emission map is white where the panes are
      m->enableKeyword("_EMISSION");
      m->setColor("_EmissionColor", {1.0f, 0.82f, 0.52f, 1});
      m->setTexture("_EmissionMap", lightsOn);
    }
    walls.push_back(m);
  }
  auto roofMat = lit("Roof", {0.45f, 0.44f, 0.43f}, 0.1f, 0.1f);
  auto unit = std::make_shared<Mesh>(render::box({1, 1, 1}), "Block");
  auto cap = std::make_shared<Mesh>(render::roundedBox({1, 1, 1}, 0.08f), "RoofBox");
  // Buildings and trees draw from this one sequence, so adding or removing a draw for a building
  // also changes the size and colour of the trees.
  Dice dice{7};
  for (int side = -1; side <= 1; side += 2) {
    // z is the near edge of the next building and moves on by its depth plus a gap of 1 to 4, so
    // buildings in a row do not overlap. Only the near edge is tested, so the last one may reach
    // beyond -220.
    for (float z = 40.0f; z > -220.0f;) {
      const float w = dice.range(9, 14), d = dice.range(9, 15), h = dice.range(7, 24);
      // The wall facing the street stays at 10.5 from the middle whatever the width: w = 12 gives
      // a centre of 16.5 and a span from 10.5 to 22.5.
      const glm::vec3 c(static_cast<float>(side) * (10.5f + w * 0.5f), h * 0.5f, z - d * 0.5f);
      // Truncation turns a draw between 0 and 1 into an index from 0 to 4; with 4.99 instead of 5,
      // even a draw of exactly 1 stays inside the five walls.
      add(unit, walls[static_cast<size_t>(dice.next() * 4.99f)], at(c, {w, h, d}));
      // The box is 1.2 high, so a centre at h + 0.6 rests it on the roof at height h.
      add(cap, roofMat, at({c.x + dice.range(-2, 2), h + 0.6f, c.z + dice.range(-2, 2)}, {dice.range(2, 4), 1.2f, dice.range(2, 4)}));
      z -= d + dice.range(1.0f, 4.0f);
    }
  }

  // trees along the sidewalks
  auto trunk = std::make_shared<Mesh>(render::cylinder(0.14f, 1.8f, 6), "Trunk");
  auto crown = std::make_shared<Mesh>(render::sphere(1.3f, 4, 7), "Crown");
  auto bark = lit("Bark", {0.42f, 0.30f, 0.20f}, 0.1f, 0.05f);
  auto leaves = lit("Leaves", {0.30f, 0.55f, 0.25f}, 0.15f, 0.1f);
  auto leaves2 = lit("LeavesDark", {0.22f, 0.45f, 0.22f}, 0.15f, 0.1f);
  // The left row starts at z = 16 and the right one at z = 24, so with a step of 13 the trees do
  // not stand in facing pairs.
  for (int side = -1; side <= 1; side += 2)
    for (float z = 20.0f + static_cast<float>(side) * 4.0f; z > -200.0f; z -= 13.0f) {
      const float x = static_cast<float>(side) * 8.3f;
      // The trunk is 1.8 high, so a centre at 1.08 puts its foot at 0.18, the top of the sidewalk.
      add(trunk, bark, at({x, 1.08f, z}));
      const float s = dice.range(0.85f, 1.2f);
      // The crown rises with its scale but still hides the trunk's top at 1.98: with s = 1 its
      // centre is at 3.2 and its half height is about 1.5, so it begins near 1.7.
      add(crown, dice.next() < 0.5f ? leaves : leaves2, at({x, 2.6f + s * 0.6f, z}, {s, s * 1.15f, s}));
    }
  keep_.insert(keep_.end(), {grass, road, concrete, roofMat, bark, leaves, leaves2});
}

// The first call builds the combined mesh and the five shared materials; later calls reuse them
// and add six placements, one per submesh. The pose is baked into the placements, the exhaust and
// the glow, so a car does not move after this.
void DemoScene::buildCar(const glm::mat4& pose, const std::shared_ptr<Material>& paint, bool smoke, bool glow) {
  if (!carMesh_) {
    using render::MeshPart;
    const render::MeshData body = render::roundedBox({1.84f, 0.62f, 4.3f}, 0.13f);
    const render::MeshData glass = render::roundedBox({1.58f, 0.52f, 2.2f}, 0.16f);
    const render::MeshData roof = render::roundedBox({1.34f, 0.07f, 1.95f}, 0.03f);
    const render::MeshData pillar = render::box({0.09f, 0.5f, 0.1f});
    const render::MeshData bumper = render::roundedBox({1.9f, 0.22f, 0.26f}, 0.07f);
    const render::MeshData seat = render::roundedBox({0.5f, 0.55f, 0.5f}, 0.08f);
    const render::MeshData tyre = render::cylinder(0.36f, 0.27f, 14, render::Axis::X);
    const render::MeshData rim = render::cylinder(0.22f, 0.29f, 10, render::Axis::X);
    const render::MeshData lamp = render::box({0.42f, 0.12f, 0.06f});
    const render::MeshData grille = render::box({0.8f, 0.14f, 0.04f});
    // Each part points at the local mesh data above, which therefore has to live until combine has
    // run. The number after the matrix is the submesh, and so selects the material: 0 paint, 1
    // tyre, 2 rim, 3 lamps, 4 trim, 5 glass.
    std::vector<MeshPart> parts{
        {&body, at({0, 0.64f, 0}), 0, {}},
        {&roof, at({0, 1.44f, -0.25f}), 0, {}},
        {&glass, at({0, 1.17f, -0.25f}), 5, {}},
        {&bumper, at({0, 0.42f, 2.12f}), 4, {}},
        {&bumper, at({0, 0.42f, -2.12f}), 4, {}},
        {&grille, at({0, 0.58f, 2.16f}), 4, {}},
        {&seat, at({0.38f, 1.0f, 0.1f}), 4, {}},
        {&seat, at({-0.38f, 1.0f, 0.1f}), 4, {}},
    };
    for (float x : {-0.6f, 0.6f}) {
      // Front and rear lamps share one unlit material, so the warm white and the red come from the
      // colour given to each part. The front of the car is towards +z.
      parts.push_back({&lamp, at({x, 0.76f, 2.15f}), 3, glm::vec4(1.0f, 0.97f, 0.86f, 1)});
      parts.push_back({&lamp, at({x, 0.8f, -2.15f}), 3, glm::vec4(0.95f, 0.08f, 0.06f, 1)});
    }
    for (float x : {-0.7f, 0.7f})
      for (float z : {-1.22f, 0.72f}) parts.push_back({&pillar, at({x, 1.17f, z}), 0, {}});
    for (float x : {-0.86f, 0.86f})
      for (float z : {-1.38f, 1.38f}) {
        // The height equals the tyre radius, so the wheel touches y = 0 of the car's pose. The rim
        // is 0.29 wide against 0.27 for the tyre and stands out 0.01 on each side instead of being
        // hidden inside it.
        parts.push_back({&tyre, at({x, 0.36f, z}), 1, {}});
        parts.push_back({&rim, at({x, 0.36f, z}), 2, {}});
      }
    carMesh_ = std::make_shared<Mesh>(render::combine(parts), "Car");
  }
  if (!carParts_[0]) {
    // every car shares these; only the paint differs
    carParts_[0] = lit("Tyre", {0.07f, 0.07f, 0.08f}, 0.2f, 0.15f);
    carParts_[1] = lit("Rim", {0.78f, 0.79f, 0.82f}, 0.9f, 0.9f);
    carParts_[2] = std::make_shared<Material>("Lamps", render::ShaderKind::Unlit);
    carParts_[3] = lit("Trim", {0.12f, 0.12f, 0.13f}, 0.35f, 0.2f);
    carParts_[4] = lit("Glass", {0.10f, 0.14f, 0.18f}, 0.95f, 1.0f);
    carParts_[4]->setMainColor({0.10f, 0.14f, 0.18f, 0.55f});  // below one: blended and drawn after the opaque
  }
  add(carMesh_, paint, pose, 0);
  // Submesh 0 took the paint above, so submesh s uses carParts_[s - 1]. A further submesh needs
  // this bound, the array size and the material order changed together.
  for (int s = 1; s < 6; ++s) add(carMesh_, carParts_[static_cast<size_t>(s - 1)], pose, s);

  if (smoke) {
    // tyre smoke rolling off the near rear wheel
    render::ParticleSettings puff = render::particles::smoke();
    puff.emissionRate = 26.0f;
    puff.startSize = 0.5f;
    puff.endSize = 2.8f;
    puff.startSpeed = 1.6f;
    puff.startColor = {0.80f, 0.80f, 0.82f, 0.7f};
    puff.endColor = {0.86f, 0.87f, 0.89f, 0.0f};
    smoke_ = std::make_unique<render::ParticleSystem>(puff, 3);
    // The offset is in the car's own space because it is multiplied after the pose; for the car at
    // x = 2.2 it lands at x = 1.25.
    exhaust_ = glm::rotate(pose * glm::translate(glm::mat4(1.0f), {-0.95f, 0.2f, -1.6f}), glm::radians(-65.0f), glm::vec3(1, 0, 0));
    // 240 steps of 1/60 s are four seconds of smoke. They emit from exhaust_, so it has to be set
    // before this loop.
    for (int i = 0; i < 240; ++i) smoke_->step(1.0f / 60.0f, exhaust_);  // already puffing when the first frame shows
    smokeMat_ = std::make_shared<Material>("Smoke", render::ShaderKind::Particle);
    smokeMat_->setMainColor({1, 1, 1, 1});
  }
  if (glow) {
    glow_ = std::make_unique<render::Projector>();
    glow_->material = std::make_shared<Material>("UnderGlow", render::ShaderKind::Unlit);
    glow_->material->setTexture("_ShadowTex", render::texgen::glow(128, glm::vec4(1)));
    glow_->material->setMainColor({0.85f, 0.25f, 1.0f, 1.0f});
    glow_->size = {3.0f, 5.6f};
    glow_->farClip = 0.7f;
    glow_->intensity = 1.4f;
    // A quarter turn about x swings the local +z axis straight down. The projector sits 0.28 above
    // the pose, so the ground is well within its far clip of 0.7.
    glowPose_ = glm::rotate(pose * glm::translate(glm::mat4(1.0f), {0, 0.28f, 0}), glm::radians(90.0f), glm::vec3(1, 0, 0));
  }
}

void DemoScene::buildLamp(const glm::vec3& base, float facing) {
  // The pole stands for the whole set: if it exists, so do the other shared parts. The light below
  // is made anew for each lamp, by day as well as by night.
  if (!lampParts_.pole) {
    lampParts_.pole = std::make_shared<Mesh>(render::cylinder(0.09f, 5.6f, 8), "Pole");
    lampParts_.arm = std::make_shared<Mesh>(render::box({1.4f, 0.09f, 0.09f}), "Arm");
    lampParts_.head = std::make_shared<Mesh>(render::roundedBox({0.55f, 0.14f, 0.3f}, 0.04f), "LampHead");
    lampParts_.metal = lit("LampMetal", {0.22f, 0.23f, 0.25f}, 0.5f, 0.4f);
    lampParts_.bulb = std::make_shared<Material>("LampBulb", render::ShaderKind::Unlit);
    lampParts_.bulb->setMainColor({1.0f, 0.92f, 0.70f, 1});
  }
  add(lampParts_.pole, lampParts_.metal, at(base + glm::vec3(0, 2.8f, 0)));
  // The arm is 1.4 long and centred 0.65 out, so it runs from 0.05 behind the pole's axis to 1.35
  // in front, past the head at 1.25. A negative facing mirrors all of this.
  add(lampParts_.arm, lampParts_.metal, at(base + glm::vec3(facing * 0.65f, 5.55f, 0)));
  add(lampParts_.head, lampParts_.bulb, at(base + glm::vec3(facing * 1.25f, 5.5f, 0)));
  auto light = std::make_unique<render::Light>();
  light->type = render::LightType::Point;
  light->color = {1.0f, 0.78f, 0.50f, 1};
  light->intensity = 1.8f;
  light->range = 12.0f;
  // The light sits 0.3 below the centre of the head, clear of its 0.14 thick box, so it shines
  // from beneath it.
  lamps_.emplace_back(std::move(light), base + glm::vec3(facing * 1.25f, 5.2f, 0));
}

// The crowd has its own dice, so the count has no effect on the street. Each crate uses the same
// number of draws, so a larger count adds crates without moving the earlier ones.
void DemoScene::buildCrowd(int count) {
  if (count <= 0) return;
  // Crates and blocks in the fields behind the houses: one mesh, twenty paints.
  auto crate = std::make_shared<Mesh>(render::roundedBox({1, 1, 1}, 0.06f), "Crate");
  std::vector<std::shared_ptr<Material>> paints;
  for (int i = 0; i < 20; ++i) {
    const float h = static_cast<float>(i) / 20.0f;
    // Three cosines a third of a turn apart give a ring of hues, each channel staying between 0.2
    // and 0.9. For i = 0 the result is about (0.90, 0.38, 0.38), a soft red.
    const glm::vec3 c = 0.55f + 0.35f * glm::cos(6.2831853f * (glm::vec3(h) + glm::vec3(0.0f, 0.33f, 0.67f)));
    paints.push_back(lit("Crate", c, 0.3f, 0.2f));
  }
  Dice dice{99};
  for (int i = 0; i < count; ++i) {
    const float side = i % 2 ? 1.0f : -1.0f;
    const float s = dice.range(0.8f, 2.2f);
    const glm::vec3 p(side * dice.range(24.0f, 70.0f), s * 0.5f, dice.range(-160.0f, 30.0f));
    // Paints repeat every 20 crates. As 20 is even and sides alternate, crates 0, 20 and 40 share
    // both a paint and the left side.
    add(crate, paints[static_cast<size_t>(i) % paints.size()], at(p, glm::vec3(s)));
  }
  keep_.insert(keep_.end(), paints.begin(), paints.end());
}

void DemoScene::update(float dt) {
  if (smoke_) smoke_->step(dt, exhaust_);
}

// Clearing first lets the caller reuse one FrameScene; without it the lists would grow with each
// call.
void DemoScene::fill(render::FrameScene& frame) const {
  frame.clear();
  frame.camera = render::CameraView::fromPose(camera_, cameraPose_);
  frame.settings = &settings_;
  // A directional light needs no position, hence the zero. The sun is listed at night too, with
  // enabled set to false.
  frame.lights.push_back({&sun_, glm::vec3(0.0f), glm::normalize(glm::vec3(0.3f, -0.5f, 0.75f))});
  for (const auto& [light, pos] : lamps_) frame.lights.push_back({light.get(), pos, glm::vec3(0, -1, 0)});
  for (const auto& p : placed_) frame.items.push_back({p.mesh.get(), p.material.get(), p.world, p.submesh, p.castShadows});
  if (smoke_) frame.particles.push_back({smoke_.get(), smokeMat_.get()});
  if (glow_) frame.projectors.push_back({glow_.get(), glowPose_});
}

}  // namespace kb::demo

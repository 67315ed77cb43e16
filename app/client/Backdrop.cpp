/*
 * Builds a showroom once, in the constructor, and adds it to a frame on request. The constructor
 * makes the meshes, materials, lights and camera and stores each drawable as a Piece through add;
 * fill then writes them into the frame without changing the object. The frame receives raw
 * pointers to the members and to what the pieces own, so the Backdrop must stay alive and in place
 * until that frame is drawn. Movement comes from the seconds given to fill, and no time is kept
 * here.
 */
#include "app/client/Backdrop.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/MeshBuilders.h"
#include "platform/render/TextureGen.h"

namespace kb::client {

namespace {
using render::Material;
using render::Mesh;

glm::mat4 at(const glm::vec3& p) { return glm::translate(glm::mat4(1.0f), p); }

std::shared_ptr<Material> lit(const char* name, const glm::vec3& colour, float smoothness, float spec) {
  return render::litMaterial(name, colour, smoothness, spec);
}

// The base colour is cut to 30% so that most of the brightness comes from the emission. For the
// turntable rim, {1.0, 0.5, 0.1} at strength 1 gives a base of {0.3, 0.15, 0.03} and emits the
// full colour.
std::shared_ptr<Material> glowing(const char* name, const glm::vec3& colour, float strength) {
  auto m = lit(name, colour * 0.3f, 0.3f, 0.2f);
  m->enableKeyword("_EMISSION");
  m->setColor("_EmissionColor", glm::vec4(colour * strength, 1.0f));
  return m;
}
}  // namespace

Backdrop::Backdrop() {
  const glm::vec4 top{0.03f, 0.04f, 0.08f, 1}, horizon{0.10f, 0.11f, 0.18f, 1}, bottom{0.03f, 0.03f, 0.04f, 1};
  auto sky = std::make_shared<Material>("ShowroomSky", render::ShaderKind::Sky);
  sky->setColor(render::kSkyTop, top);
  sky->setColor(render::kSkyHorizon, horizon);
  sky->setColor(render::kSkyBottom, bottom);
  settings_.skybox = sky;
  settings_.ambientSky = {0.30f, 0.34f, 0.46f, 1};
  settings_.ambientEquator = {0.20f, 0.20f, 0.24f, 1};
  settings_.ambientGround = {0.08f, 0.08f, 0.10f, 1};
  settings_.ambientIntensity = 0.9f;
  // Reflections get their own gradient, far brighter than the drawn sky (horizon 0.85 against 0.10
  // in red), so glossy paint and glass have something to mirror in a dark room.
  settings_.customReflection = render::CubeMap::skyGradient(32, {0.35f, 0.40f, 0.55f, 1}, {0.85f, 0.80f, 0.75f, 1}, {0.05f, 0.05f, 0.06f, 1});
  settings_.reflectionIntensity = 0.8f;
  settings_.fog = true;
  // Fog takes the sky's horizon colour so that distant surfaces fade into the sky without a
  // visible edge.
  settings_.fogColor = horizon;
  settings_.fogDensity = 0.03f;
  settings_.shadowDistance = 25.0f;
  settings_.shadowStrength = 0.7f;

  sun_.type = render::LightType::Directional;
  sun_.color = {0.95f, 0.93f, 1.0f, 1};
  sun_.intensity = 0.75f;
  sun_.castShadows = true;
  // This points into the same object, so a copied Backdrop would still refer to the sun of the one
  // it was copied from.
  settings_.sun = &sun_;
  warm_.type = cool_.type = front_.type = render::LightType::Point;
  warm_.color = {1.0f, 0.62f, 0.25f, 1};
  warm_.intensity = 1.6f;
  warm_.range = 11;
  cool_.color = {0.30f, 0.70f, 1.0f, 1};
  cool_.intensity = 1.6f;
  cool_.range = 11;
  front_.color = {1, 1, 1, 1};
  front_.intensity = 0.8f;
  front_.range = 14;

  // the floor: dark glossy tiles
  auto floor = lit("ShowroomFloor", {1, 1, 1}, 0.35f, 0.18f);
  floor->setMainTexture(render::texgen::checker(256, 8, {0.085f, 0.09f, 0.11f, 1}, {0.11f, 0.115f, 0.135f, 1}));
  add(std::make_shared<Mesh>(render::plane(90, 90, 1, 1, 22.0f), "ShowroomFloor"), floor, glm::mat4(1.0f));

  // the turntable and its glowing rim
  add(std::make_shared<Mesh>(render::cylinder(3.35f, 0.10f, 48), "TurntableRim"), glowing("TurntableGlow", {1.0f, 0.50f, 0.10f}, 1.0f),
      at({0, 0.05f, 0}));
  // The disc spans heights 0 to 0.22 and the rim 0 to 0.10, reaching 0.15 further out, so the glow
  // shows as a low ring. Neither is marked as turning; a round, plain disc looks the same at every
  // angle.
  add(std::make_shared<Mesh>(render::cylinder(3.2f, 0.22f, 48), "Turntable"), lit("TurntableTop", {0.20f, 0.21f, 0.25f}, 0.6f, 0.4f),
      at({0, 0.11f, 0}));

  // the back wall with light strips, and two side walls
  auto wall = lit("ShowroomWall", {0.12f, 0.14f, 0.19f}, 0.2f, 0.1f);
  // One unit cube serves all three walls. The scale is applied before the translation, so it gives
  // the wall's size directly and leaves its position alone.
  auto wallMesh = std::make_shared<Mesh>(render::box({1, 1, 1}), "Wall");
  add(wallMesh, wall, glm::scale(at({0, 5, -11}), {44, 10, 0.6f}));
  add(wallMesh, wall, glm::scale(at({-16, 5, 0}), {0.6f, 10, 30}));
  add(wallMesh, wall, glm::scale(at({16, 5, 0}), {0.6f, 10, 30}));
  auto strip = std::make_shared<Mesh>(render::box({0.22f, 6.5f, 0.12f}), "LightStrip");
  auto stripGlow = glowing("StripGlow", {0.50f, 0.78f, 1.0f}, 0.9f);
  // Seven strips, from -12 to 12 in steps of 4; the extra 0.01 in the limit keeps the last one
  // despite float rounding. The wall's face is at z -10.7 and a strip reaches from -10.71 to
  // -10.59, so its back is sunk in the wall and leaves no gap.
  for (float x = -12; x <= 12.01f; x += 4) add(strip, stripGlow, at({x, 4.2f, -10.65f}));
  auto band = std::make_shared<Mesh>(render::box({40, 0.14f, 0.12f}), "LightBand");
  add(band, glowing("BandGlow", {1.0f, 0.55f, 0.15f}, 0.9f), at({0, 0.9f, -10.65f}));

  // the display car: paint, glass, tyres, rims, lamps as one combined mesh
  const render::MeshData body = render::roundedBox({1.9f, 0.62f, 4.3f}, 0.16f);
  const render::MeshData cabin = render::roundedBox({1.60f, 0.50f, 2.0f}, 0.12f);
  const render::MeshData roof = render::roundedBox({1.50f, 0.10f, 1.70f}, 0.04f);
  const render::MeshData tyre = render::cylinder(0.38f, 0.30f, 16, render::Axis::X);
  // Slightly wider than the tyre (0.32 against 0.30), so the rim stands out 0.01 on each side
  // instead of sharing a plane with it.
  const render::MeshData rim = render::cylinder(0.22f, 0.32f, 10, render::Axis::X);
  const render::MeshData lamp = render::box({0.42f, 0.12f, 0.06f});
  // Parts point at the MeshData locals above, which must live until combine has run. The number
  // after each matrix is the submesh, and it must match the material's position in mats below.
  std::vector<render::MeshPart> parts;
  parts.push_back({&body, at({0, 0.66f, 0}), 0, std::nullopt});
  parts.push_back({&cabin, at({0, 1.20f, -0.25f}), 1, std::nullopt});
  parts.push_back({&roof, at({0, 1.47f, -0.30f}), 0, std::nullopt});
  for (float x : {-0.86f, 0.86f})
    for (float z : {-1.35f, 1.38f}) {
      parts.push_back({&tyre, at({x, 0.38f, z}), 2, std::nullopt});
      parts.push_back({&rim, at({x, 0.38f, z}), 3, std::nullopt});
    }
  // The body ends at z 2.15, so each lamp is half sunk in the nose and stands out by 0.03.
  for (float x : {-0.62f, 0.62f}) parts.push_back({&lamp, at({x, 0.74f, 2.15f}), 4, std::nullopt});
  auto car = std::make_shared<Mesh>(render::combine(parts), "DisplayCar");
  auto paint = lit("DisplayPaint", {0.82f, 0.10f, 0.09f}, 0.88f, 0.9f);
  auto glass = lit("DisplayGlass", {0.10f, 0.16f, 0.24f}, 0.95f, 1.0f);
  auto rubber = lit("DisplayTyre", {0.06f, 0.06f, 0.07f}, 0.15f, 0.1f);
  auto chrome = lit("DisplayRim", {0.75f, 0.77f, 0.80f}, 0.9f, 1.0f);
  auto lamps = glowing("DisplayLamp", {1.0f, 0.95f, 0.85f}, 1.2f);
  const std::shared_ptr<Material> mats[] = {paint, glass, rubber, chrome, lamps};
  // One piece per submesh, all sharing the car mesh. The wheels touch height 0 in the car's own
  // space, so raising it by 0.22 sets them on the turntable's top.
  for (int i = 0; i < 5; ++i) add(car, mats[i], at({0, 0.22f, 0}), i, true);

  camera_.fieldOfView = 36;
  camera_.nearClip = 0.3f;
  camera_.farClip = 200;
  camera_.clearColor = top;
  pose_ = render::lookAtPose({5.8f, 2.7f, 7.6f}, {0, 0.75f, 0});
}

void Backdrop::add(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> m, const glm::mat4& world, int submesh, bool turns) {
  pieces_.push_back({std::move(mesh), std::move(m), world, submesh, turns});
}

// The camera is replaced, while lights and meshes are appended; the caller has to start from a
// freshly collected or cleared frame, or they pile up from frame to frame.
void Backdrop::fill(render::FrameScene& frame, double seconds) const {
  frame.camera = render::CameraView::fromPose(camera_, pose_);
  if (!frame.settings) frame.settings = &settings_;
  frame.lights.push_back({&sun_, {0, 10, 0}, glm::normalize(glm::vec3(-0.45f, -1.0f, -0.35f))});
  frame.lights.push_back({&warm_, {-5.5f, 3.2f, 2.5f}, {0, -1, 0}});
  frame.lights.push_back({&cool_, {5.5f, 3.2f, -1.5f}, {0, -1, 0}});
  frame.lights.push_back({&front_, {2.0f, 4.5f, 6.5f}, {0, -1, 0}});
  // 0.25 radians a second makes a full turn in about 25 seconds, starting at 0.6 radians (about 34
  // degrees). The angle follows from absolute time, so uneven frames cause no drift.
  const float angle = static_cast<float>(seconds) * 0.25f + 0.6f;  // a slow turn of the display car
  const glm::mat4 spin = glm::rotate(glm::mat4(1.0f), angle, glm::vec3(0, 1, 0));
  // The spin is applied after the piece's own placement, so it turns about the world's vertical
  // axis, which runs through the turntable's centre.
  for (const Piece& p : pieces_)
    frame.items.push_back({p.mesh.get(), p.material.get(), p.turns ? spin * p.world : p.world, p.submesh, true});
}

}  // namespace kb::client

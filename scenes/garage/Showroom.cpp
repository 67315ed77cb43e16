// The showroom: floor, back wall with light strips, the turntable, the floor's collider, three
// lights and the garage camera; then the turntable's object the car is spawned on.
#include <string>

#include "garage/Turntable.h"
#include "platform/graphics/Components.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/Colliders.h"
#include "scenes/garage/Garage.h"

namespace kb::build::garage {
namespace {

// Materials are kept in the resources under their name, so the colour and smoothness count only
// when a name is first made. The five light strips share one material this way; a different look
// needs a name of its own.
std::shared_ptr<render::Material> roomMaterial(Resources& res, const std::string& name, glm::vec4 colour, float smooth) {
  return res.getOrMake<render::Material>(name, [&] {
    auto m = std::make_shared<render::Material>(name);
    m->setMainColor(colour);
    m->setFloat("_Smoothness", smooth);
    return m;
  });
}

// The mesh is cached under "Garage_" plus the piece's name, so two pieces of different shape must
// not share a name. The mesh data is moved out only when the mesh has to be made.
GameObject& piece(Scene& s, const std::string& name, render::MeshData data, std::shared_ptr<render::Material> m, Vec3 pos,
                  GameObject* parent) {
  GameObject& o = s.create(name, parent);
  o.transform.localPosition = pos;
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh = s.engine().resources().getOrMake<render::Mesh>(
      "Garage_" + name, [&] { return std::make_shared<render::Mesh>(std::move(data), name); });
  r->sharedMaterials = {m};
  return o;
}

// Range and spot angle are set whatever the type; only a directional light casts shadows, which
// here means the sun alone.
void light(Scene& s, GameObject& room, const std::string& name, render::LightType type, glm::vec4 colour, float intensity,
           Vec3 pos, Vec3 euler) {
  GameObject& o = s.create(name, &room);
  o.transform.localPosition = pos;
  o.transform.setLocalEulerAngles(euler);
  auto* l = o.AddComponent<Light>();
  l->light.type = type;
  l->light.color = colour;
  l->light.intensity = intensity;
  l->light.range = 25;
  l->light.spotAngle = 60;
  l->light.castShadows = type == render::LightType::Directional;
}

void room(Scene& s, GameObject& room) {
  Resources& res = s.engine().resources();
  auto mat = [&](const std::string& name, glm::vec4 colour, float smooth) { return roomMaterial(res, name, colour, smooth); };
  piece(s, "Floor", render::plane(40, 40, 4, 4, 8), mat("Garage_FloorMat", {0.10f, 0.11f, 0.14f, 1}, 0.8f), {0, 0, 0}, &room);
  piece(s, "BackWall", render::box({40, 10, 0.4f}), mat("Garage_WallMat", {0.16f, 0.17f, 0.22f, 1}, 0.2f), {0, 5, -9}, &room);
  // The strips stand at x = -9, -4.5, 0, 4.5 and 9. The wall's front face is at z = -9 + 0.2 =
  // -8.8, and a strip 0.1 deep centred on -8.75 starts right there, so it lies on the wall without
  // sinking in.
  for (int i = -2; i <= 2; ++i)
    piece(s, "LightStrip" + std::to_string(i + 2), render::box({0.25f, 6, 0.1f}),
          mat("Garage_StripMat", {1.0f, 0.62f, 0.10f, 1}, 0.9f), {static_cast<float>(i) * 4.5f, 4, -8.75f}, &room);
  piece(s, "Turntable", render::cylinder(3.4f, 0.12f, 48), mat("Garage_TableMat", {0.22f, 0.23f, 0.28f, 1}, 0.9f),
        {0, 0.06f, 0}, &room);
  // The rim is 0.15 wider than the table and its top is at 0.08, below the table's 0.12, so it
  // shows as a ring around the foot.
  piece(s, "TurntableRim", render::cylinder(3.55f, 0.08f, 48), mat("Garage_RimMat", {1.0f, 0.55f, 0.12f, 1}, 0.9f),
        {0, 0.04f, 0}, &room);
  // the car stands on the turntable's top (0.12 m above the floor)
  GameObject& ground = s.create("Ground", &room);
  ground.tag = "Road";
  auto* box = ground.AddComponent<BoxCollider>();
  // A box 1 high centred on -0.38 has its top at 0.12, over the whole 40 by 40 floor and not just
  // the turntable.
  box->center = {0, 0.12f - 0.5f, 0};
  box->size = {40, 1, 40};
}

}  // namespace

void showroom(Scene& s) {
  GameObject& r = s.create("Showroom");
  room(s, r);
  // lights: a warm key light from the front left, a cool rim light from behind, a soft sun
  light(s, r, "Sun", render::LightType::Directional, {0.9f, 0.92f, 1.0f, 1}, 0.6f, {0, 10, 0}, {55, -30, 0});
  light(s, r, "KeyLight", render::LightType::Spot, {1.0f, 0.86f, 0.66f, 1}, 2.2f, {-5, 6, 6}, {40, 140, 0});
  light(s, r, "RimLight", render::LightType::Point, {0.45f, 0.65f, 1.0f, 1}, 1.6f, {4, 4, -5}, {0, 0, 0});
  // The sticker shop finds this camera by its name.
  GameObject& cam = s.create("GarageCamera");
  cam.transform.localPosition = {0, 2.4f, 8.2f};
  cam.transform.lookAt({0, 0.7f, 0});
  auto* c = cam.AddComponent<Camera>();
  c->setFieldOfView(42);
  c->lens.clear = render::ClearMode::Color;
  c->lens.clearColor = {0.05f, 0.06f, 0.09f, 1};
}

GameObject& spawnPoint(Scene& s) {
  GameObject& spawn = s.create("SpawnPoint");
  // The height must match the turntable's top and the ground collider's.
  spawn.transform.localPosition = {0, 0.12f, 0};
  auto* turntable = spawn.AddComponent<Turntable>();
  turntable->angle = -30;
  // The component's angle and the transform's rotation start from the same value so that they
  // agree.
  spawn.transform.localRotation = quatFromEuler({0, turntable->angle, 0});
  return spawn;
}

}  // namespace kb::build::garage

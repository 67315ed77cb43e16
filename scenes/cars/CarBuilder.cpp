/*
 * Puts a car together as a tree of objects from its CarInfo. A registered template calls buildCar,
 * which fetches the car's cached meshes, makes the root with its CarModel and new materials, and
 * then runs the part builders one after another. They share one Assembly and write each object
 * they make straight into the model's parts, which syncFields picks up at the end. Meshes are
 * shared by the copies of a template, while materials are made for each car built.
 */
#include "scenes/cars/CarBuilder.h"

#include <array>
#include <string>
#include <tuple>

#include "platform/graphics/Components.h"
#include "platform/render/TextureGen.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "scenes/cars/CarGeometry.h"
#include "scenes/cars/CarLook.h"

namespace kb::cars {
namespace {

// These are the names buildCar gives its objects, so a renamed part has to be renamed here too.
// The third axle's wheels are left out because a car may have only four. The size is written by
// hand: a name removed without lowering it leaves a null at the end.
constexpr std::array<const char*, 22> kRequired{
    "Body",          "Glass",       "GlassIn",    "FrontLights", "BackLights", "HeadLight (L)", "HeadLight (R)", "BackLight (L)",
    "BackLight (R)", "Wheel FL",    "Wheel FR",   "Wheel RL",    "Wheel RR",   "Interior",      "InteriorLow",   "TrunkN",
    "TrunkOpen",     "TrunkClose",  "TrunkSpace", "Smoke",       "UnderLight", "ContentPos"};

// This list does not drive the build: markers come from the geometry's own mounts, the RingPos
// ones from wheels() and ContentPos from mountMarkers(). A new marker needs both its source and
// its name here.
constexpr std::array<const char*, 47> kMounts{
    "HoodPos",        "RoofPos",          "PoliceLightPos",   "FLightPos (L)", "FLightPos (R)", "BLightPos (L)", "BLightPos (R)",
    "FBumpPos",       "BBumpPos",         "SidePos (L)",      "SidePos (R)",   "ExhaustPos",    "SpoilerPos",    "GrillPos",
    "GagesPos",       "SteeringPos",      "MirrorPos (L)",    "MirrorPos (R)", "M_MirrorPos",   "EmojiPos",      "DecorativePos",
    "BandPos",        "TrunkBandPos",     "FrontSeatPos (L)", "FrontSeatPos (R)", "BackSeatPos", "AvizPos",      "AftabgirPos",
    "RahnamaPos (L)", "RahnamaPos (R)",   "SardandePos",      "PedalPos",      "KillometrPos",  "ZabtPos",       "LWirePos",
    "AntenBakPos",    "PlatePos Front",   "PlatePos Rear",    "FlasherPos",    "ZarbgirPos",    "WiperPos",      "StickerPos",
    "ContentPos",     "RingPos FL",       "RingPos FR",       "RingPos RL",    "RingPos RR"};

// Both wheel arrays run parallel to the geometry's wheelCentres, so the index alone decides which
// wheel gets which name.
constexpr std::array<const char*, 6> kWheelNames{"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR", "Wheel RL2", "Wheel RR2"};
constexpr std::array<const char*, 6> kWheelKeys{"FL", "FR", "RL", "RR", "RL2", "RR2"};

// The meshes of one car template, made once and shared by every copy of it.
struct CarMeshes {
  std::shared_ptr<render::Mesh> body, glassOut, glassIn, frontLenses, backLenses, wheel, interior, interiorLow, trunkLid, trunkSpace;
  // Kept beside the meshes because every copy still needs its wheel centres, lamp positions and
  // mount poses.
  CarGeometry geometry;
};

// The cache key is the template name alone, so two cars with the same templateName would get the
// same geometry, whatever else differs between them.
std::shared_ptr<CarMeshes> meshesFor(Resources& res, const content::CarInfo& car) {
  return res.getOrMake<CarMeshes>("CarMeshes/" + car.templateName, [&] {
    auto m = std::make_shared<CarMeshes>();
    m->geometry = makeCarGeometry(car);
    auto mesh = [&](const render::MeshData& d, const char* part) {
      return std::make_shared<render::Mesh>(d, car.templateName + "/" + part);
    };
    const CarGeometry& g = m->geometry;
    m->body = mesh(g.body, "Body");
    m->glassOut = mesh(g.glassOut, "Glass");
    m->glassIn = mesh(g.glassIn, "GlassIn");
    m->frontLenses = mesh(g.frontLenses, "FrontLights");
    m->backLenses = mesh(g.backLenses, "BackLights");
    m->wheel = mesh(g.wheel, "Wheel");
    m->interior = mesh(g.interior, "Interior");
    m->interiorLow = mesh(g.interiorLow, "InteriorLow");
    m->trunkLid = mesh(g.trunkLid, "TrunkN");
    m->trunkSpace = mesh(g.trunkSpace, "TrunkSpace");
    return m;
  });
}

GameObject& child(Scene& s, GameObject& parent, std::string name, const Vec3& pos = Vec3(0.0f), const Quat& rot = Quat(1, 0, 0, 0)) {
  GameObject& o = s.create(std::move(name), &parent);
  o.transform.localPosition = pos;
  o.transform.localRotation = rot;
  return o;
}

// Shadows are on unless the caller says otherwise; of the car's parts only the body, wheels and
// trunk lid keep them.
MeshRenderer& draw(GameObject& o, const std::shared_ptr<render::Mesh>& mesh, std::vector<MaterialPtr> materials, bool shadows = true) {
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->sharedMaterials = std::move(materials);
  r->castShadows = shadows;
  return *r;
}

// What the part builders below share while one car is put together.
struct Assembly {
  Scene& scene;
  GameObject& root;
  const content::CarInfo& car;
  const CarMeshes& meshes;
  const CarGeometry& g;
  const CarMaterials& m;
  // Refers to the parts inside the CarModel component, not to a copy, so what a builder stores is
  // on the model at once.
  CarParts& p;
};

void bodyAndGlass(Assembly& a) {
  CarParts& p = a.p;
  p.body = &child(a.scene, a.root, "Body");
  draw(*p.body, a.meshes.body, {a.m.BodyMat, a.m.TrimMat});
  p.glass = &child(a.scene, a.root, "Glass");
  draw(*p.glass, a.meshes.glassOut, {a.m.GlassMat}, false);
  // Hangs under Glass, so hiding or moving the outer glass takes the inner one along.
  draw(child(a.scene, *p.glass, "GlassIn"), a.meshes.glassIn, {a.m.GlassMatIn}, false);
}

// Lenses on the body, light sources switched off until the driver turns them on.
void lamps(Assembly& a) {
  const CarGeometry& g = a.g;
  CarParts& p = a.p;
  GameObject& front = child(a.scene, a.root, "FrontLights");
  draw(front, a.meshes.frontLenses, {a.m.FrontLightMat}, false);
  const Quat dip = glm::angleAxis(glm::radians(6.0f), Vec3(1, 0, 0));  // beams dipped a little towards the road
  // The tuple is copied but its last member points at the field in CarParts, so writing through it
  // reaches the model. FrontLights sits at the root's origin, so lamp positions in car coordinates
  // hold unchanged under it.
  for (auto [name, pos, out] : {std::tuple{"HeadLight (L)", g.headLightL, &p.headLightL}, std::tuple{"HeadLight (R)", g.headLightR, &p.headLightR}}) {
    GameObject& o = child(a.scene, front, name, pos, dip);
    auto* l = o.AddComponent<Light>();
    l->light.type = render::LightType::Spot;
    l->light.color = a.car.look.headlight;
    l->light.intensity = 2.5f;
    l->light.range = 32.0f;
    l->light.spotAngle = 55.0f;
    l->light.enabled = false;
    *out = &o;
  }
  GameObject& back = child(a.scene, a.root, "BackLights");
  draw(back, a.meshes.backLenses, {a.m.BackLightMat}, false);
  for (auto [name, pos, out] : {std::tuple{"BackLight (L)", g.backLightL, &p.backLightL}, std::tuple{"BackLight (R)", g.backLightR, &p.backLightR}}) {
    // Turned to face backwards, the car's front being +Z; a point light itself shines the same
    // either way.
    GameObject& o = child(a.scene, back, name, pos, glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    auto* l = o.AddComponent<Light>();
    l->light.type = render::LightType::Point;
    l->light.color = a.car.look.rearLight;
    l->light.intensity = 1.2f;
    l->light.range = 4.0f;
    l->light.enabled = false;
    *out = &o;
  }
}

// The wheels, each with the marker a fitted rim hangs on.
void wheels(Assembly& a) {
  // Stops at the shorter of the two lists: four centres make four wheels, six add RL2 and RR2, and
  // a seventh would be passed over.
  for (size_t i = 0; i < a.g.wheelCentres.size() && i < kWheelNames.size(); ++i) {
    GameObject& w = child(a.scene, a.root, kWheelNames[i], a.g.wheelCentres[i]);
    draw(w, a.meshes.wheel, {a.m.LasticMat, a.m.RingMat});
    a.p.wheels.push_back(&w);
    // Only the first two axles take rims. For i = 1 the marker is "RingPos FR" under "Wheel FR",
    // so a rim hung there turns and steers with the wheel.
    if (i < 4) {
      const std::string ring = std::string("RingPos ") + kWheelKeys[i];
      a.p.mount[ring] = &child(a.scene, w, ring);
    }
  }
}

void interiorAndTrunk(Assembly& a) {
  const CarGeometry& g = a.g;
  const CarMaterials& m = a.m;
  CarParts& p = a.p;
  p.interior = &child(a.scene, a.root, "Interior");
  draw(*p.interior, a.meshes.interior, {m.DashboardMat, m.Killometer, m.DashboardBtns, m.LWireMat, m.TrimMat}, false);
  // The simple cabin stays active while the detailed one starts hidden; code that switches one
  // should switch the other, or both are drawn in the same place.
  p.interiorLow = &child(a.scene, a.root, "InteriorLow");
  draw(*p.interiorLow, a.meshes.interiorLow, {m.DashboardMat}, false);
  p.interior->SetActive(false);  // the detailed one is for the interior camera only

  p.trunk = &child(a.scene, a.root, "TrunkN", g.trunkClosed.position, g.trunkClosed.rotation);
  draw(*p.trunk, a.meshes.trunkLid, {m.BodyMat});
  // Two empty markers hold the lid's end poses. They are siblings of TrunkN, so the lid can take
  // over their local poses directly.
  p.trunkOpen = &child(a.scene, a.root, "TrunkOpen", g.trunkOpened.position, g.trunkOpened.rotation);
  p.trunkClose = &child(a.scene, a.root, "TrunkClose", g.trunkClosed.position, g.trunkClosed.rotation);
  p.trunkScript = &child(a.scene, a.root, "TrunkSpace");
  draw(*p.trunkScript, a.meshes.trunkSpace, {m.TrimMat}, false);
  // Hidden to begin with, since the lid starts in its closed pose.
  p.trunkScript->SetActive(false);
}

// Tyre smoke between the rear wheels, ready but not puffing; the under-glow, a projector looking
// down from under the floor, off until a kit switches it on.
void smokeAndGlow(Assembly& a) {
  const content::CarInfo& car = a.car;
  CarParts& p = a.p;
  // Half the wheelbase back and 0.2 further: a wheelbase of 2.6 puts the smoke at z = -1.3 - 0.2 =
  // -1.5.
  p.smoke = &child(a.scene, a.root, "Smoke", {0, 0.15f, -car.wheelbase * 0.5f - 0.2f});
  auto* smoke = p.smoke->AddComponent<ParticleSystemComponent>();
  smoke->system.settings = render::particles::smoke();
  smoke->system.settings.startColor = {0.85f, 0.85f, 0.87f, 0.7f};
  smoke->playOnAwake = false;

  // A quarter turn about X points the projector's +Z at the ground and its Y along the car, which
  // is why the size below is width first, then length.
  p.underLight = &child(a.scene, a.root, "UnderLight", {0, 0.3f, 0}, glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));
  auto* glow = p.underLight->AddComponent<ProjectorComponent>();
  Resources& res = a.scene.engine().resources();
  // A material of its own lets one car's glow be recoloured without touching the others; only the
  // glow texture is shared.
  glow->projector.material = std::make_shared<render::Material>(car.carName + "_UnderLight", render::ShaderKind::Unlit);
  glow->projector.material->setTexture("_ShadowTex", res.getOrMake<render::Texture>("Car/UnderGlow", [] { return render::texgen::glow(64, glm::vec4(1)); }));
  glow->projector.material->setMainColor({0.85f, 0.25f, 1.0f, 1.0f});
  // Leaves 0.6 of light beyond each side: a car 1.8 by 4.4 gets a patch of 3.0 by 5.6.
  glow->projector.size = {car.width() + 1.2f, car.length() + 1.2f};
  glow->projector.farClip = 0.7f;
  glow->projector.intensity = 1.4f;
  glow->projector.enabled = false;
  glow->setEnabled(false);
}

// The mount markers under "Mounts", but the content marker, which is an object of its own.
void mountMarkers(Assembly& a, GameObject& mounts) {
  for (const auto& [name, pose] : a.g.mounts) {
    if (name == "ContentPos") continue;
    a.p.mount[name] = &child(a.scene, mounts, name, pose.position, pose.rotation);
  }
  const auto cp = a.g.mounts.find("ContentPos");
  // Only the position is taken, so the marker keeps the car's own orientation. It goes into the
  // mount map as well, to be found by name like the rest.
  a.p.contentPos = &child(a.scene, a.root, "ContentPos", cp->second.position);
  a.p.mount["ContentPos"] = a.p.contentPos;
}

}  // namespace

std::span<const char* const> requiredPartNames() { return kRequired; }
std::span<const char* const> mountNames() { return kMounts; }

GameObject& buildCar(Scene& scene, GameObject* parent, const content::CarInfo& car) {
  SceneBuild building(scene);  // components wake once the whole car is wired
  Resources& res = scene.engine().resources();
  const auto meshes = meshesFor(res, car);

  GameObject& root = scene.create(car.templateName, parent);
  // Scene 2 is the city, where cityWorld looks up the player's car by this tag. Any car built
  // there starts as "Player", so one meant for another driver has to be retagged by whoever asked
  // for it.
  root.tag = scene.buildIndex() == 2 ? "Player" : "Car";
  auto* model = root.AddComponent<CarModel>();
  CarVisuals& v = model->visuals;
  v.carName = car.carName;
  v.hullCentre = meshes->geometry.hullCentre;
  v.textures = carTextures(res);
  // Has to come before the part builders, which hand these materials to their renderers.
  v.materials = makeCarMaterials(car, v.textures);

  Assembly a{scene, root, car, *meshes, meshes->geometry, v.materials, v.parts};
  bodyAndGlass(a);
  lamps(a);
  GameObject& mounts = child(scene, root, "Mounts");
  v.parts.mounts = &mounts;
  wheels(a);
  interiorAndTrunk(a);
  smokeAndGlow(a);
  mountMarkers(a, mounts);
  model->syncFields();
  return root;
}

void registerCarTemplates(Resources& resources, std::span<const content::CarInfo> cars) {
  for (const content::CarInfo& car : cars) {
    if (car.templateName.empty()) continue;  // the roster's placeholder
    // The car is captured by value because the template can be used long after the caller's list
    // is gone.
    resources.registerTemplate(car.templateName, [car](Scene& s, GameObject* parent) -> GameObject& { return buildCar(s, parent, car); });
  }
}

void registerCarTemplates(Resources& resources, const content::CarTable& table) { registerCarTemplates(resources, table.realCars()); }

}  // namespace kb::cars

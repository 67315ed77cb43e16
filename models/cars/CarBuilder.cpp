#include "models/cars/CarBuilder.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <tuple>

#include "content/Catalogue.h"
#include "models/cars/CarGeometry.h"
#include "models/cars/CarLook.h"
#include "platform/graphics/Components.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/TextureGen.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "platform/ui/WorldText.h"

namespace kb::cars {
namespace {

constexpr std::array<const char*, 22> kRequired{
    "Body",          "Glass",       "GlassIn",    "FrontLights", "BackLights", "HeadLight (L)", "HeadLight (R)", "BackLight (L)",
    "BackLight (R)", "Wheel FL",    "Wheel FR",   "Wheel RL",    "Wheel RR",   "Interior",      "InteriorLow",   "TrunkN",
    "TrunkOpen",     "TrunkClose",  "TrunkSpace", "Smoke",       "UnderLight", "ContentPos"};

// The markers that are no catalogue slot's: the rear plate, the sticker's and the content's.
constexpr std::array<const char*, 3> kOwnMarkers{"PlatePos Rear", "StickerPos", "ContentPos"};

constexpr std::array<const char*, 6> kWheelNames{"Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR", "Wheel RL2", "Wheel RR2"};
constexpr std::array<const char*, 6> kWheelKeys{"FL", "FR", "RL", "RR", "RL2", "RR2"};

// The meshes of one car template, made once and shared by every copy of it.
struct CarMeshes {
  std::shared_ptr<render::Mesh> body, glassOut, glassIn, frontLenses, backLenses, wheel, interior, interiorLow, trunkLid, trunkSpace;
  CarGeometry geometry;
};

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
  CarParts& p;
};

void bodyAndGlass(Assembly& a) {
  CarParts& p = a.p;
  p.body = &child(a.scene, a.root, "Body");
  draw(*p.body, a.meshes.body, {a.m.BodyMat, a.m.TrimMat});
  p.glass = &child(a.scene, a.root, "Glass");
  draw(*p.glass, a.meshes.glassOut, {a.m.GlassMat}, false);
  draw(child(a.scene, *p.glass, "GlassIn"), a.meshes.glassIn, {a.m.GlassMatIn}, false);
}

// Lenses on the body, light sources switched off until the driver turns them on.
void lamps(Assembly& a) {
  const CarGeometry& g = a.g;
  CarParts& p = a.p;
  GameObject& front = child(a.scene, a.root, "FrontLights");
  draw(front, a.meshes.frontLenses, {a.m.FrontLightMat}, false);
  const Quat dip = glm::angleAxis(glm::radians(6.0f), Vec3(1, 0, 0));  // beams dipped a little towards the road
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
    GameObject& o = child(a.scene, back, name, pos, glm::angleAxis(glm::radians(180.0f), Vec3(0, 1, 0)));
    auto* l = o.AddComponent<Light>();
    // a wide cone out of the back, so braking reddens the road behind and not the cabin
    l->light.type = render::LightType::Spot;
    l->light.spotAngle = 150.0f;
    l->light.color = a.car.look.rearLight;
    l->light.intensity = 1.2f;
    l->light.range = 4.0f;
    l->light.enabled = false;
    *out = &o;
  }
}

// The wheels, each with the marker a fitted rim hangs on.
void wheels(Assembly& a) {
  for (size_t i = 0; i < a.g.wheelCentres.size() && i < kWheelNames.size(); ++i) {
    GameObject& w = child(a.scene, a.root, kWheelNames[i], a.g.wheelCentres[i]);
    draw(w, a.meshes.wheel, {a.m.LasticMat, a.m.RingMat});
    a.p.wheels.push_back(&w);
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
  p.interiorLow = &child(a.scene, a.root, "InteriorLow");
  draw(*p.interiorLow, a.meshes.interiorLow, {m.DashboardMat}, false);
  p.interior->SetActive(false);  // the detailed one is for the interior camera only

  p.trunk = &child(a.scene, a.root, "TrunkN", g.trunkClosed.position, g.trunkClosed.rotation);
  draw(*p.trunk, a.meshes.trunkLid, {m.BodyMat});
  p.trunkOpen = &child(a.scene, a.root, "TrunkOpen", g.trunkOpened.position, g.trunkOpened.rotation);
  p.trunkClose = &child(a.scene, a.root, "TrunkClose", g.trunkClosed.position, g.trunkClosed.rotation);
  p.trunkScript = &child(a.scene, a.root, "TrunkSpace");
  draw(*p.trunkScript, a.meshes.trunkSpace, {m.TrimMat}, false);
  p.trunkScript->SetActive(false);
}

// The instruments on the dashboard, under the detailed interior so they show in the interior
// view only: the speed needle on the dial, a rev dial with its needle and the gear beside it,
// small turbo and nitrous gauges (hidden until the car has the kit), the clock over the centre,
// the warning lamps under the dial (each shown while it is lit), and where the driver's eyes are.
// A needle object turns about its z axis; its blade hangs at the low end of the scale (down and to
// the driver's left) when the object is at 0.
void gauges(Assembly& a) {
  Scene& s = a.scene;
  Resources& res = s.engine().resources();
  const Vec3 dial = a.g.mounts.at("KillometrPos").position;
  const Vec3 seat = a.g.mounts.at("FrontSeatPos (L)").position;
  auto unlit = [&](const std::string& name, glm::vec4 c) {
    return res.getOrMake<render::Material>("Car/Gauge/" + name, [&] {
      auto m = std::make_shared<render::Material>("Gauge_" + name, render::ShaderKind::Unlit);
      m->setMainColor(c);
      return m;
    });
  };
  auto mesh = [&](const std::string& name, const std::function<render::MeshData()>& make) {
    return res.getOrMake<render::Mesh>("Car/Gauge/" + name, [&] { return std::make_shared<render::Mesh>(make(), name); });
  };
  const auto face = mesh("Face", [] { return render::plane(1.0f, 1.0f); });
  const auto lamp = mesh("Lamp", [] { return render::box({0.026f, 0.016f, 0.004f}); });
  const MaterialPtr red = unlit("Needle", {1.0f, 0.22f, 0.12f, 1});
  const Quat facing = glm::angleAxis(glm::radians(-90.0f), Vec3(1, 0, 0));  // a plane's face towards the driver

  GameObject& root = child(s, *a.p.interior, "Gauges", dial);
  auto needle = [&](GameObject& parent, const std::string& name, const Vec3& at, float length) -> GameObject& {
    GameObject& n = child(s, parent, name, at + Vec3(0, 0, -0.004f));
    const auto blade = mesh("Blade" + std::to_string(static_cast<int>(length * 1000)), [length] {
      render::MeshData d = render::box({0.005f, length, 0.002f});
      for (auto& p : d.positions) p.y += length * 0.4f;  // turns about a point near its foot
      return d;
    });
    draw(child(s, n, "Blade", Vec3(0.0f), glm::angleAxis(glm::radians(135.0f), Vec3(0, 0, 1))), blade, {red}, false);
    return n;
  };
  auto dialFace = [&](GameObject& parent, const std::string& name, const Vec3& at, float size) -> GameObject& {
    GameObject& g = child(s, parent, name, at);
    GameObject& f = child(s, g, "Face", Vec3(0, 0, -0.001f), facing);
    f.transform.localScale = Vec3(size);
    draw(f, face, {a.m.Killometer}, false);
    return g;
  };
  auto label = [&](GameObject& o, const std::string& text, float size, Color c) {
    auto* t = o.AddComponent<ui::WorldText>();
    t->text = text;
    t->characterSize = size;
    t->color = c;
    return t;
  };

  needle(root, "SpeedNeedle", Vec3(0.0f), 0.085f);
  GameObject& rpm = dialFace(root, "RpmDial", {0.165f, -0.01f, 0}, 0.13f);
  needle(rpm, "RpmNeedle", Vec3(0.0f), 0.055f);
  label(child(s, rpm, "GearText", {0, -0.035f, -0.006f}), "N", 0.022f, {1.0f, 0.85f, 0.45f, 1});
  GameObject& turbo = dialFace(root, "TurboGauge", {-0.145f, 0.015f, 0}, 0.085f);
  needle(turbo, "BoostNeedle", Vec3(0.0f), 0.035f);
  GameObject& nos = dialFace(root, "NOSGauge", {0.29f, 0.015f, 0}, 0.085f);
  needle(nos, "NoSNeedle", Vec3(0.0f), 0.035f);
  for (GameObject* g : {&turbo, &nos}) g->SetActive(false);

  // the clock sits over the middle of the dashboard
  label(child(s, *a.p.interior, "DashboadrClock", {0, dial.y + 0.11f, dial.z - 0.02f}), "12:00", 0.03f, {0.55f, 0.9f, 1.0f, 1});

  // lamps in two rows left of the dial, clear of the steering wheel's rim: colour and a short legend
  struct Lamp {
    const char* name;
    const char* legend;
    glm::vec4 colour;
  };
  const Lamp lamps[] = {{"LeftIndicator", "<", {0.2f, 0.9f, 0.3f, 1}},  {"HeadlightLight", "D", {0.3f, 0.6f, 1.0f, 1}},
                        {"RightIndicator", ">", {0.2f, 0.9f, 0.3f, 1}}, {"AbsLight", "ABS", {1.0f, 0.7f, 0.1f, 1}},
                        {"EspLight", "ESP", {1.0f, 0.7f, 0.1f, 1}},     {"ParkLight", "P", {1.0f, 0.2f, 0.15f, 1}}};
  GameObject& row = child(s, root, "WarningLights", {-0.28f, 0.045f, -0.004f});
  for (int i = 0; i < 6; ++i) {
    const Vec3 at{-0.032f + 0.032f * static_cast<float>(i % 3), -0.024f * static_cast<float>(i / 3), 0};
    GameObject& l = child(s, row, lamps[i].name, at);
    draw(l, lamp, {unlit(lamps[i].name, lamps[i].colour)}, false);
    label(child(s, l, "Legend", {0, 0, -0.003f}), lamps[i].legend, 0.011f, {0.05f, 0.05f, 0.05f, 1});
    l.SetActive(false);
  }

  // the driver's eyes: over the seat, in front of the headrest
  child(s, a.root, "DriverView", seat + Vec3(0, 0.76f, -0.12f));
}

// Tyre smoke between the rear wheels, ready but not puffing; the under-glow, a projector looking
// down from under the floor, off until a kit switches it on.
void smokeAndGlow(Assembly& a) {
  const content::CarInfo& car = a.car;
  CarParts& p = a.p;
  p.smoke = &child(a.scene, a.root, "Smoke", {0, 0.15f, -car.wheelbase * 0.5f - 0.2f});
  auto* smoke = p.smoke->AddComponent<ParticleSystemComponent>();
  smoke->system.settings = render::particles::smoke();
  smoke->system.settings.startColor = {0.85f, 0.85f, 0.87f, 0.7f};
  smoke->playOnAwake = false;

  p.underLight = &child(a.scene, a.root, "UnderLight", {0, 0.3f, 0}, glm::angleAxis(glm::radians(90.0f), Vec3(1, 0, 0)));
  auto* glow = p.underLight->AddComponent<ProjectorComponent>();
  Resources& res = a.scene.engine().resources();
  glow->projector.material = std::make_shared<render::Material>(car.carName + "_UnderLight", render::ShaderKind::Unlit);
  glow->projector.material->setTexture("_ShadowTex", res.getOrMake<render::Texture>("Car/UnderGlow", [] { return render::texgen::glow(64, glm::vec4(1)); }));
  glow->projector.material->setMainColor({0.85f, 0.25f, 1.0f, 1.0f});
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
  a.p.contentPos = &child(a.scene, a.root, "ContentPos", cp->second.position);
  a.p.mount["ContentPos"] = a.p.contentPos;
}

}  // namespace

std::shared_ptr<render::Mesh> wheelMesh(Resources& resources, const content::CarInfo& car) {
  return meshesFor(resources, car)->wheel;
}

std::span<const char* const> requiredPartNames() { return kRequired; }
const std::vector<std::string>& mountNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out(kOwnMarkers.begin(), kOwnMarkers.end());
    // a slot with a choice per marker makes its further markers itself, beside its first
    for (const content::CatalogueSlot& slot : content::builtinCatalogue().slots)
      for (std::size_t i = 0; i < (slot.multi ? 1 : slot.mounts.size()); ++i)
        if (std::find(out.begin(), out.end(), slot.mounts[i]) == out.end()) out.push_back(slot.mounts[i]);
    return out;
  }();
  return names;
}

GameObject& buildCar(Scene& scene, GameObject* parent, const content::CarInfo& car) {
  SceneBuild building(scene);  // components wake once the whole car is wired
  Resources& res = scene.engine().resources();
  const auto meshes = meshesFor(res, car);

  GameObject& root = scene.create(car.templateName, parent);
  root.tag = scene.buildIndex() == 2 ? "Player" : "Car";
  auto* model = root.AddComponent<CarModel>();
  CarVisuals& v = model->visuals;
  v.carName = car.carName;
  v.hullCentre = meshes->geometry.hullCentre;
  v.textures = carTextures(res);
  v.materials = makeCarMaterials(car, v.textures);

  Assembly a{scene, root, car, *meshes, meshes->geometry, v.materials, v.parts};
  bodyAndGlass(a);
  lamps(a);
  GameObject& mounts = child(scene, root, "Mounts");
  v.parts.mounts = &mounts;
  wheels(a);
  interiorAndTrunk(a);
  gauges(a);
  smokeAndGlow(a);
  mountMarkers(a, mounts);
  model->syncFields();
  return root;
}

void registerCarTemplates(Resources& resources, std::span<const content::CarInfo> cars) {
  for (const content::CarInfo& car : cars) {
    if (car.templateName.empty()) continue;  // the roster's placeholder
    resources.registerTemplate(car.templateName, [car](Scene& s, GameObject* parent) -> GameObject& { return buildCar(s, parent, car); });
  }
}

void registerCarTemplates(Resources& resources, const content::CarTable& table) { registerCarTemplates(resources, table.realCars()); }

}  // namespace kb::cars

#include "scenes/CityTraffic.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <random>

#include "content/Cars.h"
#include "core/StoredKeys.h"
#include "platform/ai/Traffic.h"
#include "platform/graphics/Components.h"
#include "platform/physics/Shape.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/simulation/Colliders.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "models/cars/CarGeometry.h"
#include "models/cars/CarModel.h"
#include "models/city/CityLayout.h"
#include "tuning/DashboardInputs.h"
#include "world/events/NearMiss.h"
#include "world/events/PoliceHit.h"

namespace kb::build {
namespace {

// Paints seen on the street: mostly white, silver, grey and black, some colour.
constexpr std::array<glm::vec3, 12> kPaints{{{0.92f, 0.92f, 0.90f},
                                             {0.93f, 0.93f, 0.93f},
                                             {0.62f, 0.64f, 0.66f},
                                             {0.40f, 0.41f, 0.43f},
                                             {0.08f, 0.08f, 0.09f},
                                             {0.10f, 0.12f, 0.20f},
                                             {0.55f, 0.08f, 0.07f},
                                             {0.72f, 0.66f, 0.52f},
                                             {0.16f, 0.30f, 0.55f},
                                             {0.20f, 0.35f, 0.22f},
                                             {0.85f, 0.70f, 0.20f},
                                             {0.45f, 0.30f, 0.22f}}};

// The submesh `sub` of `m` on its own (only the vertices it uses).
render::MeshData submeshOf(const render::MeshData& m, int sub) {
  render::MeshData out;
  const size_t start = m.submeshes.empty() ? 0 : m.submeshes[static_cast<size_t>(sub)].indexStart;
  const size_t count = m.submeshes.empty() ? m.indices.size() : m.submeshes[static_cast<size_t>(sub)].indexCount;
  std::vector<uint32_t> remap(m.positions.size(), UINT32_MAX);
  for (size_t k = start; k < start + count; ++k) {
    const uint32_t i = m.indices[k];
    if (remap[i] == UINT32_MAX) {
      remap[i] = static_cast<uint32_t>(out.positions.size());
      out.positions.push_back(m.positions[i]);
      if (!m.normals.empty()) out.normals.push_back(m.normals[i]);
      if (!m.uvs.empty()) out.uvs.push_back(m.uvs[i]);
    }
    out.indices.push_back(remap[i]);
  }
  return out;
}

// A parked car's pieces by what they are drawn with.
struct ParkedModel {
  render::MeshData paint, trim, glass, tyre, rim, lamps;
  std::vector<Vec3> wheels;
  Vec3 size{0.0f};
};

ParkedModel parkedModel(const content::CarInfo& car) {
  const cars::CarGeometry g = cars::makeCarGeometry(car);
  ParkedModel m;
  m.paint = submeshOf(g.body, cars::body_sub::Paint);
  m.trim = submeshOf(g.body, cars::body_sub::Trim);
  m.glass = g.glassOut;
  m.tyre = submeshOf(g.wheel, cars::wheel_sub::Tyre);
  m.rim = submeshOf(g.wheel, cars::wheel_sub::Rim);
  m.lamps = g.frontLenses;
  m.lamps.append(g.backLenses, glm::mat4(1.0f), false);
  m.wheels = g.wheelCentres;
  m.size = car.figures.dimensions;
  return m;
}

}  // namespace

// Cars parked along the kerbs, on the pavement's edge clear of trees, posts and walls:
// no physics vehicle, one static box each, drawn and held merged per district of the city (one
// renderer of six shared materials and one static body a district) from the roster's own models
// in street paints.
int parkedCars(Scene& s, const city::CityLayout& layout, const ai::RoadGraph& graph, uint32_t seed) {
  const content::CarTable& table = content::builtinCars();
  std::vector<ParkedModel> models;
  for (const content::CarInfo& c : table.realCars())
    if (c.figures.dimensions.z <= 5.0f && !c.siren && models.size() < 6) models.push_back(parkedModel(c));
  if (models.empty()) return 0;
  std::vector<const city::ColliderDesc*> pavements = layout.withTag("Pavement"), walls = layout.withTag("Wall");
  auto inside = [](const city::ColliderDesc& d, const Vec3& p, float grow) {
    if (d.shape.type != physics::ShapeType::Box) return false;
    const Vec3 local = glm::inverse(d.rotation) * (p - d.position);
    const Vec3 h = d.shape.halfExtents + Vec3(grow);
    return std::abs(local.x) <= h.x && std::abs(local.z) <= h.z;
  };
  std::vector<Vec3> avoid;  // the named spots (gas stations, missions, the spawn) keep their kerbs clear
  for (const auto& [name, o] : layout.points)
    if (o) avoid.push_back(o->transform.position());

  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> dice(0.0f, 1.0f);
  constexpr float kSlot = 7.0f;
  constexpr int kMost = 140;
  struct Spot {
    Vec3 at;
    float yaw;
    size_t model;
  };
  std::vector<Spot> spots;
  const auto& plan = graph.plan();
  for (size_t si = 0; si < plan.streets.size(); ++si) {
    const auto [i, j] = plan.streets[si];
    const Vec3 a = plan.junctions[static_cast<size_t>(i)], b = plan.junctions[static_cast<size_t>(j)];
    Vec3 d = b - a;
    d.y = 0.0f;
    const float len = glm::length(d);
    if (len < 1.0f) continue;
    d /= len;
    const float half = graph.streetWidth(static_cast<int>(si)) * 0.5f;
    for (float side : {1.0f, -1.0f}) {
      const Vec3 dir = d * side, right = ai::rightOf(dir);
      const Vec3 from = side > 0.0f ? a : b;
      const float lo = graph.junctionRadius(side > 0.0f ? i : j) + 9.0f, hi = len - graph.junctionRadius(side > 0.0f ? j : i) - 9.0f;
      for (float u = lo; u + kSlot <= hi; u += kSlot) {
        if (dice(rng) > 0.4f) continue;
        const size_t mi = std::uniform_int_distribution<size_t>(0, models.size() - 1)(rng);
        const Vec3 size = models[mi].size;
        const Vec3 at = from + dir * (u + kSlot * 0.5f) + right * (half + size.x * 0.5f + 0.3f);
        bool ok = true;
        for (const Vec3& p : avoid)
          if (glm::length(Vec3(p.x - at.x, 0, p.z - at.z)) < 16.0f) ok = false;
        // on the pavement from end to end, nothing solid in the way
        for (float fz : {-0.5f, 0.0f, 0.5f})
          for (float fx : {-0.5f, 0.5f}) {
            if (!ok) break;
            const Vec3 q = at + dir * (fz * size.z) + right * (fx * size.x);
            bool paved = false;
            for (const city::ColliderDesc* pv : pavements) paved = paved || inside(*pv, q, 0.0f);
            if (!paved) ok = false;
            for (const city::ColliderDesc* w : walls)
              if (glm::length(Vec3(w->position.x - q.x, 0, w->position.z - q.z)) < 40.0f && inside(*w, q, 0.5f)) ok = false;
          }
        if (ok) spots.push_back({at, glm::degrees(std::atan2(dir.x, dir.z)), mi});
      }
    }
  }
  if (spots.empty()) return 0;
  // a bounded number over the whole city, not the first streets filled
  std::shuffle(spots.begin(), spots.end(), rng);
  if (spots.size() > kMost) spots.resize(kMost);

  // merged per district of 220 m, six submeshes (paint, trim, glass, tyres, rims, lamps)
  GameObject& root = s.create("ParkedCars");
  root.tag = "Wall";
  std::map<int, std::vector<render::MeshPart>> districts;
  std::map<int, std::vector<physics::ShapeChild>> boxes;  // one static body a district: small bounds for the wheels' rays
  const float kerb = 0.15f;
  for (const Spot& sp : spots) {
    const ParkedModel& m = models[sp.model];
    const glm::mat4 where = glm::rotate(glm::translate(glm::mat4(1.0f), Vec3(sp.at.x, kerb, sp.at.z)), glm::radians(sp.yaw), Vec3(0, 1, 0));
    const int key = static_cast<int>(std::floor(sp.at.x / 220.0f) + 64) * 1000 + static_cast<int>(std::floor(sp.at.z / 220.0f) + 64);
    auto& parts = districts[key];
    const glm::vec4 paint(kPaints[std::uniform_int_distribution<size_t>(0, kPaints.size() - 1)(rng)], 1.0f);
    parts.push_back({&m.paint, where, 0, paint});
    parts.push_back({&m.trim, where, 1, glm::vec4(1.0f)});
    parts.push_back({&m.glass, where, 2, glm::vec4(1.0f)});
    for (const Vec3& w : m.wheels) {
      const glm::mat4 wheel = glm::translate(where, w);
      parts.push_back({&m.tyre, wheel, 3, glm::vec4(1.0f)});
      parts.push_back({&m.rim, wheel, 4, glm::vec4(1.0f)});
    }
    parts.push_back({&m.lamps, where, 5, glm::vec4(1.0f)});
    physics::ShapeChild box;
    box.shape = physics::Shape::box(m.size * 0.5f);
    box.position = Vec3(sp.at.x, kerb + m.size.y * 0.5f, sp.at.z);
    box.rotation = glm::angleAxis(glm::radians(sp.yaw), Vec3(0, 1, 0));
    boxes[key].push_back(box);
  }
  const std::vector<MaterialPtr> materials{
      render::litMaterial("ParkedPaint", glm::vec3(1.0f), 0.55f, 0.35f), render::litMaterial("ParkedTrim", glm::vec3(0.06f), 0.3f, 0.1f),
      render::litMaterial("ParkedGlass", glm::vec3(0.10f, 0.13f, 0.16f), 0.85f, 0.6f), render::litMaterial("ParkedTyre", glm::vec3(0.05f), 0.1f, 0.05f),
      render::litMaterial("ParkedRim", glm::vec3(0.7f), 0.6f, 0.5f), render::litMaterial("ParkedLamp", glm::vec3(0.85f, 0.80f, 0.70f), 0.8f, 0.5f)};
  for (auto& [key, parts] : districts) {
    GameObject& o = s.create("Parked " + std::to_string(key), &root);
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<render::Mesh>(render::combine(parts), o.name);
    r->sharedMaterials = materials;
    o.tag = "Wall";
    o.AddComponent<ShapeCollider>()->parts = std::move(boxes[key]);
  }
  return static_cast<int>(spots.size());
}

// One of the roster's cars at the holder, driven by the computer: never the player's vehicle.
GameObject* computerCar(Scene& s, GameObject& holder, const content::CarInfo& car, const std::string& tag) {
  // Declared outside the block because the car is returned only after the SceneBuild scope has
  // closed; the flags and switches below must therefore be set inside it, before the car wakes.
  GameObject* o = nullptr;
  {
    SceneBuild building(s);  // wakes once it is no player's car
    o = s.engine().resources().instantiate(s, car.templateName, &holder);
    // A failed instantiation gives null, which both factories pass on before they touch the car.
    if (!o) return nullptr;
    o->tag = tag;
    if (auto* vc = o->GetComponent<VehicleController>()) {
      vc->registerAsPlayer = false;
      vc->externalController = true;
    }
    // the instruments read the player's car and nobody sits in this one: the plain cabin, no gauges
    if (auto* g = o->GetComponent<DashboardGauges>()) {
      if (g->Interior) g->Interior->SetActive(false);
      if (g->InteriorLow) g->InteriorLow->SetActive(true);
      g->setEnabled(false);
    }
    if (auto* d = o->GetComponent<DashboardInputs>()) d->setEnabled(false);
    if (auto* n = o->GetComponent<TurboNeddle>()) n->setEnabled(false);
  }
  return o;
}

ai::TrafficManager* cityTraffic(Scene& s, const city::CityLayout& layout) {
  ai::StreetPlan plan;
  plan.junctions = layout.junctions;
  plan.streets = layout.streets;
  plan.roadWidth = layout.roadWidth;
  if (plan.junctions.empty() || plan.roadWidth <= 0.0f) return nullptr;
  auto graph = std::make_shared<const ai::RoadGraph>(plan);
  parkedCars(s, layout, *graph, 77);

  GameObject& holder = s.create("TrafficHolder");
  auto* traffic = holder.AddComponent<ai::TrafficManager>();
  traffic->graph = graph;
  traffic->carCount = keys::readInt(keys::Store::Secure, keys::TrafficCars);
  // headlights on by night and in the rainy afternoon
  const int timeOfDay = SecurePrefs::GetInt(keys::TimeOfDay);
  traffic->setLightsOn(timeOfDay == 1 || timeOfDay == 3);

  // the everyday cars of the roster (a long van cannot turn round the kerb corners)
  const content::CarTable& table = content::builtinCars();
  std::vector<const content::CarInfo*> street;
  const content::CarInfo* police = nullptr;
  for (const content::CarInfo& c : table.realCars()) {
    if (c.figures.dimensions.z <= 5.0f) street.push_back(&c);
    if (!police && c.siren && c.figures.dimensions.z <= 5.0f) police = &c;
  }
  if (street.empty()) return traffic;
  traffic->makeCar = [street](Scene& sc, GameObject& h, std::mt19937& rng) -> GameObject* {
    const content::CarInfo& car = *street[std::uniform_int_distribution<size_t>(0, street.size() - 1)(rng)];
    GameObject* o = computerCar(sc, h, car, "TrafficCar");
    if (!o) return nullptr;
    addNearMissZones(*o, car.figures.dimensions);
    if (auto* model = o->GetComponent<cars::CarModel>())
      if (model->visuals.materials.BodyMat)
        model->visuals.materials.BodyMat->setMainColor(glm::vec4(kPaints[std::uniform_int_distribution<size_t>(0, kPaints.size() - 1)(rng)], 1));
    return o;
  };
  if (police) {
    Ref<ai::TrafficManager> force(traffic);
    traffic->makePolice = [police, force](Scene& sc, GameObject& h) -> GameObject* {
      GameObject* o = computerCar(sc, h, *police, "Police");
      if (!o) return nullptr;
      // its driver hears when the player runs into it and when the player is caught
      addPoliceHit(*o, police->figures.dimensions)->onTouch = [force, car = Ref<GameObject>(o)](bool arrest) {
        if (force && car) force->policeForce().touched(*car, arrest);
      };
      return o;
    };
    traffic->policeForce().patrol = true;  // a police car on the streets outside the missions too
  }
  return traffic;
}

}  // namespace kb::build

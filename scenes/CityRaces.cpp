#include "scenes/CityRaces.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "content/Cars.h"
#include "content/Races.h"
#include "customization/catalogue/RandomParts.h"
#include "drive/Loadplayer.h"
#include "missions/StreetRace.h"
#include "platform/ai/RacingAi.h"
#include "platform/ai/Traffic.h"
#include "platform/graphics/Components.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/VehicleController.h"
#include "platform/ui/MiniMap.h"
#include "scenes/CityTraffic.h"
#include "scenes/Texts.h"
#include "models/cars/CarModel.h"
#include "models/city/CityLayout.h"
#include "scenes/cityhud/Race.h"

namespace kb::build {
namespace {

constexpr float kGround = 0.07f;  // just above the road surface

// Bright paints for the opponents.
constexpr glm::vec3 kRacePaints[] = {{0.85f, 0.10f, 0.08f}, {0.05f, 0.30f, 0.80f}, {0.95f, 0.75f, 0.05f}, {0.10f, 0.60f, 0.25f},
                                     {0.95f, 0.45f, 0.05f}, {0.55f, 0.10f, 0.60f}, {0.92f, 0.92f, 0.92f}, {0.08f, 0.08f, 0.09f}};

struct Along {
  Vec3 at{0.0f}, dir{0, 0, 1};
};

// The point `dist` metres along the route, and the way it runs there.
Along along(const std::vector<Vec3>& route, float dist) {
  // Walks the route, taking each segment's length off dist until the rest fits. With segments of
  // 10 m and 20 m, dist 15 leaves 5 on the second, a quarter of the way along it. Past the end it
  // stops at the last point; a negative dist runs straight back from the first point, which long
  // street grids rely on.
  for (size_t i = 0; i + 1 < route.size(); ++i) {
    const Vec3 d = route[i + 1] - route[i];
    const float len = glm::length(d);
    // The 1e-4 floor keeps a repeated point from dividing by zero.
    if (dist <= len || i + 2 == route.size()) return {route[i] + d * (std::min(dist, len) / std::max(1e-4f, len)), d / std::max(1e-4f, len)};
    dist -= len;
  }
  // Reached only when the route has a single point; an empty route is not allowed here.
  return {route.back(), Vec3(0, 0, 1)};
}

// Facing +z this gives -x, so a positive lane offset is to the left of the route and a negative
// one to the right.
Vec3 leftOf(const Vec3& d) { return Vec3(-d.z, 0.0f, d.x); }
// Yaw only: turns +z onto d and ignores any slope. For d = (1, 0, 0) the angle is 90 degrees.
Quat facing(const Vec3& d) { return glm::angleAxis(std::atan2(d.x, d.z), Vec3(0, 1, 0)); }

// Materials are asked for by name, so a name must go with one colour everywhere: "RaceHalf" is
// used by both the halfway line and the start flags, with the same orange.
MaterialPtr glow(Resources& res, const std::string& name, glm::vec3 colour) {
  return res.getOrMake<render::Material>(name, [&] {
    auto m = render::litMaterial(name, colour, 0.3f, 0.2f);
    m->enableKeyword("_EMISSION");
    m->setColor("_EmissionColor", glm::vec4(colour * 0.6f, 1));
    return m;
  });
}

void mesh(GameObject& o, render::MeshData data, const std::string& name, MaterialPtr mat) {
  auto* r = o.AddComponent<MeshRenderer>();
  r->mesh = std::make_shared<render::Mesh>(std::move(data), name);
  r->sharedMaterials = {std::move(mat)};
  r->castShadows = false;
}

// A line across the road: a trigger the width of the road, a painted strip and two posts with a
// banner over the road.
GameObject& line(Scene& s, GameObject& parent, const std::string& name, const Along& a, float roadWidth, bool finish) {
  Resources& res = s.engine().resources();
  GameObject& o = s.create(name, &parent);
  o.transform.setPosition(Vec3(a.at.x, 0.0f, a.at.z));
  o.transform.setRotation(facing(a.dir));
  auto* box = o.AddComponent<BoxCollider>();
  box->isTrigger = true;
  // With a height of 3 m the centre at 1.5 m puts the trigger's foot on the ground. Local z runs
  // along the route, so the box is 2 m deep in the driving direction.
  box->center = {0, 1.5f, 0};
  box->size = {roadWidth, 3.0f, 2.0f};
  const glm::vec3 colour = finish ? glm::vec3(0.95f, 0.95f, 0.95f) : glm::vec3(1.0f, 0.62f, 0.10f);
  GameObject& strip = s.create("Strip", &o);
  strip.transform.localPosition = {0, kGround, 0};
  mesh(strip, render::plane(roadWidth, 1.2f), "RaceStrip", glow(res, finish ? "RaceFinish" : "RaceHalf", colour));
  for (float side : {-1.0f, 1.0f}) {
    GameObject& post = s.create("Post", &o);
    // The posts stand 1.2 m outside the road edge, and the banner is 2.4 m wider than the road so
    // that it ends at their centres: on a 10 m road, 6.2 m to each side and 12.4 m across.
    post.transform.localPosition = {side * (roadWidth * 0.5f + 1.2f), 2.5f, 0};
    mesh(post, render::cylinder(0.18f, 5.0f, 8), "RacePost", glow(res, "RacePost", glm::vec3(0.2f, 0.2f, 0.22f)));
  }
  GameObject& banner = s.create("Banner", &o);
  banner.transform.localPosition = {0, 5.0f, 0};
  mesh(banner, render::roundedBox({roadWidth + 2.4f, 0.8f, 0.15f}, 0.05f), "RaceBanner", glow(res, finish ? "RaceFinish" : "RaceHalf", colour));
  return o;
}


std::vector<Vec3> groundRoute(const content::RaceInfo& race) {
  std::vector<Vec3> route = race.route;
  for (Vec3& p : route) p.y = 0.0f;
  return route;
}

// the car's centre keeps its half width and a margin from the kerb
float courseHalfWidth(float roadWidth) { return std::max(1.0f, roadWidth * 0.5f - 1.65f); }

// The cars of `cars` in the class of the player's car: power to weight within 15 % of its own as
// it is tuned now (the nearest one when none is that close); in a drag race, where the engine alone
// decides, within 5 %. Every car when there is no player's car.
std::vector<const content::CarInfo*> classOf(const std::vector<const content::CarInfo*>& cars, VehicleController* player, bool drag) {
  if (!player || cars.empty()) return cars;
  const float own = ai::powerToWeight(player->model() ? player->model()->figures() : player->figures());
  const float band = drag ? 0.05f : 0.15f;
  std::vector<const content::CarInfo*> out;
  const content::CarInfo* nearest = nullptr;
  float nearestGap = 1e9f;
  for (const content::CarInfo* c : cars) {
    const float gap = std::abs(ai::powerToWeight(c->figures) / std::max(1.0f, own) - 1.0f);
    if (gap <= band) out.push_back(c);
    if (gap < nearestGap) {
      nearestGap = gap;
      nearest = c;
    }
  }
  if (out.empty()) out.push_back(nearest);
  return out;
}

}  // namespace

GameObject& buildRace(Scene& s, GameObject* parent, const content::RaceInfo& race, float roadWidth, uint32_t seed) {
  std::mt19937 rng(seed);
  SceneBuild building(s);  // everything wakes once it is all in place
  GameObject& root = s.create(race.name, parent);
  const std::vector<Vec3> route = groundRoute(race);
  auto* stats = root.AddComponent<ai::RaceStatistics>();
  stats->waypoints = route;
  stats->drag = race.drag;
  stats->halfWidth = courseHalfWidth(roadWidth);
  auto* sdr = root.AddComponent<StreetDragRace>();
  sdr->_raceObj = &root;

  // [SECTION] the grid: two by two behind the start (street), or side by side in lanes (drag)
  const size_t cars = race.opponents.size() + 1;
  auto slot = [&](size_t k, float& lane) {
    if (race.drag) {
      static constexpr float kLanes[] = {-4.1f, -1.4f, 1.4f, 4.1f};
      lane = kLanes[std::min<size_t>(k, 3)];
      return along(route, 10.0f);
    }
    // staggered: each car a few metres behind the one beside it, so that one always leads
    lane = (k % 2 == 0) ? 2.3f : -2.3f;
    return along(route, 30.0f - 5.5f * static_cast<float>(k));
  };
  std::vector<size_t> order(cars);
  for (size_t i = 0; i < cars; ++i) order[i] = i;
  // the player starts at the back (street) or in the kerb-side lane (drag)
  const size_t playerSlot = race.drag ? 0 : cars - 1;
  float lane = 0.0f;
  const Along ps = slot(playerSlot, lane);
  GameObject& spot = s.create("PlayerPosition", &root);
  spot.transform.setPosition(ps.at + leftOf(ps.dir) * lane + Vec3(0, 0.1f, 0));
  spot.transform.setRotation(facing(ps.dir));
  sdr->_playerPosition = &spot;

  // [SECTION] the opponents: equal skills are spread by their form on the day
  const content::CarTable& table = content::builtinCars();
  std::vector<const content::CarInfo*> street;
  for (const content::CarInfo& c : table.realCars())
    if (c.figures.dimensions.z <= 5.0f) street.push_back(&c);
  std::vector<float> pace(race.opponents.size(), 1.0f);
  for (size_t i = 0; i < race.opponents.size(); ++i) {
    std::vector<size_t> same;
    for (size_t j = 0; j < race.opponents.size(); ++j)
      if (std::abs(race.opponents[j].skill - race.opponents[i].skill) < 1e-3f) same.push_back(j);
    if (same.size() < 2 || same.front() != i) continue;
    std::shuffle(same.begin(), same.end(), rng);
    for (size_t r = 0; r < same.size(); ++r)
      pace[same[r]] = 1.0f - 0.016f * static_cast<float>(r) - std::uniform_real_distribution<float>(0.0f, 0.004f)(rng);
  }
  // the grid in order of pace: the quickest at the front, nobody held up from the start (between
  // drivers of one car a pass takes more straight than these streets have)
  std::vector<size_t> grid(race.opponents.size());
  for (size_t i = 0; i < grid.size(); ++i) grid[i] = i;
  std::stable_sort(grid.begin(), grid.end(), [&](size_t x, size_t y) {
    return race.opponents[x].skill * pace[x] > race.opponents[y].skill * pace[y];
  });
  // one model for the whole field (a fair race between its drivers), each in its own paint, from
  // the player's class so that the driving decides
  const std::vector<const content::CarInfo*> field = classOf(street, activePlayerVehicle(s.engine()), race.drag);
  const content::CarInfo* raceCar = field.empty() ? nullptr : field[std::uniform_int_distribution<size_t>(0, field.size() - 1)(rng)];
  size_t k = 0;
  for (size_t g = 0; g < grid.size(); ++g, ++k) {
    const size_t i = grid[g];
    if (k == playerSlot) ++k;
    const content::RaceOpponentInfo& info = race.opponents[i];
    const content::CarInfo* car = info.car > 0 ? table.atRoster(info.car) : nullptr;
    if (!car) car = raceCar;
    if (!car) continue;
    GameObject* o = computerCar(s, root, *car, "AiPlayer");
    if (!o) continue;
    const Along a = slot(k, lane);
    auto* vc = o->GetComponent<VehicleController>();
    const Vec3 at = a.at + leftOf(a.dir) * lane + Vec3(0, 0.1f, 0);
    o->transform.setPosition(at);
    o->transform.setRotation(facing(a.dir));
    if (vc) vc->setScriptInputs(0.0f, 0.0f, 0.0f, 1.0f);  // held on the grid
    // random parts and a bright paint (RandomParts paints the body from these colours as RandomColors would)
    Random dice(rng());
    std::vector<Color> paints;
    for (const glm::vec3& c : kRacePaints) paints.push_back(Color{c.r, c.g, c.b, 1.0f});
    if (!fitRandomParts(*o, dice, paints))
      if (auto* model = o->GetComponent<cars::CarModel>())
        if (model->visuals.materials.BodyMat)
          model->visuals.materials.BodyMat->setMainColor(
              glm::vec4(kRacePaints[std::uniform_int_distribution<size_t>(0, std::size(kRacePaints) - 1)(rng)], 1));
    auto* ai = o->AddComponent<ai::RacingAiInput>();
    ai->race = stats;
    ai->skill = info.skill;
    ai->pace = pace[i];
    ai->reaction = std::clamp(0.15f + 0.04f * (1.0f - info.skill) + std::uniform_real_distribution<float>(0.0f, 0.01f)(rng), 0.15f, 0.20f);
    ai->lane = race.drag ? lane : 0.0f;
    const auto& measured = content::builtinRaces().carLimits;
    if (auto it = measured.find(car->templateName); it != measured.end()) {
      ai->gripLimit = it->second.grip;
      ai->brakeLimit = it->second.brake;
    }
    ai->setEnabled(false);
    sdr->_playerAi.push_back(o);
  }

  // [SECTION] the halfway line and the finish line (hidden until the halfway line shows it)
  const float finishAt = race.length() - race.runOut;
  GameObject& halfObj = line(s, root, "HalfLine", along(route, finishAt * 0.5f), roadWidth, false);
  GameObject& endObj = line(s, root, "EndLine", along(route, finishAt), roadWidth, true);
  auto* endLine = endObj.AddComponent<EndLine>();
  endLine->streetDragRace = sdr;
  auto* halfLine = halfObj.AddComponent<EndLine>();
  halfLine->streetDragRace = sdr;
  halfLine->half = true;
  halfLine->_endLine = &endObj;
  halfLine->_endLineSc = endLine;
  endObj.SetActive(false);
  return root;
}

void raceTemplates(Scene& s, float roadWidth) {
  Resources& res = s.engine().resources();
  for (const content::RaceInfo& race : content::builtinRaces().races) {
    // the racing lines are made on a worker while the city loads, long before a race starts
    ai::RaceStatistics::prepareLine(groundRoute(race), courseHalfWidth(roadWidth), race.drag);
    if (res.hasTemplate(race.name)) continue;
    res.registerTemplate(race.name, [race, roadWidth](Scene& sc, GameObject* parent) -> GameObject& {
      const auto seed = static_cast<uint32_t>(sc.engine().random().Range(1, 1 << 30));
      return buildRace(sc, parent, race, roadWidth, seed);
    });
  }
}

StreetRaceManager* cityRaces(Scene& s, const city::CityLayout& layout, GameObject& canvas) {
  const content::RaceTable& table = content::builtinRaces();
  if (table.races.empty() || layout.roadWidth <= 0.0f) return nullptr;
  raceTemplates(s, layout.roadWidth);

  GameObject& hostObj = s.create("StreetRaceManager");
  auto* host = hostObj.AddComponent<StreetRaceManager>();
  for (const content::RaceInfo& r : table.races) host->_races.push_back(r.name);
  host->_spawnRace = &s.create("RaceSpawn");
  host->loadplayer = s.findObjectOfType<Loadplayer>(true);
  host->_playerController = s.find("DrivingControls");
  host->_winTxt = tx("race.Win");
  host->_loseTxt = tx("race.Lose");

  // the start point: a glowing pad in the lane with its trigger and its minimap marker
  Resources& res = s.engine().resources();
  GameObject& start = s.create("StartRacePos");
  start.transform.setPosition({table.startPoint.x, 0.0f, table.startPoint.z});
  auto* box = start.AddComponent<BoxCollider>();
  box->isTrigger = true;
  box->center = {0, 1.5f, 0};
  box->size = {8.0f, 3.0f, 10.0f};
  GameObject& pad = s.create("Pad", &start);
  pad.transform.localPosition = {0, kGround, 0};
  mesh(pad, render::cylinder(3.6f, 0.03f, 24), "RacePad", glow(res, "RacePad", glm::vec3(0.15f, 0.45f, 1.0f)));
  for (float side : {-1.0f, 1.0f}) {
    GameObject& flag = s.create("Flag", &start);
    flag.transform.localPosition = {side * 4.5f, 1.6f, 0};
    mesh(flag, render::roundedBox({0.25f, 3.2f, 0.25f}, 0.05f), "RaceFlag", glow(res, "RaceHalf", glm::vec3(1.0f, 0.62f, 0.10f)));
  }
  auto* marker = start.AddComponent<ui::MiniMapMarker>();
  marker->color = Color{0.25f, 0.55f, 1.0f, 1.0f};
  host->_startRacePos = &start;

  cityhud::racePanels(s, canvas, *host);
  start.AddComponent<StartDrag>()->_startPnl = host->_racePnlStart;

  // traffic keeps off the course of every race in the city (from its grid to its removal) and out
  // of its opponents' way
  if (GameObject* holder = s.find("TrafficHolder"))
    if (auto* traffic = holder->GetComponent<ai::TrafficManager>()) {
      Scene* scene = &s;
      traffic->keepOff = [scene](const Vec3& p) {
        for (const ai::RaceStatistics* race : scene->findObjectsOfType<ai::RaceStatistics>()) {
          const std::vector<Vec3>& c = race->waypoints;
          for (size_t i = 0; i + 1 < c.size(); ++i) {
            const Vec3 a(c[i].x, 0, c[i].z), d = Vec3(c[i + 1].x, 0, c[i + 1].z) - a;
            const float t = std::clamp(glm::dot(Vec3(p.x, 0, p.z) - a, d) / std::max(1e-4f, glm::dot(d, d)), 0.0f, 1.0f);
            if (glm::length(Vec3(p.x, 0, p.z) - (a + d * t)) < 9.0f) return true;
          }
        }
        return false;
      };
      traffic->moreObstacles = [scene](std::vector<ai::Obstacle>& out) {
        for (const ai::RaceStatistics* race : scene->findObjectsOfType<ai::RaceStatistics>())
          for (const ai::RacingAiInput* racer : race->racers()) {
            auto* vc = racer->gameObject().GetComponent<VehicleController>();
            if (!vc || !vc->model()) continue;
            ai::Obstacle o;
            o.position = vc->gameObject().transform.position();
            o.velocity = vc->model()->velocity();
            o.halfLength = vc->figures().dimensions.z * 0.5f;
            o.halfWidth = vc->figures().dimensions.x * 0.5f;
            o.who = vc;
            const Vec3 f = vc->gameObject().transform.rotation() * Vec3(0, 0, 1);
            if (f.x * f.x + f.z * f.z > 1e-4f) o.forward = glm::normalize(Vec3(f.x, 0, f.z));  // rank stays -1: everyone gives way
            out.push_back(o);
          }
      };
    }
  return host;
}

}  // namespace kb::build

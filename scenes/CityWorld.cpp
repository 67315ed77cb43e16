// The city's world activities, placed on what the city builder made: the drift manager and its
// labels, a GasStation on each station's volume with a refuelling zone over its pumps, the coin
// bags and diamonds on the reward spots, the sea's return to the promenade, and the time of day
// with the skies, lights, glowing windows and the rain that follows the camera.
#include <map>
#include <string>

#include "platform/graphics/Components.h"
#include "platform/render/MeshBuilders.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TextureGen.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/VehicleController.h"
#include "platform/ui/MiniMap.h"
#include "scenes/CityWorld.h"
#include "scenes/cityhud/DriftScore.h"
#include "scenes/cityhud/GasPanel.h"
#include "world/DayNight.h"
#include "world/DriftManager.h"
#include "world/GasStation.h"
#include "world/Pickups.h"

namespace kb::build {
namespace {

GameObject* spot(const city::CityLayout& layout, const std::string& name) {
  auto it = layout.points.find(name);
  return it == layout.points.end() ? nullptr : it->second;
}

// [SECTION] pickups: a gold coin bag and a blue diamond, spinning, lit from within
void pickupTemplates(Resources& res) {
  auto make = [&res](const char* name, bool gem) {
    if (res.hasTemplate(name)) return;
    res.registerTemplate(name, [gem](Scene& s, GameObject* parent) -> GameObject& {
      GameObject& o = s.create(gem ? "Diamond" : "Money", parent);
      o.transform.localPosition = {0, 0.6f, 0};
      auto* r = o.AddComponent<MeshRenderer>();
      auto mat = render::litMaterial(gem ? "PickupDiamond" : "PickupCoins", gem ? glm::vec3(0.35f, 0.80f, 1.0f) : glm::vec3(1.0f, 0.78f, 0.18f), 0.8f, 0.8f);
      mat->enableKeyword("_EMISSION");
      mat->setColor("_EmissionColor", gem ? glm::vec4(0.15f, 0.45f, 0.70f, 1) : glm::vec4(0.55f, 0.40f, 0.05f, 1));
      r->sharedMaterials = {mat};
      r->castShadows = false;
      r->mesh = std::make_shared<render::Mesh>(gem ? render::sphere(0.45f, 2, 4) : render::roundedBox({0.7f, 0.8f, 0.7f}, 0.2f), gem ? "Diamond" : "Money");
      auto* box = o.AddComponent<BoxCollider>();
      box->isTrigger = true;
      box->size = {1.6f, 1.6f, 1.6f};
      o.AddComponent<GetReward>()->Gem = gem;
      auto* marker = o.AddComponent<ui::MiniMapMarker>();
      marker->color = gem ? Color{0.35f, 0.85f, 1.0f, 1.0f} : Color{1.0f, 0.80f, 0.20f, 1.0f};
      marker->keepOnRim = false;  // only the ones nearby, the map is for the road ahead
      return o;
    });
  };
  make("Money", false);
  make("Diamond", true);
}

void pickups(Scene& s, const city::CityLayout& layout) {
  pickupTemplates(s.engine().resources());
  auto* spawner = s.create("SpawnReward").AddComponent<SpawnReward>();
  for (int i = 1; i <= 10; ++i) {
    if (GameObject* a = spot(layout, "RewardSpot" + std::to_string(i))) spawner->SpawnPoints.push_back(a);
    if (GameObject* b = spot(layout, "RewardSpotB" + std::to_string(i))) spawner->SpawnPoints2.push_back(b);
  }
}

// [SECTION] gas stations
void stations(Scene& s, const city::CityLayout& layout, GameObject& canvas) {
  for (int n = 1; n <= 2; ++n) {
    const std::string name = "GasStation" + std::to_string(n);
    GameObject* at = spot(layout, name);
    if (!at) continue;
    auto* station = at->AddComponent<GasStation>();
    // the zone over both pump islands, switched on once the fuel is paid for
    GameObject& zoneObj = s.create("RefuelZone", at);
    zoneObj.transform.localPosition = {0, 1.5f, 0};
    auto* box = zoneObj.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = {14.0f, 3.0f, 9.0f};
    auto* zone = zoneObj.AddComponent<RefuelZone>();
    zone->refillSpeed = 6.0f;  // a full tank in about ten seconds
    station->fuelStation = zone;
    zoneObj.SetActive(false);
    cityhud::gasPanel(s, canvas, *station, std::to_string(n));
  }
}

// [SECTION] the sea
void sea(Scene& s, const city::CityLayout& layout) {
  GameObject* water = s.find("Sea");
  if (!water) return;
  water->AddComponent<Sea>()->_spawnPos = spot(layout, "SeaReturnPoint");
}

// [SECTION] time of day
MaterialPtr sky(const char* name, glm::vec4 top, glm::vec4 horizon, glm::vec4 bottom) {
  auto m = std::make_shared<render::Material>(name, render::ShaderKind::Sky);
  m->setColor(render::kSkyTop, top);
  m->setColor(render::kSkyHorizon, horizon);
  m->setColor(render::kSkyBottom, bottom);
  return m;
}

MaterialPtr lightColour(const char* name, glm::vec4 c) {
  auto m = std::make_shared<render::Material>(name, render::ShaderKind::Unlit);
  m->setMainColor(c);
  return m;
}

void timeOfDay(Scene& s, GameObject& camera) {
  GameObject& host = s.create("DayNight");
  auto* dn = host.AddComponent<DayNight>();
  if (GameObject* sun = s.find("Sun")) dn->ZoneLigth = sun->GetComponent<Light>();
  struct Look {
    glm::vec4 top, horizon, bottom, light;
  };
  const Look looks[] = {
      {{0.26f, 0.48f, 0.82f, 1}, {0.87f, 0.86f, 0.84f, 1}, {0.52f, 0.55f, 0.56f, 1}, {1.0f, 0.92f, 0.80f, 1}},  // day
      {{0.01f, 0.02f, 0.06f, 1}, {0.08f, 0.10f, 0.18f, 1}, {0.03f, 0.03f, 0.05f, 1}, {0.16f, 0.18f, 0.30f, 1}},  // night
      {{0.18f, 0.52f, 0.95f, 1}, {0.80f, 0.90f, 0.98f, 1}, {0.60f, 0.62f, 0.62f, 1}, {1.0f, 1.0f, 0.97f, 1}},    // noon
      {{0.36f, 0.38f, 0.42f, 1}, {0.62f, 0.60f, 0.58f, 1}, {0.30f, 0.30f, 0.31f, 1}, {0.60f, 0.60f, 0.64f, 1}},  // rainy afternoon
  };
  dn->DaySky = sky("DaySky", looks[0].top, looks[0].horizon, looks[0].bottom);
  dn->SkyNight = sky("SkyNight", looks[1].top, looks[1].horizon, looks[1].bottom);
  dn->SkyNoon = sky("SkyNoon", looks[2].top, looks[2].horizon, looks[2].bottom);
  dn->SkyAfterNoon = sky("SkyAfterNoon", looks[3].top, looks[3].horizon, looks[3].bottom);
  dn->DayLight = lightColour("DayLight", looks[0].light);
  dn->NightLight = lightColour("NightLight", looks[1].light);
  dn->NoonLight = lightColour("NoonLight", looks[2].light);
  dn->AfterNoonLight = lightColour("AfterNoonLight", looks[3].light);
  for (const Look& l : looks) dn->Reflects.push_back(render::CubeMap::skyGradient(32, l.top, l.horizon, l.bottom * 0.6f));

  // the city's shared materials: the road surfaces shine, the windows and lamps glow at night
  std::map<std::string, MaterialPtr> seen;
  for (MeshRenderer* r : s.findObjectsOfType<MeshRenderer>(true))
    for (const MaterialPtr& m : r->sharedMaterials)
      if (m) seen.emplace(m->name(), m);
  auto lit = render::texgen::windows(64, 1, 1, {0, 0, 0, 1}, {1.0f, 0.82f, 0.45f, 1});
  for (auto& [name, m] : seen) {
    if (name == "Road" || name == "Asphalt") dn->Asphalt.push_back(m);
    const bool facade = name.starts_with("Wall") || name == "Shopfront";
    if (facade) m->setTexture("_EmissionMap", lit);
    if (facade || name == "LampBulb") dn->Nightmats.push_back(m);
  }

  // rain falls round the camera wherever it goes
  GameObject& rain = s.create("Rain", &camera);
  rain.transform.localPosition = {0, 9.0f, 10.0f};
  rain.transform.localRotation = glm::angleAxis(glm::pi<float>(), Vec3(1, 0, 0));  // emits downwards
  auto* drops = rain.AddComponent<ParticleSystemComponent>();
  drops->system.settings = render::particles::rain();
  // heavier drops than the stock streaks, so the shower reads on a phone screen
  drops->system.settings.startSize = drops->system.settings.endSize = 0.06f;
  drops->system.settings.startColor = {0.80f, 0.86f, 0.95f, 0.65f};
  drops->system.settings.endColor = {0.80f, 0.86f, 0.95f, 0.5f};
  drops->system.settings.stretch = 0.06f;
  // a drop lives until it reaches the road, so a capped draw of the oldest drops still shows rain
  drops->system.settings.startLifetime = 0.8f;
  drops->system.settings.maxParticles = 1200;
  drops->system.settings.emissionRate = 1400.0f;
  dn->Rain = &rain;
  rain.SetActive(false);
}

}  // namespace

void cityWorld(Scene& s, const city::CityLayout& layout, GameObject& canvas, GameObject& camera) {
  cityhud::driftScore(s, canvas);
  // the player's car (the loader has made it by now) wipes its live score on the walls
  if (GameObject* car = s.findWithTag("Player"))
    if (car->GetComponent<VehicleController>()) car->AddComponent<DriftCollision>();
  stations(s, layout, canvas);
  pickups(s, layout);
  sea(s, layout);
  timeOfDay(s, camera);
}

}  // namespace kb::build

#include "scenes/CityTraffic.h"

#include <array>
#include <memory>
#include <random>

#include "content/Cars.h"
#include "core/StoredKeys.h"
#include "platform/ai/Traffic.h"
#include "platform/render/Material.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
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


}  // namespace

// One of the roster's cars at the holder, driven by the computer: never the player's vehicle.
GameObject* computerCar(Scene& s, GameObject& holder, const content::CarInfo& car, const std::string& tag) {
  GameObject* o = nullptr;
  {
    SceneBuild building(s);  // wakes once it is no player's car
    o = s.engine().resources().instantiate(s, car.templateName, &holder);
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

// Scene 2: the city. The drivable city with its colliders, the chase camera, the on-screen
// driving controls and the HUD (cityhud/) whose car loader spawns the selected car.
#include <algorithm>
#include <map>

#include "content/Cars.h"
#include "core/StoredKeys.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/DrivingControls.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "scenes/CarTemplates.h"
#include "scenes/CityCarWash.h"
#include "scenes/CityEvents.h"
#include "scenes/CityMissions.h"
#include "scenes/CityParking.h"
#include "scenes/CityRaces.h"
#include "scenes/CityTraffic.h"
#include "scenes/CityWorld.h"
#include "scenes/Common.h"
#include "scenes/Scenes.h"
#include "scenes/Texts.h"
#include "scenes/cityhud/Hud.h"
#include "models/city/CityBuilder.h"
#include "scenes/cityhud/Hydraulics.h"
#include "scenes/cityhud/Parking.h"
#include "scenes/cityhud/Radio.h"
#include "scenes/cityhud/Offers.h"
#include "scenes/cityhud/Photo.h"
#include "scenes/cityhud/RewardPanel.h"
#include "scenes/cityhud/Settings.h"

namespace kb {
namespace {

using namespace build;

// The city's collider descriptions become static bodies: one body per owner object and kind
// (solid or trigger), its parts placed in the owner's frame. Planes stand on their own.
void addColliders(const city::CityLayout& layout) {
  std::map<std::pair<GameObject*, bool>, ShapeCollider*> bodies;
  for (const city::ColliderDesc& d : layout.colliders) {
    if (!d.owner) continue;
    Transform& t = d.owner->transform;
    physics::ShapeChild part;
    part.shape = d.shape;
    part.position = t.inverseTransformPoint(d.position);
    part.rotation = glm::inverse(t.rotation()) * d.rotation;
    if (d.shape.type == physics::ShapeType::Plane) {
      auto* plane = d.owner->AddComponent<ShapeCollider>();
      part.position = Vec3(0.0f);
      part.rotation = Quat(1, 0, 0, 0);
      plane->parts.push_back(part);
      continue;
    }
    ShapeCollider*& body = bodies[{d.owner, d.trigger}];
    if (!body) {
      body = d.owner->AddComponent<ShapeCollider>();
      body->isTrigger = d.trigger;
      // the trees and lamp posts stop a car, and the chase camera looks past them
      if (d.owner->name == "Props" && !d.trigger) body->layer = physics::Layer::Slender;
    }
    body->parts.push_back(std::move(part));
  }
}

// The car the player chose in the garage, from "CarN"; the first car when none is chosen yet.
const content::CarInfo* selectedCar(const content::CarTable& table) {
  if (const content::CarInfo* c = table.atRoster(keys::readInt(keys::Store::Secure, keys::SelectedCar))) return c;
  return table.atRoster(1);
}

void drivingControls(Scene& s, GameObject& canvas) {
  GameObject& panel = s.create("DrivingControls", &canvas);
  rect(panel, stretch());
  auto* controls = panel.AddComponent<DrivingButtons>();
  const Color pad{0.10f, 0.12f, 0.18f, 0.55f};
  auto arrow = [&](const char* name, const char* sprite, Rect r) {
    ui::Button& b = button(s, panel, name, "", r, pad);
    image(s, b.gameObject(), "Icon", sprite, {{0.5f, 0.5f}, {0, 0}, {r.size.x * 0.5f, r.size.y * 0.5f}});
    return &b.gameObject();
  };
  auto pedal = [&](const char* name, const std::string& label, Rect r, Color c) {
    return &button(s, panel, name, label, r, c, 30).gameObject();
  };
  controls->leftButton = arrow("Btn_Left", "arrow_left", {{0, 1}, {110, -110}, {150, 150}});
  controls->rightButton = arrow("Btn_Right", "arrow_right", {{0, 1}, {280, -110}, {150, 150}});
  controls->gasButton = pedal("Btn_Gas", tx("city.Gas"), {{1, 1}, {-110, -130}, {150, 190}}, Color{0.20f, 0.62f, 0.36f, 0.75f});
  controls->brakeButton = pedal("Btn_Brake", tx("city.Brake"), {{1, 1}, {-280, -110}, {150, 150}}, Color{0.75f, 0.24f, 0.22f, 0.75f});
  controls->handbrakeButton = pedal("Btn_Handbrake", tx("city.Handbrake"), {{1, 1}, {-450, -95}, {150, 120}}, pad);
  controls->nitrousButton = pedal("Btn_Nitrous", tx("city.Nitrous"), {{1, 1}, {-110, -340}, {150, 110}}, Color{0.20f, 0.45f, 0.85f, 0.75f});
}

}  // namespace

void buildCityScene(Scene& s) {
  Engine& engine = s.engine();
  const content::CarTable& table = content::builtinCars();
  ensureCarTemplates(engine.resources(), table);

  city::CityLayout layout = city::buildCity(s);
  cityParking(s, layout);  // the parking tasks' lot: solid, so before the bodies are made
  addColliders(layout);

  // the camera fits the car the loader will spawn (the HUD's Loadplayer, same choice)
  const content::CarInfo* car = selectedCar(table);

  GameObject& cam = s.create("MainCamera");
  if (layout.spawnPoint) {
    cam.transform.localPosition = layout.spawnPoint->transform.transformPoint({0, 2.2f, -6.5f});
    cam.transform.lookAt(layout.spawnPoint->transform.position() + Vec3(0, 1, 0));
  }
  auto* lens = cam.AddComponent<Camera>();
  lens->setFieldOfView(60);
  // the day's fog hides all but 1 % of whatever lies 500 m away, so nothing farther is drawn
  lens->lens.farClip = 500.0f;
  auto* chase = cam.AddComponent<ChaseCamera>();
  if (car) {
    // far enough behind a long van to see the road ahead of it
    const Vec3 size = car->figures.dimensions;
    chase->distance = std::max(6.0f, size.z + 2.5f);
    chase->height = std::max(2.0f, size.y + 1.0f);
  }

  cityTraffic(s, layout);

  GameObject& c = canvas(s);
  cityhud::build(s, c, layout);  // header, minimap, gauges, extras, and the loader that spawns the car
  drivingControls(s, c);
  onLayer(*c.findChild("DrivingControls"), ui::Layer::Hud);
  cityhud::hydraulics(s, c);
  cityhud::photoMode(s, c, chase);
  cityhud::settings(s, c, cam);
  cityhud::radio(s, c);
  cityWorld(s, layout, c, cam);
  cityCarWash(s, layout, c);
  cityhud::rewardPanel(s, c);
  cityhud::parking(s, c);
  cityhud::offers(s, c);  // rewarded offers, the gas stations' advertisement button, the interstitial
  cityEvents(s);
  cityMissions(s, layout, c);
  cityRaces(s, layout, c);
}

}  // namespace kb

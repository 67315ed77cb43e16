// The city's car loader on the real city: the saved set-up, kits and fuel reaching the car it
// spawns, the extras buttons, the fallback selection, the upright reset, the fuel gauge and the
// saving of fuel, the horn, and the minimap and compass following the car.
#include <cmath>

#include "core/TCoin.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/DrivingControls.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/MiniMap.h"
#include "tests/drive/CityRig.h"
#include "tuning/Tuning.h"

namespace kb::testing {
namespace {

class LoadplayerTest : public CityFixture {};

TEST_F(LoadplayerTest, TheSavedSetUpKitsAndFuelReachTheCarAfterOneSecond) {
  // as the garage leaves them: two engine levels, the nitrous and turbo kits, a part-used tank
  Prefs::SetFloat("Car1(Clone)_MaximumTorque", 380.0f);
  Prefs::SetInt("Car1(Clone)NOS", 1);
  Prefs::SetInt("Car1(Clone)Turbo", 1);
  Prefs::SetFloat("Car1(Clone)_FuelTank", 12.5f);
  openCity(1, 0.5f);
  const float templateTorque = content::builtinCars().atRoster(1)->figures.maxEngineTorque;
  ASSERT_NE(vehicle(), nullptr);
  EXPECT_EQ(vehicle()->gameObject().name, "Car1(Clone)");
  EXPECT_EQ(vehicle()->gameObject().tag, "Player");
  EXPECT_FLOAT_EQ(model().figures().maxEngineTorque, templateTorque) << "the set-up waits for the car to settle";
  EXPECT_FALSE(visible("Btn_Nitrous"));
  run(0.6f);
  EXPECT_FLOAT_EQ(model().figures().maxEngineTorque, 380.0f);
  EXPECT_TRUE(model().figures().nos);
  EXPECT_TRUE(model().figures().turbo);
  EXPECT_NEAR(model().fuelLevel(), 12.5f, 0.05f);
  EXPECT_TRUE(visible("Btn_Nitrous")) << "a car with the kit gets its pedal";
  EXPECT_FALSE(model().lamps().lowBeam);
  ui::Slider& gauge = *loader().FuelSlider;
  EXPECT_FLOAT_EQ(gauge.maxValue(), model().fuelCapacity());
  // the gauge follows the fuel every frame while the engine burns it
  vehicle()->setScriptInputs(1, 0, 0, 0);
  for (int i = 0; i < 120; ++i) {
    frames(1);
    ASSERT_FLOAT_EQ(gauge.value(), model().fuelLevel()) << "frame " << i;
  }
  EXPECT_LT(gauge.value(), 12.45f);
}

TEST_F(LoadplayerTest, ExtrasButtonsShowOnlyForCarsThatHaveThem) {
  struct Case {
    const char* what;
    void (*give)();                   // before the city loads
    void (*fit)(ItemProperty&);       // on the car's record in its first second (a fitted part)
    const char* button;
  };
  const Case cases[] = {
      {"smoke kit", [] { SecurePrefs::SetInt("SmokeNasim", 1); }, nullptr, "SmokeBtn"},
      {"pneumatics kit", [] { SecurePrefs::SetInt("PenuNasim", 1); }, nullptr, "PenumaticBtn"},
      {"nitrous kit", [] { Prefs::SetInt("Car1(Clone)NOS", 1); }, nullptr, "Btn_Nitrous"},
      {"siren", nullptr, [](ItemProperty& p) { p.Siren = true; }, "SirenBtn"},
      {"flasher", nullptr, [](ItemProperty& p) { p.Flasher = true; }, "FlasherBtn"},
      {"plate hider", nullptr, [](ItemProperty& p) { p.PlakHider = true; }, "PlakHiderBtn"},
  };
  const char* buttons[] = {"SmokeBtn", "PenumaticBtn", "SirenBtn", "RoofSirenBtn", "FlasherBtn", "PlakHiderBtn", "Btn_Nitrous"};
  for (const Case& c : cases) {
    freshStore();
    if (c.give) c.give();
    openCity(1, 0.5f);
    if (!loader().PenumaticBtn) {
      // the pneumatics controls bring the pneumatics button; a stand-in where they are not built
      GameObject& stand = scene().create("PenumaticBtn");
      stand.SetActive(false);
      loader().PenumaticBtn = &stand;
    }
    if (c.fit) c.fit(*loader().CarLoaded->GetComponent<ItemProperty>());
    EXPECT_FALSE(visible(c.button)) << c.what << ": not before the set-up is loaded";
    run(0.6f);
    EXPECT_TRUE(visible(c.button)) << c.what;
    run(2.0f);
    for (const char* b : buttons) {
      if (std::string(b) == c.button) continue;
      EXPECT_FALSE(visible(b)) << c.what << " shows only its own button, not " << b;
    }
  }
}

TEST_F(LoadplayerTest, ASelectionOutsideTheRosterDrivesTheFirstCar) {
  const struct {
    int stored;
    const char* spawned;
  } cases[] = {{0, "Car1(Clone)"}, {-1, "Car1(Clone)"}, {10, "Car1(Clone)"}, {999, "Car1(Clone)"}, {3, "Car3(Clone)"}, {9, "Car9(Clone)"}};
  for (const auto& c : cases) {
    openCity(c.stored, 1.2f);
    ASSERT_NE(vehicle(), nullptr) << c.stored;
    EXPECT_EQ(vehicle()->gameObject().name, c.spawned) << c.stored;
    EXPECT_EQ(loader().CarLoaded, &vehicle()->gameObject()) << c.stored;
    EXPECT_EQ(loader().CarLoaded->parent(), nullptr) << "the car leaves the spawn point";
    EXPECT_EQ(SecurePrefs::GetInt("CarN"), c.stored) << "the stored selection is left as it is";
  }
}

TEST_F(LoadplayerTest, RestartPosTurnsACarOnItsRoofUprightWhereItLies) {
  openCity(1, 1.5f);
  GameObject& car = *loader().CarLoaded;
  car.transform.setRotation(glm::angleAxis(glm::radians(180.0f), Vec3(0, 0, 1)) * glm::angleAxis(glm::radians(40.0f), Vec3(0, 1, 0)));
  car.transform.setPosition(car.transform.position() + Vec3(0, 1.5f, 0));
  run(2.0f);
  ASSERT_LT((car.transform.rotation() * Vec3(0, 1, 0)).y, -0.9f) << "the car lies on its roof";
  const Vec3 where = car.transform.position();
  loader().RestartPos();
  frames(2);  // the body follows its object at the next physics step
  EXPECT_GT((car.transform.rotation() * Vec3(0, 1, 0)).y, 0.99f);
  EXPECT_GT(car.transform.forward().z, 0.99f) << "facing the world's forward";
  EXPECT_LT(glm::length(Vec2(car.transform.position().x - where.x, car.transform.position().z - where.z)), 0.3f);
  run(1.0f);
  EXPECT_GT((car.transform.rotation() * Vec3(0, 1, 0)).y, 0.9f) << "it stays on its wheels";
}

TEST_F(LoadplayerTest, RestartPosBesideATreeLiftsTheCarClearAndNeverThrowsIt) {
  openCity(2, 1.5f);  // the sedan
  VehicleController& car = *vehicle();
  physics::World& world = *PhysicsSystem::of(engine()).findWorld(scene());
  // the tree nearest the spawn point (the city's trunks and posts are the parts of "Props")
  GameObject* props = scene().find("Props");
  ASSERT_NE(props, nullptr);
  const auto* trees = props->GetComponent<ShapeCollider>();
  ASSERT_NE(trees, nullptr);
  const Vec3 spawn = car.originPosition();
  Vec3 tree{1e9f};
  for (const physics::ShapeChild& p : trees->parts) {
    const Vec3 at = props->transform.transformPoint(p.position);
    if (glm::length(at - spawn) < glm::length(tree - spawn)) tree = at;
  }
  const physics::RayHit ground = world.rayCast(tree + Vec3(0.6f, 5, 1.6f), tree + Vec3(0.6f, -5, 1.6f), physics::Layer::Static, car.model()->body());
  ASSERT_TRUE(ground.hit);
  // crosswise on its side beside the trunk: turned upright where it lies, its nose would be in the tree
  struct Case {
    const char* how;
    Quat lying;
  };
  const Case cases[] = {
      {"on its side", glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1))},
      {"on its roof", glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(180.0f), Vec3(0, 0, 1))},
  };
  for (const Case& c : cases) {
    car.placeAt(Vec3(tree.x + 0.6f, ground.point.y + 1.2f, tree.z + 1.6f), c.lying);
    run(1.0f);  // it comes to rest (the car's own righting aid waits 2 s)
    ASSERT_LT((car.gameObject().transform.rotation() * Vec3(0, 1, 0)).y, 0.5f) << c.how << ": it lies there, off its wheels";
    loader().RestartPos();
    EXPECT_GT((car.gameObject().transform.rotation() * Vec3(0, 1, 0)).y, 0.99f) << c.how;
    EXPECT_GT(car.gameObject().transform.forward().z, 0.99f) << c.how << ": facing the world's forward";
    const physics::Shape room = physics::Shape::box(car.model()->figures().dimensions * Vec3(0.5f, 0.3f, 0.5f));
    float lowest = 1e9f, highest = -1e9f, fastest = 0;
    for (int i = 0; i < 180; ++i) {
      frames(1);
      const Vec3 at = car.gameObject().transform.position();
      lowest = std::min(lowest, at.y);
      highest = std::max(highest, at.y);
      fastest = std::max(fastest, glm::length(car.model()->velocity()));
      ASSERT_EQ(world.overlap(room, car.model()->position() + car.model()->rotation() * Vec3(0, 0.35f, 0), car.model()->rotation(),
                              physics::Layer::Static | physics::Layer::Slender, car.model()->body()),
                physics::kNoBody)
          << c.how << ": the car cuts into something, frame " << i;
    }
    const float settled = car.gameObject().transform.position().y - ground.point.y;
    EXPECT_GT(lowest - ground.point.y, settled - 0.15f) << c.how << ": it does not sink";
    EXPECT_LT(highest - ground.point.y, settled + 0.4f) << c.how << ": it is not thrown";
    EXPECT_LT(fastest, 2.0f) << c.how;
    EXPECT_GT((car.gameObject().transform.rotation() * Vec3(0, 1, 0)).y, 0.95f) << c.how << ": on its wheels";
    const Vec3 rel = glm::inverse(car.gameObject().transform.rotation()) * (tree - car.gameObject().transform.position());
    const vehicle::VehicleFigures& f = car.model()->figures();
    EXPECT_TRUE(std::abs(rel.x) > f.dimensions.x * 0.5f || std::abs(rel.z) > f.dimensions.z * 0.5f) << c.how << ": moved off the trunk";
    EXPECT_LT(glm::length(Vec2(rel.x, rel.z)), 8.0f) << c.how << ": to a spot near by";
  }
}

TEST_F(LoadplayerTest, FuelSpentIsBackAtTheNextDriveUnlessSaved) {
  openCity(1, 1.2f);
  const float full = model().fuelLevel();
  vehicle()->setScriptInputs(1, 0, 0, 0);
  run(4.0f);
  ASSERT_LT(model().fuelLevel(), full - 0.05f) << "driving burns fuel";
  openCity(1, 1.05f);
  EXPECT_NEAR(model().fuelLevel(), full, 0.02f) << "not saved: the next drive starts as before";

  vehicle()->setScriptInputs(1, 0, 0, 0);
  run(4.0f);
  vehicle()->setScriptInputs(0, 1, 0, 0);
  GameObject* save = scene().find("SaveFuelBtn");
  ASSERT_NE(save, nullptr);
  ASSERT_TRUE(save->GetComponent<ui::Button>()->press());
  const float saved = model().fuelLevel();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("Car1(Clone)_FuelTank"), saved);
  restartGame();
  openCity(1, 1.05f);
  EXPECT_NEAR(model().fuelLevel(), saved, 0.02f);
}

TEST_F(LoadplayerTest, TheHornButtonPlaysTheHorn) {
  openCity(1, 1.0f);
  AudioSource& player = *loader().SoundPlayer;
  ASSERT_TRUE(loader().HornSound);
  ASSERT_TRUE(scene().find("HornBtn")->GetComponent<ui::Button>()->press());
  EXPECT_EQ(player.playCount(), 1);
  EXPECT_EQ(player.clip, loader().HornSound);
  EXPECT_TRUE(player.isPlaying());
}

TEST_F(LoadplayerTest, TheMinimapAndCompassFollowTheCar) {
  openCity(1, 1.2f);
  ui::MiniMap& map = *loader().minimap;
  ui::Compass& compass = *loader().compass;
  GameObject& car = *loader().CarLoaded;
  ASSERT_EQ(map.target, &car);
  ASSERT_EQ(compass.target, &car);
  // the car stands on a road of the map, at its centre, and the arrow points where it faces
  const Vec3 p = car.transform.position();
  EXPECT_NEAR(glm::length(map.toMap(p)), 0.0f, 1e-4f);
  bool onRoad = false;
  for (const ui::MapRect& r : map.shapes) {
    const Vec2 d{p.x - r.centre.x, p.z - r.centre.y};
    const Vec2 local{d.x * std::cos(r.yaw) - d.y * std::sin(r.yaw), d.x * std::sin(r.yaw) + d.y * std::cos(r.yaw)};
    if (r.half.x < 50 && std::abs(local.x) <= r.half.x && std::abs(local.y) <= r.half.y) onRoad = true;  // a road, not the land
  }
  EXPECT_TRUE(onRoad);
  const Vec3 f = car.transform.forward();
  const Vec2 arrow = map.headingOnMap();
  EXPECT_NEAR(arrow.x, f.x / glm::length(Vec2(f.x, f.z)), 0.01f);
  EXPECT_NEAR(arrow.y, -f.z / glm::length(Vec2(f.x, f.z)), 0.01f);
  // a destination far ahead: pinned on the rim in the car's direction; the compass points ahead
  map.SetDestination(p + f * 800.0f);
  bool pulled = false;
  const Vec2 pin = map.pinOnMap(map.destination(), 0.9f, &pulled);
  EXPECT_TRUE(pulled);
  EXPECT_NEAR(std::max(std::abs(pin.x), std::abs(pin.y)), 0.9f, 1e-4f);
  EXPECT_GT(glm::dot(glm::normalize(pin), arrow), 0.99f);
  EXPECT_NEAR(compass.destinationBearing(), 0.0f, 0.02f);
  // and to the car's right: a quarter turn clockwise
  map.SetDestination(p + car.transform.right() * 50.0f);
  EXPECT_NEAR(compass.destinationBearing(), 1.5708f, 0.02f);
  // driving on, the map moves with the car
  vehicle()->setScriptInputs(1, 0, 0, 0);
  run(3.0f);
  EXPECT_NEAR(glm::length(map.toMap(car.transform.position())), 0.0f, 1e-4f);
  EXPECT_GT(glm::length(map.toMap(p)), 0.05f);
}

}  // namespace
}  // namespace kb::testing

namespace kb::testing {
namespace {

class PurchaseFeltTest : public CityFixture {
 protected:
  // Full throttle from the spawn point with the nitrous pedal held; the speed after `seconds`.
  float launch(float seconds) {
    openCity(1, 1.5f);
    auto* pedals = scene().findObjectOfType<DrivingButtons>();
    pedals->GasDown();
    pedals->NitrousDown();
    run(seconds);
    return model().speed();
  }
};

TEST_F(PurchaseFeltTest, TheTunedEngineAndNitrousBoughtInTheGarageDriveFasterInTheCity) {
  const float stock = launch(3.0f);
  freshStore();
  SecurePrefs::SetInt("Nasim", 1);
  SecurePrefs::SetInt("CarN", 1);
  engine().loadSceneNow(1);
  run(3.0f);
  auto* shop = scene().findObjectOfType<Tuning>(true);
  scene().findObjectOfType<TCoin>(true)->setMoney(100000);
  for (int i = 0; i < 6; ++i) shop->TuningEngine();
  shop->SetNOSByToggle();
  run(1.2f);  // the shop saves the set-up a second after a purchase
  const float tuned = launch(3.0f);
  EXPECT_FLOAT_EQ(model().figures().maxEngineTorque, content::builtinCars().atRoster(1)->figures.maxEngineTorque + 600);
  EXPECT_TRUE(model().figures().nos);
  EXPECT_LT(model().nosAmount(), 99.0f) << "the nitrous was used";
  EXPECT_GT(tuned, stock * 1.15f) << "stock " << stock << " km/h, tuned " << tuned << " km/h";
}

}  // namespace
}  // namespace kb::testing

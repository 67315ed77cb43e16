// Trigger volumes and solid colliders report to the components of their objects, with the other
// collider's tag: once per enter and exit, on the volume's true shape, never for removed colliders.
#include <vector>

#include "tests/simulation/SimFixture.h"

namespace kb::test {
namespace {

// Zone and Bumper are probes that count the callbacks reaching their object and keep what came
// with them. The tests put them on volumes, walls, crates or cars, step the engine with run() or
// drive(), and then read the counts. Zone collects the tags of enter, stay and exit in one list,
// so one loop can check them all. Most setups let a car settle before driving it, so that the
// landing is over when the counts matter.
class Zone : public Component {
 public:
  int enters = 0, stays = 0, exits = 0;
  std::vector<std::string> tags;
  float frontAtEnter = 0;  // m, how far the car's nose had come along +Z when it entered
  // Optional. While it is null, frontAtEnter stays 0, so a test that reads the nose position must
  // set it before the car arrives.
  VehicleController* car = nullptr;
  void onTriggerEnter(Collider& c) override {
    ++enters;
    tags.push_back(c.tag());
    // Half the length is added to the car's centre, which holds only for a car heading along +Z. A
    // 4 m car centred at z = 18 has its nose at 20.
    if (car) frontAtEnter = car->gameObject().transform.position().z + car->figures().dimensions.z * 0.5f;
  }
  void onTriggerStay(Collider& c) override {
    ++stays;
    tags.push_back(c.tag());
  }
  void onTriggerExit(Collider& c) override {
    ++exits;
    tags.push_back(c.tag());
  }
};

// Only the latest collision is kept in lastTag and impulse, while hits counts them all.
class Bumper : public Component {
 public:
  int hits = 0;
  std::string lastTag;
  float impulse = 0;
  void onCollisionEnter(const Collision& c) override {
    ++hits;
    // A collision may come without an object, so the pointer is tested before its tag is read.
    lastTag = c.gameObject ? c.gameObject->tag : "";
    impulse = c.impulse;
  }
};

class EventsTest : public SimFixture {
 protected:
  Zone& addZone(Vec3 at, Vec3 size, float yaw = 0, std::string name = "Zone") {
    GameObject& z = scene().create(std::move(name));
    z.transform.localPosition = at;
    z.transform.setEulerAngles({0, yaw, 0});
    // The guard lives until the return, so the box has its trigger flag and size, and the Zone is
    // attached, before anything wakes.
    SceneBuild b(scene());
    auto* box = z.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    return *z.AddComponent<Zone>();
  }
  // The car crosses the zones at the given speed; returns the fewest wheels on the ground on the way.
  int drive(VehicleController& car, float seconds) {
    int fewest = 4;
    // Full throttle is still set when this returns, so the car keeps driving if more frames
    // follow.
    car.setScriptInputs(1, 0, 0, 0);
    // One pass is one frame at 60 per second, so 5.0 seconds make 300 passes, each sampling the
    // wheels.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      engine.frame();
      fewest = std::min(fewest, car.model()->groundedWheels());
    }
    return fewest;
  }
};

TEST_F(EventsTest, ACarCrossingAThinSlabIsReportedOnceEachWay) {
  Zone& slab = addZone({0, 0.5f, 15}, {8, 1, 0.2f});
  Zone& hidden = addZone({0, 0.5f, 25}, {8, 1, 0.2f}, 0, "Hidden");
  // The hidden slab lies on the same path, ten metres further on, and is switched off before the
  // car exists.
  hidden.gameObject().SetActive(false);
  VehicleController& car = spawnCar();
  run(1.0);
  EXPECT_EQ(drive(car, 5.0), 4) << "the wheels' rays do not see the slab";
  // Being past z = 30 proves that the car has crossed both slabs. Without this, zero events from
  // the hidden one would mean nothing.
  ASSERT_GT(car.gameObject().transform.position().z, 30.0f);
  EXPECT_EQ(slab.enters, 1);
  EXPECT_EQ(slab.exits, 1);
  EXPECT_GE(slab.stays, 1);
  for (const std::string& t : slab.tags) EXPECT_EQ(t, "Player");
  EXPECT_EQ(hidden.enters + hidden.stays + hidden.exits, 0) << "a hidden zone hears nothing";
}

TEST_F(EventsTest, ARotatedBoxEntersOnItsShapeNotItsBounds) {
  // A 2 m cube turned 45°: a diamond whose bounding box reaches 1.41 m from its centre. The car's
  // right side overlaps the diamond's near corner by 0.3 m, so it enters 0.3 m before the centre
  // line, not 1.41 m.
  VehicleController& car = spawnCar();
  const float halfWidth = car.figures().dimensions.x * 0.5f;
  const float zc = 20.0f;
  // The half diagonal of the cube is 1.41 m, so its near corner lands at halfWidth - 0.3. With a
  // half width of 0.9 m the centre is at x = 2.01 and the corner at 0.6, which is 0.3 m inside the
  // car's side.
  Zone& diamond = addZone({std::sqrt(2.0f) + halfWidth - 0.3f, 1.0f, zc}, {2, 2, 2}, 45);
  diamond.car = &car;
  run(1.0);
  drive(car, 5.0);
  EXPECT_EQ(diamond.enters, 1);
  EXPECT_EQ(diamond.exits, 1);
  // True contact comes with the nose at about 19.7. The window from 19.2 to 20.5 leaves room for
  // the distance covered between steps, but shuts out 18.59, where the bounding box would begin.
  EXPECT_GT(diamond.frontAtEnter, zc - 0.8f);
  EXPECT_LT(diamond.frontAtEnter, zc + 0.5f);
}

TEST_F(EventsTest, AWallHitReachesBothSidesWithTheOthersTag) {
  GameObject& wall = scene().create("Wall");
  wall.tag = "Wall";
  wall.transform.localPosition = {0, 1.5f, 14};
  {
    SceneBuild b(scene());
    // The size is set inside the guard's scope, so the wall wakes at its full 12 m width. Its near
    // face is at z = 13.5.
    wall.AddComponent<BoxCollider>()->size = {12, 3, 1};
  }
  auto* wallSide = wall.AddComponent<Bumper>();
  VehicleController& car = spawnCar();
  auto* carSide = car.gameObject().AddComponent<Bumper>();
  run(1.0);
  drive(car, 3.0);
  EXPECT_GE(wallSide->hits, 1);
  EXPECT_EQ(wallSide->lastTag, "Player");
  EXPECT_GE(carSide->hits, 1);
  EXPECT_EQ(carSide->lastTag, "Wall");
  EXPECT_GT(wallSide->impulse, 0.0f);
  // The car's centre could pass z = 14, the middle of the wall, only by going through it.
  EXPECT_LT(car.gameObject().transform.position().z, 14.0f) << "the wall holds";
}

TEST_F(EventsTest, ARemovedCarLeavesTheZoneSilently) {
  Zone& big = addZone({0, 1, 0}, {10, 3, 10});
  VehicleController& car = spawnCar();
  run(0.5);
  ASSERT_EQ(big.enters, 1);
  // Counted while the car still exists, so that exactly one body fewer is expected after its
  // removal.
  const size_t bodies = PhysicsSystem::of(engine).world(scene()).bodyCount();
  scene().destroy(car.gameObject());
  run(0.1);
  // Sampled after a few frames, once the removal has taken effect. From here on not one more stay
  // may arrive.
  const int stays = big.stays;
  run(0.5);
  EXPECT_EQ(big.stays, stays);
  EXPECT_EQ(big.exits, 0);
  EXPECT_EQ(PhysicsSystem::of(engine).world(scene()).bodyCount(), bodies - 1);
}

TEST_F(EventsTest, AHiddenCarIsOutOfTheWorldUntilShown) {
  VehicleController& car = spawnCar();
  run(1.0);
  car.gameObject().SetActive(false);
  const Vec3 at = car.gameObject().transform.position();
  // The zone is built around the hidden car, so only its being out of the world keeps enters at 0.
  Zone& zone = addZone(at, {4, 3, 6});
  run(0.5);
  EXPECT_EQ(zone.enters, 0);
  EXPECT_EQ(car.gameObject().transform.position(), at);
  car.gameObject().SetActive(true);
  run(0.5);
  EXPECT_EQ(zone.enters, 1);
  EXPECT_LT(glm::length(car.gameObject().transform.position() - at), 0.05f) << "back where it was, at rest";
}

TEST_F(EventsTest, AMovedZoneFollowsItsObject) {
  Zone& zone = addZone({30, 1, 0}, {4, 3, 4});
  VehicleController& car = spawnCar();
  run(0.5);
  EXPECT_EQ(zone.enters, 0);
  // Only the transform is moved, and the trigger volume has to follow it onto the parked car.
  zone.gameObject().transform.setPosition(car.gameObject().transform.position());
  run(0.2);
  EXPECT_EQ(zone.enters, 1);
}

TEST_F(EventsTest, AListOfBoxesIsOneSolidBlock) {
  // a raised deck with a kerb turned 45° on it, as a city block is built
  GameObject& block = scene().create("Block");
  block.tag = "Wall";
  block.transform.localPosition = {0, 2, 0};
  {
    SceneBuild b(scene());
    auto* list = block.AddComponent<ColliderList>();
    list->addBox({0, -0.5f, 0}, {40, 1, 40});
    list->addBox({0, 0.5f, 12}, {8, 1, 1}, {0, 45, 0});
  }
  auto* bumper = block.AddComponent<Bumper>();
  const size_t bodies = PhysicsSystem::of(engine).world(scene()).bodyCount();
  VehicleController& car = spawnCar({0, 3.5f, 0});
  run(1.5);
  EXPECT_GT(car.gameObject().transform.position().y, 2.0f) << "standing on the deck, not the ground below";
  EXPECT_EQ(car.model()->groundedWheels(), 4);
  drive(car, 3.0);
  // the car may glance off along the kerb, but its middle stays on the near side of it
  const Vec3 at = car.gameObject().transform.position();
  EXPECT_LT((at.x + (at.z - 12.0f)) * std::sqrt(0.5f), 0.0f) << "the kerb stops it";
  EXPECT_EQ(bumper->lastTag, "Player");
  EXPECT_EQ(PhysicsSystem::of(engine).world(scene()).bodyCount(), bodies + 1) << "the block is one body";
}

TEST_F(EventsTest, ACrateFallsRestsAndIsPushedByTheCar) {
  auto crate = [&](Vec3 at, bool held) -> GameObject& {
    GameObject& o = scene().create("Crate");
    o.transform.localPosition = at;
    // The guard keeps the crate asleep until the lambda returns, by which time mass and kinematic
    // state are set.
    SceneBuild b(scene());
    o.AddComponent<BoxCollider>();
    auto* rb = o.AddComponent<Rigidbody>();
    rb->mass = 20;
    rb->setKinematic(held);
    return o;
  };
  GameObject& loose = crate({0, 3, 10}, false);
  // The held crate hangs at x = 6, clear of the car's path along x = 0.
  GameObject& held = crate({6, 3, 10}, true);
  auto* bumper = loose.AddComponent<Bumper>();
  run(1.5);
  EXPECT_NEAR(loose.transform.position().y, 0.5f, 0.05f) << "resting on the ground";
  EXPECT_EQ(held.transform.position(), Vec3(6, 3, 10));

  VehicleController& car = spawnCar();
  run(1.0);
  drive(car, 3.0);
  // It rested at z = 10, so it must have been pushed at least 2 m.
  EXPECT_GT(loose.transform.position().z, 12.0f);
  EXPECT_GE(bumper->hits, 1);
  EXPECT_EQ(bumper->lastTag, "Player");
}

}  // namespace
}  // namespace kb::test

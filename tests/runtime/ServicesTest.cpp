// Two engines in one process share no service: each has its own registry, physics worlds, mixer,
// input, driving settings, service configuration and stores.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/input/Input.h"
#include "platform/runtime/Engine.h"
#include "platform/services/Services.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "platform/sound/AudioSource.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/Presets.h"

namespace kb {
namespace {

// An engine running one scene: a ground plane and `cars` cars, the first the player's.
struct Track {
  Engine engine;
  explicit Track(int cars) {
    // The types and the physics system are added before the scene loads, since its builder creates
    // components of these types.
    registerSimulation(engine.registry());
    registerSound(engine.registry());
    engine.addSystem(&PhysicsSystem::of(engine));
    // The count is captured by value because the engine keeps the builder beyond this constructor
    // call.
    engine.registerScene(0, "Track", [cars](Scene& s) {
      s.create("Ground").AddComponent<PlaneCollider>();
      for (int i = 0; i < cars; ++i) {
        GameObject& o = s.create("Car" + std::to_string(i));
        // Cars stand 6 apart along x, at 0, 6, 12 and so on, so that they do not touch one
        // another.
        o.transform.localPosition = {6.0f * static_cast<float>(i), 1.0f, 0.0f};
        o.AddComponent<VehicleController>()->initialFigures = vehicle::midCar();
        o.AddComponent<AudioSource>();
      }
    });
    engine.loadSceneNow(0);
  }
  // The car must exist: the result of the look-up is used without a null check, so i has to be
  // below the number given to the constructor.
  VehicleController& car(int i) {
    return *engine.activeScene()->find("Car" + std::to_string(i))->GetComponent<VehicleController>();
  }
  void run(int frames) {
    for (int i = 0; i < frames; ++i) engine.frame();
  }
};

TEST(EngineServices, TwoEnginesKeepTheirOwnRegistryPhysicsSoundInputSettingsAndConfiguration) {
  // The engines get different numbers of cars on purpose. A shared physics world or mixer would
  // give both the same count, not 2 and 3 bodies, 1 and 2 sources.
  Track a(1), b(2);
  Engine bare;
  EXPECT_NE(a.engine.registry().find("VehicleController"), nullptr);
  EXPECT_EQ(bare.registry().find("VehicleController"), nullptr) << "types are registered per engine";

  EXPECT_EQ(PhysicsSystem::of(a.engine).world(*a.engine.activeScene()).bodyCount(), 2u);  // the ground and a car
  EXPECT_EQ(PhysicsSystem::of(b.engine).world(*b.engine.activeScene()).bodyCount(), 3u);
  EXPECT_EQ(SoundSystem::of(a.engine).mixer().sourceCount(), 1);
  EXPECT_EQ(SoundSystem::of(b.engine).mixer().sourceCount(), 2);

  input::of(a.engine).setKey(input::Key::Throttle, true);
  // Changed after the cars were made, and yet both cars of this engine must follow it once frames
  // have run.
  DrivingSettings::of(b.engine).automaticGear = false;
  a.run(30);
  b.run(30);
  EXPECT_EQ(a.car(0).inputs().throttle, 1.0f);
  EXPECT_EQ(b.car(0).inputs().throttle, 0.0f) << "the other engine's keyboard drives nothing here";
  EXPECT_TRUE(a.car(0).model()->figures().automaticGear);
  EXPECT_FALSE(b.car(0).model()->figures().automaticGear);
  EXPECT_FALSE(b.car(1).model()->figures().automaticGear);

  Config c;
  c.adAppId = "track-a";
  services::setConfig(a.engine, c);
  EXPECT_EQ(services::config(a.engine).adAppId, "track-a");
  EXPECT_NE(services::config(b.engine).adAppId, "track-a");
  services::ads(a.engine).configure("track-a");
  EXPECT_EQ(services::offlineAds(a.engine).configuredIds.size(), 1u);
  EXPECT_TRUE(services::offlineAds(b.engine).configuredIds.empty());
}

// [SECTION] the store facades
std::filesystem::path freshDir() {
  std::random_device rd;
  // Two random numbers in the name keep the directories of the two stores, and of test runs going
  // on at once, apart.
  auto d = std::filesystem::temp_directory_path() / ("kb-services-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(d);
  return d;
}

// Writes its number under "CarN" every frame and notes what the facade reads back.
class CarNWriter : public Component {
 public:
  int number = 0;
  // Starts at -1, which is also the fallback of the read below, so it cannot be mistaken for a
  // stored 3 or 7.
  int readBack = -1;
  void update() override {
    Prefs::SetInt("CarN", number);
    readBack = Prefs::GetInt("CarN", -1);
  }
};

struct StoreTrack {
  Engine engine;
  // Owned here, while bind receives just the raw pointer, so the store has to stay alive for as
  // long as frames use the facade.
  std::unique_ptr<store::KeyValueStore> prefs;
  CarNWriter* writer = nullptr;
  StoreTrack(const std::filesystem::path& dir, int number) : prefs(store::openPrefs(dir)) {
    Prefs::bind(engine, prefs.get());
    engine.registerScene(0, "S", [](Scene& s) { s.create("Writer").AddComponent<CarNWriter>(); });
    engine.loadSceneNow(0);
    writer = engine.activeScene()->find("Writer")->GetComponent<CarNWriter>();
    // Set after loading but before the first frame, so the first update already writes the right
    // number.
    writer->number = number;
  }
};

TEST(EngineServices, StoreFacadesReachTheStoresOfTheEngineThatRuns) {
  const auto dirA = freshDir(), dirB = freshDir();
  {
    StoreTrack a(dirA, 3);
    // Held by pointer so that the test can end this engine while the other is still running.
    auto b = std::make_unique<StoreTrack>(dirB, 7);
    // The second engine was bound last, so this frame shows that a running engine takes precedence
    // over the latest binding.
    a.engine.frame();
    EXPECT_EQ(a.prefs->getInt("CarN", -1), 3);
    EXPECT_FALSE(b->prefs->hasKey("CarN")) << "a frame of one engine never writes to the other's store";
    EXPECT_EQ(a.writer->readBack, 3);

    b->engine.frame();
    EXPECT_EQ(b->prefs->getInt("CarN", -1), 7);
    EXPECT_EQ(a.prefs->getInt("CarN", -1), 3);
    EXPECT_EQ(b->writer->readBack, 7);

    // between frames the facade reaches the engine bound last, and the other once that one is gone
    EXPECT_EQ(Prefs::GetInt("CarN", -1), 7);
    b.reset();
    EXPECT_EQ(Prefs::GetInt("CarN", -1), 3);
    EXPECT_FALSE(SecurePrefs::HasKey("CarN")) << "no secure store was bound";
    a.prefs->close();
  }
  EXPECT_EQ(Prefs::GetInt("CarN", -1), -1) << "with its engine gone the binding is gone";
  // The directories go only after both engines and their stores are gone.
  std::filesystem::remove_all(dirA);
  std::filesystem::remove_all(dirB);
}

}  // namespace
}  // namespace kb

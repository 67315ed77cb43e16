#pragma once
// The engine runtime: scenes by build index, the frame loop, time, random, resources, registry,
// scheduler, and the services the scene's components reach through it (physics, sound, input,
// stores, configuration). Everything runs headless; the desktop client adds drawing, sound and
// input through systems.
//
// A component reaches the services of the engine running its scene (`engine()`); none is
// process-wide, so two engines in one process share nothing:
//   registry          engine().registry()                  filled by each module's registerX(registry)
//   physics           PhysicsSystem::of(engine())          platform/simulation
//   driving settings  DrivingSettings::of(engine())        platform/simulation (automatic gears)
//   sound             SoundSystem::of(engine())            platform/sound
//   input             input::of(engine())                  platform/input
//   configuration     services::config(engine()), services::ads(engine())   platform/services
//   stores            Prefs::GetInt("CarN"), SecurePrefs::...  platform/store, bound to the running engine
//
// Frame order (one call of frame()):
//   0. a scene load requested between frames is carried out
//   1. start() of components that have not started
//   2. physics steps: for each fixed step due (at most Time::maximumFixedSteps; a longer frame
//      is shortened to them), fixedUpdate() of every component, then the systems' fixedStep (the
//      physics world, trigger and collision events), then start() of components created during
//      the step
//   3. start() of components created since
//   4. update() of every component
//   (the frame's calls reach the active and enabled components whose type has that call of its
//   own, from lists the scene keeps as they are switched on and off: never a pass over the scene)
//   5. the systems' afterUpdate (the headless mixer advances)
//   6. delayed calls and routines that are due
//   7. lateUpdate() of every component
//   8. the systems' draw
//   9. routines waiting for the end of the frame
//  10. removal of destroyed objects (onDestroy)
//  11. asynchronous scene loads advance one frame (one that is ready and allowed asks for its load)
//  12. the systems' frameEnd (the stores commit what the frame set)
//  13. a scene load requested during the frame is carried out (stores are persisted first)
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/runtime/Random.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Routine.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Scheduler.h"
#include "platform/runtime/Time.h"

namespace kb {

class Collider;
struct Collision;

struct DateTime {
  int year = 2026, month = 1, day = 1, hour = 0, minute = 0, second = 0;
  int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday
  static std::optional<DateTime> parse(std::string_view isoLocal);  // "YYYY-MM-DDTHH:MM:SS"
  std::string iso() const;
};

struct EngineOptions {
  double frameSeconds = 1.0 / 60.0;   // fixed frame time of headless runs
  uint64_t seed = 1;
  std::optional<DateTime> clock;      // the local clock the game sees at start (runs from there)
  int asyncLoadFrames = 12;           // frames an asynchronous scene load takes in headless runs
};

// Engine-level subsystems (physics world, stores, renderer, audio) hook into the frame here.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void fixedStep(Engine&, float /*dt*/) {}
  virtual void afterUpdate(Engine&) {}
  virtual void draw(Engine&) {}
  virtual void frameEnd(Engine&) {}
  virtual void sceneLoaded(Engine&, Scene&) {}
  virtual void sceneUnloading(Engine&, Scene&) {}
  virtual void persist(Engine&) {}  // pause, quit and scene change: write what is pending now
};

enum class TriggerPhase { Enter, Stay, Exit };
enum class CollisionPhase { Enter, Stay, Exit };

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // [SECTION] services
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  Scheduler& scheduler() { return scheduler_; }
  Resources& resources() { return resources_; }
  Registry& registry() { return registry_; }  // the component types this engine's scenes address by name
  const Registry& registry() const { return registry_; }
  const EngineOptions& options() const { return options_; }
  DateTime localNow() const;  // the local clock (the --clock start plus real time, or the system clock)

  // The engine's one T (physics worlds, the mixer, the input state, the open stores...), made on
  // first use and freed after the scene, newest first. Modules wrap this in their own accessor
  // (PhysicsSystem::of(engine)), so two engines in one process never share one.
  template <class T>
  T& service();
  template <class T>
  T* findService() const;  // nullptr until made

  // The engine running on this thread: the one inside frame(), a scene load, persist() or an event
  // dispatch; between those, the newest engine alive. nullptr when there is none. Only for code
  // with no object to ask (the store facades, static script operations).
  static Engine* current();
  static Engine* running();  // only the one inside frame(), a load, persist() or a dispatch

  // [SECTION] scenes
  using SceneBuilder = std::function<void(Scene&)>;
  void registerScene(int buildIndex, std::string name, SceneBuilder builder);
  int sceneCount() const { return static_cast<int>(builders_.size()); }
  Scene* activeScene() const { return scene_.get(); }
  int activeSceneIndex() const { return scene_ ? scene_->buildIndex() : -1; }
  void loadScene(int buildIndex);              // replaces the scene at the end of this frame (at once between frames)
  void loadSceneNow(int buildIndex);           // replaces it now; only between frames
  AsyncOperationPtr loadSceneAsync(int buildIndex);
  bool inFrame() const { return inFrame_; }

  // [SECTION] the frame
  void frame(double realSeconds);      // one frame of the given real length
  void frame() { frame(options_.frameSeconds); }
  void quit();
  bool quitRequested() const { return quit_; }
  void setPaused(bool paused);         // the application is paused (persist stores) or resumed
  void persist();                      // ask every system to write what is pending
  void addSystem(EngineSystem* system);        // not owned
  void removeSystem(EngineSystem* system);

  // [SECTION] events from physics (or the runner)
  void dispatchTrigger(Collider& trigger, Collider& other, TriggerPhase phase);
  void dispatchCollision(GameObject& self, const Collision& c, CollisionPhase phase);

  // [SECTION] internal, for components and scenes
  void componentWoken(Component& c);
  void updateEnableState(Component& c);
  void dropPendingStarts();  // forget destroyed components before they are freed

 private:
  void doLoad(int buildIndex);
  void runStarts();
  void stepAsyncLoads();
  template <class F>
  void forEachLive(Scene::Phase phase, F f);
  class Running;  // makes this engine the current one for a scope

  struct ServiceSlot {
    std::type_index type;
    std::shared_ptr<void> object;
  };
  std::vector<ServiceSlot> services_;  // declared first: freed last, after the scene and systems
  Registry registry_;
  EngineOptions options_;
  Time time_;
  Random random_;
  Scheduler scheduler_;
  Resources resources_;
  std::map<int, std::pair<std::string, SceneBuilder>> builders_;
  std::unique_ptr<Scene> scene_;
  std::optional<int> pendingLoad_;
  struct AsyncLoad {
    int buildIndex;
    AsyncOperationPtr op;
    int framesDone = 0;
  };
  std::vector<AsyncLoad> asyncLoads_;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> livePass_;  // the components one pass of the frame calls
  std::vector<EngineSystem*> systems_;
  double fixedAccumulator_ = 0.0;
  double clockBase_ = 0.0;  // seconds since the epoch of the local clock at start
  bool inFrame_ = false;
  bool quit_ = false;
  Engine* olderLive_ = nullptr;  // the engines alive on this thread, linked oldest to newest
  Engine* newerLive_ = nullptr;
};

template <class T>
T* Engine::findService() const {
  for (const ServiceSlot& s : services_)
    if (s.type == std::type_index(typeid(T))) return static_cast<T*>(s.object.get());
  return nullptr;
}

template <class T>
T& Engine::service() {
  if (T* found = findService<T>()) return *found;
  auto made = std::make_shared<T>();
  T& ref = *made;
  services_.push_back(ServiceSlot{std::type_index(typeid(T)), std::move(made)});
  return ref;
}

}  // namespace kb

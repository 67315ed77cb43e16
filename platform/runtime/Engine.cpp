/*
 * Runs the frame loop and replaces scenes, and keeps track of which engine is current on each
 * thread. A frame starts new components, steps physics on an accumulator of scaled time, then
 * passes control to live components, systems and the scheduler in a fixed order. Loads requested
 * inside a frame wait in pendingLoad_ until the frame is over, because the running passes hold
 * bare pointers into the scene. Enable changes meet in updateEnableState, which feeds both the
 * scene's live lists and the queue of pending starts.
 */
#include "platform/runtime/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/log/Log.h"
#include "platform/runtime/Collider.h"

namespace kb {

// [SECTION] local clock
std::optional<DateTime> DateTime::parse(std::string_view s) {
  DateTime d;
  // The length test comes first, so the fixed positions read here and by num are inside the
  // string.
  if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':') return std::nullopt;
  // Takes digits only, so signs and spaces fail; out is written only once the whole field has been
  // read.
  auto num = [&](std::size_t at, std::size_t len, int& out) {
    int v = 0;
    for (std::size_t i = at; i < at + len; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
  };
  if (!num(0, 4, d.year) || !num(5, 2, d.month) || !num(8, 2, d.day) || !num(11, 2, d.hour) || !num(14, 2, d.minute) ||
      !num(17, 2, d.second))
    return std::nullopt;
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour > 23 || d.minute > 59 || d.second > 59)
    return std::nullopt;
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = 12;
  time_t t = timegm(&tm);
  std::tm back{};
  gmtime_r(&t, &back);
  // timegm carries surplus days into the next month: 30 February 2026 comes back as 2 March, and 2
  // differs from 30.
  if (back.tm_mday != d.day) return std::nullopt;  // 31 April and the like
  d.dayOfWeek = back.tm_wday;
  return d;
}

std::string DateTime::iso() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

namespace {
double toEpoch(const DateTime& d) {
  std::tm tm{};
  tm.tm_year = d.year - 1900;
  tm.tm_mon = d.month - 1;
  tm.tm_mday = d.day;
  tm.tm_hour = d.hour;
  tm.tm_min = d.minute;
  tm.tm_sec = d.second;
  return static_cast<double>(timegm(&tm));
}
DateTime fromEpoch(double seconds) {
  // The cast drops the fraction, so 59.9 seconds still reads as second 59.
  time_t t = static_cast<time_t>(seconds);
  std::tm tm{};
  gmtime_r(&t, &tm);
  DateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  d.dayOfWeek = tm.tm_wday;
  return d;
}
}  // namespace

// [SECTION] the current engine
// Plain pointers, linked through the engines and the Running scopes themselves: a thread's lists
// must not be objects with a destructor, since an engine held in a static outlives the thread's
// own objects at exit and still takes itself off the list then.
namespace {
thread_local Engine* newestLive = nullptr;
thread_local Engine* innermostRunning = nullptr;
}  // namespace

// Scopes nest: each one remembers the engine it displaced and puts it back, so persist() called
// inside frame() leaves the frame's engine current afterwards. They must end in reverse order,
// which local variables ensure.
class Engine::Running {
 public:
  explicit Running(Engine& e) : outer_(innermostRunning) { innermostRunning = &e; }
  ~Running() { innermostRunning = outer_; }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;

 private:
  Engine* outer_;
};

Engine* Engine::running() { return innermostRunning; }

Engine* Engine::current() {
  if (Engine* e = running()) return e;
  return newestLive;
}

// [SECTION] engine
Engine::Engine(EngineOptions options) : options_(std::move(options)), random_(options_.seed) {
  // Joins the thread's list at its newest end; the destructor can take an engine out at any
  // position.
  olderLive_ = newestLive;
  if (olderLive_) olderLive_->newerLive_ = this;
  newestLive = this;
  if (options_.clock) {
    clockBase_ = toEpoch(*options_.clock);
  } else {
    // local wall time as if it were UTC, so fromEpoch gives the local fields
    time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    clockBase_ = static_cast<double>(timegm(&local));
  }
}

Engine::~Engine() {
  {
    // Makes this engine the current one during teardown, so code run by the systems, the scene or
    // the services finds it through current(). The scope closes before the engine leaves the list.
    Running running(*this);
    if (scene_) {
      // Systems are told while the scene still exists, since they receive a reference to it.
      for (auto* s : systems_) s->sceneUnloading(*this, *scene_);
      scene_.reset();
    }
    scheduler_.clear();
    systems_.clear();
    while (!services_.empty()) services_.pop_back();  // newest first: a later service may use an earlier one
  }
  // With engines A, B and C alive, destroying B links C back to A and A forward to C; destroying C
  // makes B the newest.
  if (newerLive_) newerLive_->olderLive_ = olderLive_;
  else newestLive = olderLive_;
  if (olderLive_) olderLive_->newerLive_ = newerLive_;
}

// The clock moves only with the real seconds given to frame(), so it stands still between frames
// and ignores timeScale.
DateTime Engine::localNow() const { return fromEpoch(clockBase_ + time_.unscaledTime); }

void Engine::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
  builders_[buildIndex] = {std::move(name), std::move(builder)};
}

void Engine::loadScene(int buildIndex) {
  if (inFrame_)
    pendingLoad_ = buildIndex;
  else
    doLoad(buildIndex);
}

void Engine::loadSceneNow(int buildIndex) {
  if (inFrame_) {
    // A later request in the same frame overwrites this one, so the last one wins.
    pendingLoad_ = buildIndex;
    return;
  }
  doLoad(buildIndex);
}

AsyncOperationPtr Engine::loadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  // The caller and the list share the operation, so the caller may go on reading it after doLoad
  // has cleared the list.
  asyncLoads_.push_back(AsyncLoad{buildIndex, op, 0});
  return op;
}

void Engine::doLoad(int buildIndex) {
  auto it = builders_.find(buildIndex);
  // An unknown index leaves the present scene and its pending work untouched.
  if (it == builders_.end()) {
    log::line("scene " + std::to_string(buildIndex) + " is not in the build");
    return;
  }
  Running running(*this);
  // Stores are written before the old scene and its components go away.
  persist();
  if (scene_) {
    for (auto* s : systems_) s->sceneUnloading(*this, *scene_);
    scene_.reset();  // every object of the old scene is destroyed
  }
  scheduler_.clear();
  // These are bare pointers into the scene just freed and must go before the next runStarts.
  pendingStart_.clear();
  asyncLoads_.clear();  // a load started by the old scene ends with it
  fixedAccumulator_ = 0.0;
  // Set before the builder runs, so activeScene() already gives the new scene while it is being
  // filled.
  scene_ = std::make_unique<Scene>(*this, buildIndex, it->second.first);
  {
    // The inner braces end the SceneBuild before the systems hear of the new scene.
    SceneBuild build(*scene_);
    it->second.second(*scene_);
  }
  for (auto* s : systems_) s->sceneLoaded(*this, *scene_);
}

void Engine::componentWoken(Component& c) {
  updateEnableState(c);
}

void Engine::updateEnableState(Component& c) {
  if (!c.awoken_ || c.destroyed_) return;
  const bool on = c.isActiveAndEnabled();
  if (on == c.enabledNotified_) return;
  // Recorded before the callbacks because they may come back here: if onEnable calls
  // setEnabled(false), the nested call sees true against false and sends onDisable.
  c.enabledNotified_ = on;
  c.gameObject().scene().setLive(c, on);
  if (on) {
    c.onEnable();
    // Switching off and on again before the first start queues the component twice; runStarts
    // skips the second entry through started_.
    if (!c.started_) pendingStart_.push_back(&c);
  } else {
    c.onDisable();
  }
}

void Engine::dropPendingStarts() {
  pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                     [](Component* c) { return c->destroyed_; }),
                      pendingStart_.end());
}

void Engine::runStarts() {
  while (!pendingStart_.empty()) {
    std::vector<Component*> batch;
    // start() may enable further components, which adds to pendingStart_; swapping keeps the
    // loop's vector unchanged, and the outer loop then takes the new ones in the same call.
    batch.swap(pendingStart_);
    for (Component* c : batch) {
      // One passed over here as inactive is not lost: updateEnableState queues it again when it is
      // next enabled.
      if (c->started_ || c->destroyed_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->start();
    }
  }
}

template <class F>
void Engine::forEachLive(Scene::Phase phase, F f) {
  if (!scene_) return;
  Scene* scene = scene_.get();
  // A copy of the list: components added during the pass wait for the next one, and one switched
  // off or destroyed during it is passed over.
  livePass_.assign(scene->live(phase).begin(), scene->live(phase).end());
  for (Component* c : livePass_) {
    // A component created during update() can already be in the live list, but it gets no
    // lateUpdate() until its start() has run.
    if (!c->started_ || c->destroyed_ || !c->enabledNotified_) continue;
    f(*c);
    // The copied pointers belong to the old scene and must not be followed once it has been
    // replaced.
    if (scene_.get() != scene) return;
  }
}

void Engine::stepAsyncLoads() {
  for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
    AsyncLoad& l = asyncLoads_[i];
    // An operation whose index has no builder is marked done but stays listed, so without this it
    // would ask for its load every frame.
    if (l.op->isDone) continue;
    // At least one frame, which also keeps the division below from dividing by zero. With 12
    // frames, progress is 0.45 after 6 and 0.9 after 12.
    const int n = std::max(1, options_.asyncLoadFrames);
    if (l.framesDone < n) ++l.framesDone;
    // progress climbs to 0.9 while loading and waits there until activation is allowed
    l.op->progress = 0.9f * static_cast<float>(l.framesDone) / static_cast<float>(n);
    // A request already waiting goes first; among several ready loads the earliest in the list is
    // taken.
    if (l.framesDone >= n && l.op->allowSceneActivation && !pendingLoad_) pendingLoad_ = l.buildIndex;
  }
}

void Engine::frame(double realSeconds) {
  Running running(*this);
  if (pendingLoad_ && !inFrame_) {
    int idx = *pendingLoad_;
    pendingLoad_.reset();
    doLoad(idx);
  }
  inFrame_ = true;
  time_.unscaledDeltaTime = static_cast<float>(realSeconds);
  time_.unscaledTime += realSeconds;
  double scaled = std::min(realSeconds, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
  // physics steps on the scaled clock; a frame too long for its steps loses the time beyond
  // them, so a slow machine sees the game slow down rather than fall further behind each frame
  const double fixed = time_.fixedDeltaTime;
  if (fixed > 0 && time_.maximumFixedSteps > 0) {
    // With steps of 0.02, a limit of 5, 0.01 left over and 0.2 scaled seconds, 10 steps are due; 5
    // of them (0.1 s) are cut, so 5 run and 0.01 is left over again. The tiny addition counts a
    // step that rounding left just short.
    const double due = std::floor((fixedAccumulator_ + scaled + 1e-9) / fixed);
    if (due > time_.maximumFixedSteps) scaled -= (due - time_.maximumFixedSteps) * fixed;
  }
  time_.deltaTime = static_cast<float>(scaled);

  runStarts();

  fixedAccumulator_ += scaled;
  const double frameEndTime = time_.time + scaled;
  for (int steps = 0; fixed > 0 && fixedAccumulator_ + 1e-9 >= fixed; ++steps) {
    if (time_.maximumFixedSteps > 0 && steps == time_.maximumFixedSteps) break;  // rounding never adds one
    fixedAccumulator_ -= fixed;
    time_.fixedTime += fixed;
    // During a step the clock shows the step's own time, never past the end of the frame, and
    // deltaTime is the step length; both get their frame values back after the loop.
    time_.time = std::min(time_.fixedTime, frameEndTime);
    time_.deltaTime = static_cast<float>(fixed);
    forEachLive(Scene::kFixedUpdate, [](Component& c) { c.fixedUpdate(); });
    for (auto* s : systems_) s->fixedStep(*this, static_cast<float>(fixed));
    runStarts();
  }
  time_.time = frameEndTime;
  time_.deltaTime = static_cast<float>(scaled);
  // The part of a step left over: 0.005 of 0.02 gives 0.25. Without fixed steps it is 1.
  time_.fixedFraction = fixed > 0 ? static_cast<float>(std::clamp(fixedAccumulator_ / fixed, 0.0, 1.0)) : 1.0f;

  runStarts();
  forEachLive(Scene::kUpdate, [](Component& c) { c.update(); });
  for (auto* s : systems_) s->afterUpdate(*this);
  scheduler_.runDue(time_.frameCount, time_.time, time_.unscaledTime);
  forEachLive(Scene::kLateUpdate, [](Component& c) { c.lateUpdate(); });
  for (auto* s : systems_) s->draw(*this);
  scheduler_.runEndOfFrame(time_.frameCount, time_.time, time_.unscaledTime);
  if (scene_) scene_->removeDestroyed();
  stepAsyncLoads();
  for (auto* s : systems_) s->frameEnd(*this);
  ++time_.frameCount;
  inFrame_ = false;

  if (pendingLoad_) {
    int idx = *pendingLoad_;
    pendingLoad_.reset();
    // Copied first, because a successful doLoad clears asyncLoads_. Operations for other scenes
    // are dropped there and never become done.
    std::vector<AsyncLoad> finishing;
    for (auto& l : asyncLoads_)
      if (l.buildIndex == idx && l.framesDone >= std::max(1, options_.asyncLoadFrames)) finishing.push_back(l);
    doLoad(idx);
    for (auto& l : finishing) {
      l.op->progress = 1.0f;
      l.op->isDone = true;
    }
  }
}

void Engine::quit() {
  if (quit_) return;
  quit_ = true;
  persist();
}

void Engine::setPaused(bool paused) {
  Running running(*this);
  if (scene_)
    for (Component* c : scene_->components_)
      if (!c->destroyed_ && c->awoken_) c->onApplicationPause(paused);
  // Comes after the components have been told, so what they set in onApplicationPause is written
  // too.
  if (paused) persist();
}

void Engine::persist() {
  Running running(*this);
  for (auto* s : systems_) s->persist(*this);
}

void Engine::addSystem(EngineSystem* system) {
  // A system added twice is still called once per phase; systems are called in the order they were
  // added.
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::dispatchTrigger(Collider& trigger, Collider& other, TriggerPhase phase) {
  Running running(*this);
  // Both objects hear of it, as in any engine: the trigger's components and the other's.
  auto send = [phase](GameObject& o, Collider& with) {
    // GetComponents returns a separate list, so a handler may add components without disturbing
    // the loop. Activity is checked before each call because an earlier handler may have switched
    // off or destroyed a later component.
    for (auto* c : o.GetComponents<Component>()) {
      if (!c->isActiveAndEnabled()) continue;
      switch (phase) {
        case TriggerPhase::Enter: c->onTriggerEnter(with); break;
        case TriggerPhase::Stay: c->onTriggerStay(with); break;
        case TriggerPhase::Exit: c->onTriggerExit(with); break;
      }
    }
  };
  send(trigger.gameObject(), other);
  // When both colliders sit on one object, its components hear of the event once, not twice.
  if (&other.gameObject() != &trigger.gameObject()) send(other.gameObject(), trigger);
}

void Engine::dispatchCollision(GameObject& self, const Collision& col, CollisionPhase phase) {
  Running running(*this);
  // Only self's components are told; the other object hears nothing from this call.
  for (auto* c : self.GetComponents<Component>()) {
    if (!c->isActiveAndEnabled()) continue;
    switch (phase) {
      case CollisionPhase::Enter: c->onCollisionEnter(col); break;
      case CollisionPhase::Stay: c->onCollisionStay(col); break;
      case CollisionPhase::Exit: c->onCollisionExit(col); break;
    }
  }
}

}  // namespace kb

// The engine's lifecycle, frame order, delayed calls, routines, scenes and templates.
#include <gtest/gtest.h>

#include <functional>

#include "platform/runtime/Collider.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Registry.h"

using namespace kb;

namespace {

// One list shared by the probes, the systems and the scene builders, so lines from different
// sources keep their relative order. Being static, it outlives a single test, which is why the
// fixture empties it before each one.
std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes one line per engine callback, prefixed with its id, so a test can compare a whole frame
// with a list of strings. Ids set inside a scene or template builder already show in the awake
// line, because waking waits until the builder has returned.
class Probe : public Component {
 public:
  std::string id = "p";
  int value = 0;
  GameObject* other = nullptr;
  Ref<GameObject> kept;
  void awake() override { journal().push_back(id + ".awake"); }
  void onEnable() override { journal().push_back(id + ".enable"); }
  void start() override { journal().push_back(id + ".start"); }
  void update() override { journal().push_back(id + ".update"); }
  void fixedUpdate() override { journal().push_back(id + ".fixed"); }
  void lateUpdate() override { journal().push_back(id + ".late"); }
  void onDisable() override { journal().push_back(id + ".disable"); }
  void onDestroy() override { journal().push_back(id + ".destroy"); }
  // The tag written is that of the other object's collider, not the probe's own, so the line tells
  // who was met.
  void onTriggerEnter(Collider& c) override { journal().push_back(id + ".enter " + c.tag()); }
  void Ping() { journal().push_back(id + ".Ping"); }
  void Add(int n) { value += n; }
  // The two parameters have different types so that a call by name has to convert each argument
  // separately.
  void Mark(std::string s, float f) { journal().push_back(id + ".Mark " + s + " " + formatFloat(f)); }
};

// Overrides none of the frame callbacks, so a scene can hold a component that the frame has
// nothing to call on.
class Quiet : public Component {
 public:
  int calls = 0;
  void Tick() { ++calls; }
};

// The strings given here are the names that Invoke, Registry::call and the field lookups use. An
// operation left out could still be called from C++ but not by name.
void registerProbe(Registry& r) {
  r.add<Probe>("Probe")
      .field("id", &Probe::id)
      .field("value", &Probe::value)
      .field("other", &Probe::other)
      .field("kept", &Probe::kept)
      .op("Ping", &Probe::Ping)
      .op("Add", &Probe::Add)
      .op("Mark", &Probe::Mark);
  r.add<Quiet>("Quiet").op("Tick", &Quiet::Tick);
}

// An engine whose registry knows the probes.
struct ProbeEngine : Engine {
  // Registers in the constructor, so the names are known before a test can build a scene or invoke
  // anything by name.
  explicit ProbeEngine(EngineOptions o = {}) : Engine(std::move(o)) { registerProbe(registry()); }
};

struct RuntimeTest : ::testing::Test {
  // Runs before each test, so lines a previous engine wrote while shutting down cannot leak into
  // the next expectation.
  void SetUp() override { journal().clear(); }
  // Returns what was written since the last call and empties the journal. Tests also call it for
  // the clearing alone, to drop set-up lines before the part they check.
  std::vector<std::string> take() {
    auto j = journal();
    journal().clear();
    return j;
  }
};

using Lines = std::vector<std::string>;

// Waking is held back until the builder is done: "built" comes before "a.awake". The start call
// then waits for the first frame, where it precedes even the fixed step.
TEST_F(RuntimeTest, SceneObjectsWakeAfterTheBuildAndRunTheFrameInOrder) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) {
    auto* a = s.create("A").AddComponent<Probe>();
    a->id = "a";
    GameObject& hidden = s.create("Hidden");
    hidden.SetActive(false);
    hidden.AddComponent<Probe>()->id = "h";  // inactive: does not wake
    journal().push_back("built");
  });
  e.loadSceneNow(0);
  EXPECT_EQ(take(), (Lines{"built", "a.awake", "a.enable"}));
  // Makes the physics step as long as the frame below, so exactly one fixed step falls due in it.
  e.time().fixedDeltaTime = 1.0f / 60.0f;
  e.frame(1.0 / 60.0);
  EXPECT_EQ(take(), (Lines{"a.start", "a.fixed", "a.update", "a.late"}));
  e.activeScene()->find("/Hidden");
  // Walks the roots because lookups by name skip inactive objects, while roots() still lists them.
  for (auto* o : e.activeScene()->roots())
    if (o->name == "Hidden") o->SetActive(true);
  // No frame has run since SetActive: the first activation calls awake and enable within the call
  // itself.
  EXPECT_EQ(take(), (Lines{"h.awake", "h.enable"}));
}

// Stands in for the engine's systems (the physics world, the mixer, the renderer, the stores) and
// writes down when each of their hooks runs.
struct JournalSystem : EngineSystem {
  void fixedStep(Engine&, float) override { journal().push_back("physics.step"); }
  void afterUpdate(Engine&) override { journal().push_back("systems.afterUpdate"); }
  void draw(Engine&) override { journal().push_back("draw"); }
  void frameEnd(Engine&) override { journal().push_back("stores.commit"); }
  void persist(Engine&) override { journal().push_back("stores.persist"); }
  void sceneUnloading(Engine&, Scene& s) override { journal().push_back("unloading " + s.name()); }
  void sceneLoaded(Engine&, Scene& s) override { journal().push_back("loaded " + s.name()); }
};

// Follows one busy frame and then the frame that changes the scene, with a delayed call, a
// routine, a pending removal and an asynchronous load all outstanding at once.
TEST_F(RuntimeTest, OneFrameRunsItsStepsInOrderAndTheStoresCommitBeforeASceneChange) {
  EngineOptions o;
  o.asyncLoadFrames = 2;
  JournalSystem systems;  // outlives the engine, which tells it of the scene's unloading at the end
  ProbeEngine e(o);
  e.addSystem(&systems);
  e.registerScene(0, "S", [](Scene& s) {
    s.create("A").AddComponent<Probe>()->id = "a";
    s.create("Doomed").AddComponent<Probe>()->id = "d";
  });
  e.registerScene(1, "T", [](Scene&) { journal().push_back("built T"); });
  e.loadSceneNow(0);
  const double step = e.time().fixedDeltaTime;  // frames of one physics step each
  // The first frame uses up the start calls, and the take() after it discards them, so the frames
  // compared below hold recurring work only.
  e.frame(step);
  take();

  auto* a = e.activeScene()->find("A")->GetComponent<Probe>();
  // A delay of zero does not run the call on the spot: it waits for the delayed-call step of the
  // next frame, after the updates.
  a->Invoke("Ping", 0.0f);
  // The lambda captures nothing, which matters: a coroutine's captures live in the closure, and
  // this temporary closure is gone by the time the routine resumes.
  a->StartCoroutine("R", []() -> Routine {
    co_await WaitForSeconds{0.0f};
    journal().push_back("a.routine");
    co_await EndOfFrame{};
    journal().push_back("a.endOfFrame");
  }());
  // From here the object takes no further part in the frame: the next one holds no fixed, update
  // or late line for "d", just its final destroy line.
  e.activeScene()->destroy(*e.activeScene()->find("Doomed"));
  auto load = e.loadSceneAsync(1);
  take();

  e.frame(step);
  // Delayed calls come before routines, and both sit between update and lateUpdate. The EndOfFrame
  // wait resumes after drawing, and the destroyed object is removed before the stores commit.
  EXPECT_EQ(take(), (Lines{"a.fixed", "physics.step", "a.update", "systems.afterUpdate", "a.Ping", "a.routine",
                           "a.late", "draw", "a.endOfFrame", "d.destroy", "stores.commit"}));
  EXPECT_EQ(e.activeSceneIndex(), 0);
  // Loading counts up to 0.9 and the switch itself supplies the rest: one of two frames gives 0.9
  // * 1 / 2 = 0.45.
  EXPECT_FLOAT_EQ(load->progress, 0.45f) << "the asynchronous load advanced one of its two frames";

  // the load is ready in this frame: it is carried out after the frame's commit, the stores
  // persisted before the old scene goes
  e.frame(step);
  // Persisting happens here and not in the ordinary frame above. The systems hear of the unloading
  // while the old objects still exist, and of the loading once the new scene is built.
  EXPECT_EQ(take(), (Lines{"a.fixed", "physics.step", "a.update", "systems.afterUpdate", "a.late", "draw",
                           "stores.commit", "stores.persist", "unloading S", "a.disable", "a.destroy", "built T",
                           "loaded T"}));
  EXPECT_EQ(e.activeSceneIndex(), 1);
  EXPECT_TRUE(load->isDone);
}

// Destroying a parent takes its child along. The counts are compared with exactly one, so a child
// reached both by itself and through its parent would show up as a second destroy line.
TEST_F(RuntimeTest, DestroyedObjectsLeaveAtTheEndOfTheFrameAndSceneChangeDestroysAll) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) {
    auto& parent = s.create("Parent");
    parent.AddComponent<Probe>()->id = "parent";
    s.create("Child", &parent).AddComponent<Probe>()->id = "child";
  });
  e.registerScene(1, "T", [](Scene&) {});
  e.loadSceneNow(0);
  e.frame();
  take();
  Scene& s = *e.activeScene();
  s.destroy(*s.find("Parent"));
  EXPECT_EQ(s.find("Child"), nullptr);  // gone from lookups at once
  e.frame();
  auto j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "parent.destroy"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "child.destroy"), 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "child.update"), 0);
  // The object list is checked after the frame, since destroy() hides objects from lookups at once
  // but the removal itself waits for the end of the frame.
  EXPECT_TRUE(s.objects().empty());

  // Loading the same index again runs its builder afresh, giving new objects to destroy. The
  // reference s belongs to the earlier load, so the rest goes through the engine.
  e.loadSceneNow(0);
  take();
  e.loadSceneNow(1);
  // No frame runs between the load and this check: a scene change destroys the old objects within
  // loadSceneNow, not at the end of a later frame.
  j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "parent.destroy"), 1);
  EXPECT_EQ(e.activeSceneIndex(), 1);
}

// A handle gives its object or component while it lives and nothing from the moment it is
// destroyed: a pending removal, the removal at the end of the frame (the memory is freed, the
// handle reads only its token), a scene change and the engine's end alike. A registered handle
// field reads and writes like a pointer field.
TEST_F(RuntimeTest, HandlesKnowWhenTheirObjectIsGone) {
  enum class End { DestroyObject, DestroyComponent, DestroyParent, SceneChange, EngineEnd };
  const std::pair<End, const char*> cases[] = {{End::DestroyObject, "object destroyed"},
                                               {End::DestroyComponent, "component destroyed"},
                                               {End::DestroyParent, "parent destroyed"},
                                               {End::SceneChange, "scene change"},
                                               {End::EngineEnd, "engine gone"}};
  for (const auto& [end, what] : cases) {
    SCOPED_TRACE(what);
    // The handles are declared outside the block that holds the engine, so they outlive it and can
    // be read after every object has been freed.
    Ref<GameObject> object;
    Ref<Probe> probe;
    Ref<Component> asBase;
    {
      ProbeEngine e;
      e.registerScene(0, "S", [](Scene& s) {
        auto& parent = s.create("Parent");
        s.create("Child", &parent).AddComponent<Probe>();
      });
      e.registerScene(1, "T", [](Scene&) {});
      e.loadSceneNow(0);
      Scene& s = *e.activeScene();
      GameObject* child = s.find("Child");
      object = child;
      probe = child->GetComponent<Probe>();
      // Converts a handle to the derived type into one to its base. It must go empty together with
      // the original, which the checks below confirm.
      asBase = probe;
      Ref<GameObject> copy = object;
      ASSERT_EQ(copy.get(), child);
      ASSERT_EQ(probe.get(), child->GetComponent<Probe>());
      EXPECT_FALSE(object.gone());

      // the registry reads and writes a handle field like a pointer
      const FieldInfo* f = e.registry().of(*probe)->field("kept");
      ASSERT_TRUE(f && f->set);
      // The value is set through the registry and read back both directly and through the
      // registry, so the two conversions between a Value and a handle are covered separately.
      EXPECT_TRUE(f->set(*probe, Value(s.find("Parent"))));
      EXPECT_EQ(probe->kept.get(), s.find("Parent"));
      EXPECT_EQ(f->get(*probe).toObject(), s.find("Parent"));

      switch (end) {
        case End::DestroyObject: s.destroy(*child); break;
        case End::DestroyComponent: s.destroy(*probe); break;
        case End::DestroyParent: s.destroy(*s.find("Parent")); break;
        case End::SceneChange: e.loadSceneNow(1); break;
        // Nothing to do here: leaving the enclosing block destroys the engine, and the checks
        // after the block look at the result.
        case End::EngineEnd: break;
      }
      if (end != End::EngineEnd) {
        EXPECT_EQ(probe.get(), nullptr) << "gone at once";
        EXPECT_EQ(asBase.get(), nullptr);
        // Destroying just the component leaves its object alive, so that one case expects a
        // non-null object handle while both component handles are already empty.
        EXPECT_EQ(object.get() == nullptr, end != End::DestroyComponent);
        e.frame();  // the removal frees them
        EXPECT_EQ(probe.get(), nullptr);
        EXPECT_EQ(object.get() == nullptr, end != End::DestroyComponent);
      }
    }
    // The engine is gone by now in each case, so even the object that survived the destruction of
    // its component has to read as null.
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_TRUE(object.gone());
    // A null get() alone cannot tell a handle that lost its object from one that never had any;
    // gone() is true for the first and false for the second.
    EXPECT_FALSE(Ref<GameObject>().gone()) << "never set is not gone";
  }
}

TEST_F(RuntimeTest, DelayedCallsRunByNameOnScaledTimeAndCancelByName) {
  ProbeEngine e;  // 60 fps
  e.registerScene(0, "S", [](Scene& s) { s.create("A").AddComponent<Probe>()->id = "a"; });
  e.loadSceneNow(0);
  auto* p = e.activeScene()->findObjectOfType<Probe>();
  // Asking for the same name twice queues two separate calls; the second does not replace the
  // first, so both are counted when they fall due.
  p->Invoke("Ping", 0.5f);
  p->Invoke("Ping", 0.5f);
  p->Invoke("Add", 0.1f);  // takes an argument: refused with a log line, nothing runs
  p->Invoke("Ping", 1.0f);
  EXPECT_TRUE(p->IsInvoking("Ping"));
  // At 60 frames a second, 29 frames reach 0.483 s, just short of the delay; the thirtieth reaches
  // 0.5 s and runs both calls.
  for (int i = 0; i < 29; ++i) e.frame();
  take();
  e.frame();  // t = 0.5
  auto j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.Ping"), 2);
  // Cancelling goes by name and takes every pending call of that name, whatever its due time.
  p->CancelInvoke("Ping");  // the call at 1.0 goes too
  EXPECT_FALSE(p->IsInvoking("Ping"));
  // Delays count game time, which stands still at scale 0, so sixty frames bring the new call no
  // closer.
  e.time().timeScale = 0;  // paused: nothing is due
  p->Invoke("Ping", 0.1f);
  for (int i = 0; i < 60; ++i) e.frame();
  j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.Ping"), 0);
  e.time().timeScale = 1;
  // Six frames of 1/60 s make up the 0.1 s delay. The paused frames contributed nothing, so the
  // call runs exactly once now.
  for (int i = 0; i < 6; ++i) e.frame();
  j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.Ping"), 1);
}

TEST_F(RuntimeTest, DelayedCallsAndRoutinesDieWithTheirComponent) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) { s.create("A").AddComponent<Probe>()->id = "a"; });
  e.loadSceneNow(0);
  auto* p = e.activeScene()->findObjectOfType<Probe>();
  bool resumed = false;
  p->Invoke("Ping", 0.1f);
  // The flag is passed as a parameter rather than captured: parameters are kept in the coroutine's
  // own frame, while captures would vanish with this temporary lambda.
  p->StartCoroutine("R", [](bool& flag) -> Routine {
    co_await WaitForSeconds{0.1f};
    flag = true;
  }(resumed));
  e.activeScene()->destroy(p->gameObject());
  // Twenty frames are a third of a second, well past both 0.1 s delays, so anything still pending
  // would have run by now.
  for (int i = 0; i < 20; ++i) e.frame();
  auto j = take();
  EXPECT_EQ(std::count(j.begin(), j.end(), "a.Ping"), 0);
  EXPECT_FALSE(resumed);
  // Checks that the routine was really dropped, not merely left suspended for good.
  EXPECT_EQ(e.scheduler().runningRoutines(), 0u);
}

// One routine goes through each kind of wait in turn and notes the frame or time at which it
// resumes, so a wait that ends a frame early or late changes a line.
TEST_F(RuntimeTest, RoutinesWaitSecondsFramesEndOfFrameAndAsyncOperations) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) { s.create("A").AddComponent<Probe>()->id = "a"; });
  e.loadSceneNow(0);
  auto* p = e.activeScene()->findObjectOfType<Probe>();
  // The operation is made by hand, so the test decides when it finishes; no load stands behind it.
  auto op = std::make_shared<AsyncOperation>();
  std::vector<std::string> steps;
  auto routine = [](Engine& eng, std::vector<std::string>& out, AsyncOperationPtr o) -> Routine {
    out.push_back("begin f" + std::to_string(eng.time().frameCount));
    co_await NextFrame{};
    out.push_back("next f" + std::to_string(eng.time().frameCount));
    co_await WaitForSeconds{0.5f};
    out.push_back("0.5s t" + formatFloat(static_cast<float>(std::round(eng.time().time * 100) / 100)));
    co_await EndOfFrame{};
    out.push_back("eof");
    co_await o;
    out.push_back("async");
  };
  p->StartCoroutine("R", routine(e, steps, op));
  EXPECT_EQ(steps, (Lines{"begin f0"}));  // runs at once up to its first wait
  e.frame();                              // frame 0: a routine started in it waits for the next
  EXPECT_EQ(steps.size(), 1u);
  e.frame();
  EXPECT_EQ(steps.back(), "next f1");
  // The wait starts at 2/60 s, so it is due at 32/60 = 0.533 s, written as 0.53. That is the
  // thirtieth frame of this loop, and the end-of-frame wait resumes in the same one.
  for (int i = 0; i < 31; ++i) e.frame();
  EXPECT_EQ(steps[2], "0.5s t0.53");
  EXPECT_EQ(steps[3], "eof");
  // The operation is not done yet, so these frames must leave the list at its four lines.
  for (int i = 0; i < 5; ++i) e.frame();
  EXPECT_EQ(steps.size(), 4u);
  op->isDone = true;
  e.frame();
  EXPECT_EQ(steps.back(), "async");
  EXPECT_EQ(e.scheduler().runningRoutines(), 0u);
}

TEST_F(RuntimeTest, StopCoroutineByNameAndDeactivationStopsRoutines) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) { s.create("A").AddComponent<Probe>(); });
  e.loadSceneNow(0);
  auto* p = e.activeScene()->findObjectOfType<Probe>();
  int ticks = 0;
  // Never finishes by itself, so a routine that is no longer running must have been stopped from
  // outside.
  auto loop = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await NextFrame{};
    }
  };
  p->StartCoroutine("Loop", loop(ticks));
  p->StartCoroutine("Other", loop(ticks));
  // Both routines come from the same function, so stopping is by the name given at the start, and
  // "Other" keeps running.
  p->StopCoroutine("Loop");
  EXPECT_EQ(e.scheduler().runningRoutines(), 1u);
  // Deactivating stops the routines at once, without a frame in between. The count is checked
  // before anything could resume.
  p->gameObject().SetActive(false);
  EXPECT_EQ(e.scheduler().runningRoutines(), 0u);
  p->StartCoroutine("Late", loop(ticks));  // an inactive object starts none
  EXPECT_EQ(e.scheduler().runningRoutines(), 0u);
}

TEST_F(RuntimeTest, AsynchronousLoadReportsProgressThenSwitchesScene) {
  EngineOptions o;
  o.asyncLoadFrames = 10;
  ProbeEngine e(o);
  e.registerScene(0, "S", [](Scene&) {});
  e.registerScene(1, "T", [](Scene& s) { s.create("InT"); });
  e.loadSceneNow(0);
  auto op = e.loadSceneAsync(1);
  std::vector<float> progress;
  // The limit of 100 turns a load that never finishes into a failed assertion instead of an
  // endless loop.
  while (!op->isDone && progress.size() < 100) {
    e.frame();
    progress.push_back(op->progress);
  }
  ASSERT_TRUE(op->isDone);
  EXPECT_EQ(e.activeSceneIndex(), 1);
  EXPECT_NE(e.activeScene()->find("InT"), nullptr);
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  // The first of ten loading frames gives 0.9 * 1 / 10 = 0.09. The jump to 1 comes with the scene
  // change, in the frame that ends the loop.
  EXPECT_FLOAT_EQ(progress.front(), 0.09f);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
}

TEST_F(RuntimeTest, TemplatesAreNamedCloneAndWakeInTheSameCall) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) { s.create("Holder"); });
  e.loadSceneNow(0);
  // The builder receives the parent to build under and returns the root it made; instantiate()
  // renames that root by adding "(Clone)".
  e.resources().registerTemplate("Car3", [](Scene& s, GameObject* parent) -> GameObject& {
    GameObject& root = s.create("Car3", parent);
    root.AddComponent<Probe>()->id = "car";
    s.create("Wheel", &root);
    return root;
  });
  Scene& s = *e.activeScene();
  GameObject* holder = s.find("Holder");
  GameObject* car = e.resources().instantiate(s, "Car3", holder);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name, "Car3(Clone)");
  EXPECT_EQ(car->parent(), holder);
  // The line carries "car" although the id is set after AddComponent, so waking happened after the
  // builder returned, yet still inside instantiate(), since no frame has run.
  EXPECT_EQ(take(), (Lines{"car.awake", "car.enable"}));
  EXPECT_EQ(s.find("/Holder/Car3(Clone)/Wheel"), car->findChild("Wheel"));
  // An unknown template name yields a null pointer, so callers have to check the result.
  EXPECT_EQ(e.resources().instantiate(s, "Nope"), nullptr);
}

// The inactive object is made first and shares its name and tag with the active one, so a lookup
// that ignored activity would return the wrong one.
TEST_F(RuntimeTest, LookupsByNameTagAndTypeSkipInactiveObjects) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) {
    auto& a = s.create("Same");
    a.tag = "Car";
    a.SetActive(false);
    auto& b = s.create("Same");
    b.tag = "Car";
    b.AddComponent<Probe>()->id = "b";
  });
  e.loadSceneNow(0);
  Scene& s = *e.activeScene();
  EXPECT_TRUE(s.find("Same")->activeSelf());
  EXPECT_EQ(s.findAllWithTag("Car").size(), 1u);
  EXPECT_EQ(s.findObjectOfType<Probe>()->id, "b");
  EXPECT_EQ(s.findComponentByTypeName("Probe"), s.findObjectOfType<Probe>());
  EXPECT_EQ(s.find("Missing"), nullptr);
  EXPECT_EQ(s.findWithTag("Player"), nullptr);
}

// Arguments are converted when nothing is lost. A bad type, a fraction for an int, a missing
// argument or an unknown name makes the call return false.
TEST_F(RuntimeTest, RegistryCallsOperationsWithConvertedArgumentsAndRefusesBadOnes) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) { s.create("A").AddComponent<Probe>()->id = "a"; });
  e.loadSceneNow(0);
  auto* p = e.activeScene()->findObjectOfType<Probe>();
  const Registry& r = e.registry();
  struct Case {
    const char* op;
    std::vector<Value> args;
    bool ok;
  };
  const Case cases[] = {
      {"Add", {Value(3)}, true},
      {"Add", {Value(2.0f)}, true},        // a whole float fits an int
      {"Add", {Value(2.5f)}, false},       // a fraction does not
      {"Add", {Value("x")}, false},
      {"Add", {}, false},
      {"Mark", {Value("s"), Value(1)}, true},  // an int fits a float
      {"Nope", {}, false},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(r.call(*p, c.op, c.args, &error), c.ok) << c.op << ": " << error;
  }
  // The two accepted additions give 3 + 2 = 5. The refused ones have left the value untouched.
  EXPECT_EQ(p->value, 5);
  const FieldInfo* f = r.of(*p)->field("value");
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->set(*p, Value(9)));
  // Setting a field follows the same rule as calling: text that cannot become an int is refused,
  // and the 9 set before stays.
  EXPECT_FALSE(f->set(*p, Value("nine")));
  EXPECT_EQ(f->get(*p).text(), "9");
}

// Just one of the colliders is a trigger, yet probes on both objects are told.
TEST_F(RuntimeTest, TriggerEventsReachBothObjects) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) {
    auto& zone = s.create("Zone");
    zone.AddComponent<Collider>()->isTrigger = true;
    zone.AddComponent<Probe>()->id = "zone";
    auto& car = s.create("Car");
    car.tag = "Player";
    car.AddComponent<Collider>();
    car.AddComponent<Probe>()->id = "car";
  });
  e.loadSceneNow(0);
  take();
  Scene& s = *e.activeScene();
  s.find("Zone")->tag = "Zone";
  // Dispatches the event directly, without positions or a physics step, so the test covers
  // delivery alone.
  e.dispatchTrigger(*s.find("Zone")->GetComponent<Collider>(), *s.find("Car")->GetComponent<Collider>(),
                    TriggerPhase::Enter);
  // Each probe names the object it met: the zone's line holds the car's tag and the car's line the
  // zone's.
  EXPECT_EQ(take(), (Lines{"zone.enter Player", "car.enter Zone"}));
}

TEST_F(RuntimeTest, LocalClockRunsFromTheGivenStart) {
  EngineOptions o;
  o.clock = DateTime::parse("2026-12-31T23:59:58");
  ASSERT_TRUE(o.clock);
  ProbeEngine e(o);
  e.registerScene(0, "S", [](Scene&) {});
  e.loadSceneNow(0);
  // 180 frames of 1/60 s are three seconds, which carries 23:59:58 over midnight into the next
  // day, month and year.
  for (int i = 0; i < 180; ++i) e.frame();
  EXPECT_EQ(e.localNow().iso(), "2027-01-01T00:00:01");
  // Parsing checks the calendar as well as the pattern: a day that February never has and a month
  // written with one digit are both refused.
  EXPECT_FALSE(DateTime::parse("2026-02-30T10:00:00"));
  EXPECT_FALSE(DateTime::parse("2026-1-01T10:00:00"));
}

// A probe that is also a Probe: found by lookups of either type.
class LoudProbe : public Probe {};

// What the type lookups find, in order, as the scene changes under them (the lists behind them are
// kept on every add, switch and removal, not rebuilt).
TEST_F(RuntimeTest, TypeLookupsFollowAddsSwitchesAndRemovalsInCreationOrder) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) {
    s.create("A");
    s.create("B").AddComponent<Probe>()->id = "b";
    // This type is not registered by name, so finding it rests on its C++ type alone.
    s.create("C").AddComponent<LoudProbe>()->id = "c";
  });
  e.registerScene(1, "T", [](Scene& s) { s.create("D").AddComponent<Probe>()->id = "d"; });
  e.loadSceneNow(0);
  // Belongs to scene 0, as do the object pointers below, and is used just in the steps before the
  // change to scene 1.
  Scene* s = e.activeScene();
  // Asks the engine for the active scene on each call, so the same helper still works after the
  // step that switches scenes.
  auto ids = [&](bool includeInactive) {
    std::string out;
    for (Probe* p : e.activeScene()->findObjectsOfType<Probe>(includeInactive)) out += p->id;
    return out;
  };
  // Checked separately from the list, since the first match has to agree with the list's first
  // entry in every state.
  auto first = [&](bool includeInactive) {
    Probe* p = e.activeScene()->findObjectOfType<Probe>(includeInactive);
    return p ? p->id : std::string("-");
  };
  auto obj = [&](const char* name) { return e.activeScene()->find(std::string("/") + name); };
  GameObject* a = obj("A");
  GameObject* b = obj("B");
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string active, all, firstActive, firstAll;
  };
  // The steps build on each other, so their order matters. Results follow the creation order of
  // the objects, then the order of adding on one object: "a" is added last but leads, while "k"
  // sits on a later object and ends the list.
  const std::vector<Step> steps = {
      {"as built", [] {}, "bc", "bc", "b", "b"},
      {"a probe added to the first object comes first", [&] { a->AddComponent<Probe>()->id = "a"; }, "abc", "abc", "a", "a"},
      {"a second one on it follows it", [&] { a->AddComponent<Probe>()->id = "A"; }, "aAbc", "aAbc", "a", "a"},
      {"its object switched off", [&] { a->SetActive(false); }, "bc", "aAbc", "b", "a"},
      {"a child of an inactive object", [&] { s->create("Kid", a).AddComponent<Probe>()->id = "k"; }, "bc", "aAbck", "b", "a"},
      {"switched on again", [&] { a->SetActive(true); }, "aAbck", "aAbck", "a", "a"},
      {"a disabled component is still found", [&] { b->GetComponent<Probe>()->setEnabled(false); }, "aAbck", "aAbck", "a", "a"},
      {"destroyed: gone at once", [&] { s->destroy(*a); }, "bc", "bc", "b", "b"},
      {"and after the end of the frame", [&] { e.frame(); }, "bc", "bc", "b", "b"},
      {"another scene has its own", [&] { e.loadSceneNow(1); }, "d", "d", "d", "d"},
  };
  // After each change the lookups are compared with and without inactive objects, so a list
  // updated for one view but not the other is noticed.
  for (const Step& st : steps) {
    st.act();
    EXPECT_EQ(ids(false), st.active) << st.what;
    EXPECT_EQ(ids(true), st.all) << st.what;
    EXPECT_EQ(first(false), st.firstActive) << st.what;
    EXPECT_EQ(first(true), st.firstAll) << st.what;
  }
  // Scene 0 is built anew here, so the earlier changes are undone. Asking for the derived type
  // must not return the plain Probe on "B".
  e.loadSceneNow(0);
  ASSERT_EQ(e.activeScene()->findObjectsOfType<LoudProbe>().size(), 1u);
  EXPECT_EQ(e.activeScene()->findObjectsOfType<LoudProbe>()[0]->id, "c");
}

// The frame calls the components that are active and enabled, in creation order, as they are
// switched on and off, destroyed, or made during the frame.
TEST_F(RuntimeTest, TheFrameCallsWhatIsActiveAndEnabledInCreationOrder) {
  ProbeEngine e;
  e.registerScene(0, "S", [](Scene& s) {
    auto& holder = s.create("Holder");
    holder.AddComponent<Probe>()->id = "h";
    s.create("Kid", &holder).AddComponent<Probe>()->id = "k";
    s.create("Other").AddComponent<Probe>()->id = "o";
    s.create("Still").AddComponent<Quiet>();  // no frame calls of its own
  });
  e.loadSceneNow(0);
  e.frame();
  Scene& s = *e.activeScene();
  GameObject* holder = s.find("Holder");
  GameObject* kid = s.find("Kid");
  auto* h = holder->GetComponent<Probe>();
  // Drops the lines the step itself caused, runs one frame and joins the ids of the probes that
  // were updated, in calling order: "h.update" and "k.update" become "hk".
  auto updates = [&] {
    take();
    e.frame();
    std::string out;
    for (const std::string& line : take())
      if (line.ends_with(".update")) out += line.substr(0, line.find('.'));
    return out;
  };
  struct Step {
    const char* what;
    std::function<void()> act;
    std::string updated;
  };
  // Each step continues from the state the last one left. Unlike the type lookups, the frame goes
  // by when a component was created: "n" joins the oldest object but runs after "k".
  const std::vector<Step> steps = {
      {"as built", [] {}, "hko"},
      {"a component disabled", [&] { h->setEnabled(false); }, "ko"},
      {"and enabled again, in its place", [&] { h->setEnabled(true); }, "hko"},
      {"the holder switched off takes its child", [&] { holder->SetActive(false); }, "o"},
      {"the child switched off meanwhile stays off", [&] { kid->SetActive(false); holder->SetActive(true); }, "ho"},
      {"moved under an inactive parent",
       [&] {
         // The child is switched on again first, so the step's single loss is "o", which stops
         // because of its new parent and not through a switch of its own.
         kid->SetActive(true);
         GameObject& off = s.create("Off");
         off.SetActive(false);
         s.find("Other")->setParent(&off);
       },
       "hk"},
      {"one added to the oldest object runs after the older components", [&] { holder->AddComponent<Probe>()->id = "n"; }, "hkn"},
      {"destroyed", [&] { s.destroy(*kid); }, "hn"},
  };
  for (const Step& st : steps) {
    st.act();
    EXPECT_EQ(updates(), st.updated) << st.what;
  }
}

// A frame runs at most four physics steps; the time beyond them is dropped from that frame, so the
// game slows down for it rather than owing ever more steps.
TEST_F(RuntimeTest, AFrameRunsAtMostFourPhysicsSteps) {
  // With steps of 0.02 s, whole steps beyond four are dropped and a part step is kept: 0.09 s runs
  // four and keeps 0.01 s, while 0.1 s owes five, loses one and moves the clock by 0.08 s.
  struct Case {
    double frameSeconds;
    int steps;           // physics steps the frame runs
    double gameSeconds;  // how far the game clock moves
  } cases[] = {
      {0.01, 0, 0.01}, {0.02, 1, 0.02}, {0.05, 2, 0.05}, {0.08, 4, 0.08}, {0.09, 4, 0.09},
      {0.1, 4, 0.08},  {0.2, 4, 0.08},  {1.0, 4, 0.0933},  // also cut to the longest frame first
  };
  for (const Case& c : cases) {
    // A new engine for each case, so that time left over from one frame cannot add a step to the
    // next case.
    ProbeEngine e;
    e.registerScene(0, "S", [](Scene& s) { s.create("A").AddComponent<Probe>(); });
    e.loadSceneNow(0);
    take();
    const double before = e.time().time;
    e.frame(c.frameSeconds);
    const auto j = take();
    EXPECT_EQ(std::count(j.begin(), j.end(), "p.fixed"), c.steps) << c.frameSeconds << " s";
    EXPECT_NEAR(e.time().time - before, c.gameSeconds, 1e-4) << c.frameSeconds << " s";
    EXPECT_NEAR(e.time().deltaTime, c.gameSeconds, 1e-4) << "updates see the frame's game time";
  }
}

// An engine kept in a static outlives the thread's own objects at exit and still leaves cleanly.
TEST(EngineExit, AnEngineInAStaticLeavesCleanlyAtExit) {
  // Runs the block in a child process, so its std::exit does not end the test run. Statics are
  // destroyed during that exit, after the main thread's thread-local objects, and a crash there
  // would change the exit status from 0.
  EXPECT_EXIT(
      {
        static Engine kept;
        kept.registerScene(0, "S", [](Scene& s) { s.create("A"); });
        kept.loadSceneNow(0);
        kept.frame();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

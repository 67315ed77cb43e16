// The automation runner's words for the city's parking tasks and street races: start a task,
// let the demo driver park, and wait for a result.
#include "missions/ScriptCommands.h"

#include <cmath>
#include <string>

#include "missions/LevelsParking.h"
#include "missions/ParkingLevel.h"
#include "missions/StreetRace.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/runtime/Value.h"

namespace kb {

namespace {

// The task ring and the demo driver are both looked up on this one object, by its exact name.
GameObject* parkingMissions(Engine& e) { return e.activeScene() ? e.activeScene()->find("ParkingMissions") : nullptr; }

ParkingDemoDriver* demoDriver(Engine& e) {
  GameObject* m = parkingMissions(e);
  return m ? m->GetComponent<ParkingDemoDriver>() : nullptr;
}

// The checks, and placing the car, come before any change to the ring, so a refused command leaves
// the offered task as it was.
ScriptResult parkingStart(ScriptStep& s, ScriptArgs a) {
  GameObject* m = parkingMissions(s.engine);
  auto* ring = m ? m->GetComponent<LevelsParking>() : nullptr;
  if (!ring) return ScriptResult::error("this scene has no parking tasks (load the city: scene 2)");
  const auto task = script::parseWhole(a[0]);
  if (!task || *task < 1 || *task > ring->taskCount())
    return ScriptResult::error("parking-start takes a task number from 1 to " + std::to_string(ring->taskCount()));
  if (ring->running()) return ScriptResult::error("a parking task is running; end it first (press its continue button)");
  // Scripts count tasks from 1 and the lists from 0, so task 1 is index 0.
  const int n = static_cast<int>(*task) - 1;
  GameObject* start = ring->LevelsStart[static_cast<size_t>(n)];
  if (!s.place) return ScriptResult::error("there is no player vehicle to place");
  std::string error;
  if (!s.place(*start, &error)) return ScriptResult::error(error);
  // the task offered now gives way to the one asked for
  for (GameObject* o : ring->LevelsStart)
    if (o) o->SetActive(false);
  // Must be set before StartLevel, which uses LvlNum to choose the bay it shows.
  ring->LvlNum = n;
  ring->StartLevel();
  return ScriptResult::ok();
}

ScriptResult parkingDemo(ScriptStep& s, ScriptArgs) {
  ParkingDemoDriver* demo = demoDriver(s.engine);
  if (!demo) return ScriptResult::error("this scene has no parking tasks (load the city: scene 2)");
  // The driver needs an active level with a bay, because Begin takes its goal from that bay.
  if (!demo->Level || !demo->Level->gameObject().activeInHierarchy() || !demo->Level->bay())
    return ScriptResult::error("no parking task is running (parking-start N first)");
  demo->Begin();
  return ScriptResult::ok();
}

ScriptResult parkingWait(ScriptStep& s, ScriptArgs a) {
  double maxSeconds = 300.0;
  if (!a.empty()) {
    auto d = script::parseNumber(a[0]);
    if (!d || *d < 0) return ScriptResult::error("parking-wait takes a number of seconds");
    maxSeconds = *d;
  }
  ParkingDemoDriver* demo = demoDriver(s.engine);
  ParkingLevel* level = demo ? demo->Level : nullptr;
  if (!level || !level->gameObject().activeInHierarchy())
    return ScriptResult::error("no parking task is running (parking-start N first)");
  // Rounded up, so a short wait still advances: 0.01 s at 60 frames per second is 0.6 and becomes
  // 1 frame. A wait of 0 only looks at the present state.
  const long frames = static_cast<long>(std::ceil(maxSeconds * s.fps));
  for (long i = 0; i < frames && !(level->Finished || level->Failed); ++i) s.advanceFrames(1);
  // Success here means that a result exists; a task that failed on time also ends the wait with
  // ok.
  if (level->Finished || level->Failed) return ScriptResult::ok();
  return ScriptResult::failed("the parking task has no result after " + std::to_string(static_cast<int>(maxSeconds)) + " s");
}

ScriptResult raceWait(ScriptStep& s, ScriptArgs a) {
  double seconds = 600.0;
  if (!a.empty()) {
    const auto n = script::parseWhole(a[0]);
    if (!n || *n <= 0) return ScriptResult::error("race-wait takes a whole number of seconds");
    seconds = static_cast<double>(*n);
  }
  Scene* scene = s.engine.activeScene();
  GameObject* hostObj = scene ? scene->find("StreetRaceManager") : nullptr;
  auto* host = hostObj ? hostObj->GetComponent<StreetRaceManager>() : nullptr;
  if (!host) return ScriptResult::error("there is no street race host in this scene");
  // Holds no ownership: it expires when the host is destroyed, which the raw host pointer cannot
  // show.
  std::weak_ptr<LifeToken> alive = host->lifeToken();
  // Adding 0.5 before the cut rounds to the nearest frame.
  const long frames = static_cast<long>(seconds * s.fps + 0.5);
  for (long i = 0; i < frames && host->racing(); ++i) {
    s.advanceFrames(1);
    // Checked straight after the frame advances and before the loop calls host->racing() again,
    // since the scene may have gone in that frame and taken the host with it.
    if (s.engine.activeScene() != scene || alive.expired()) return ScriptResult::error("the scene changed while waiting for the race");
  }
  // With no race under way the loop is skipped and the command succeeds at once.
  if (!host->racing()) return ScriptResult::ok();
  return ScriptResult::failed("the race is still running after " + formatFloat(static_cast<float>(seconds)) + " s");
}

}  // namespace

void registerMissionCommands(Registry& r) {
  // The two numbers are the least and most arguments. parking-start requires exactly one, so its
  // handler reads a[0] without a test; the waiting commands may get none and check for that first.
  r.addCommand({"parking-start", "parking-start N", 1, 1, parkingStart});
  r.addCommand({"parking-demo", "parking-demo", 0, 0, parkingDemo});
  r.addCommand({"parking-wait", "parking-wait [MAXSECONDS]", 0, 1, parkingWait});
  r.addCommand({"race-wait", "race-wait [SECONDS]", 0, 1, raceWait});
}

}  // namespace kb

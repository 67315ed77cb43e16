/*
 * Judges a parking manoeuvre from start to payout, and can let a demo driver perform it. Enabling
 * ParkingLevel picks the active bay and clears the last result; each fixed step then adds time and
 * touches and tests the car against the bay, until finish fixes the stars and fills the menu.
 * Collect turns those stars into one named operation on the payer. ParkingDemoDriver steers the
 * same car towards the same bay and copies its outcome into public fields. Positions and sizes are
 * in metres, and headings are radians unless a field says degrees.
 */
#include "missions/ParkingLevel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/ParkingTasks.h"
#include "core/TCoin.h"
#include "missions/LevelsParking.h"
#include "missions/TimerCountDown.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/simulation/VehicleController.h"
#include "platform/ui/MiniMap.h"

namespace kb {
namespace {

// Turns the local +Z axis by the rotation and measures its angle on the ground: facing +Z gives 0,
// facing +X gives pi/2.
float yawOf(const Quat& q) {
  const Vec3 f = q * Vec3(0, 0, 1);
  return std::atan2(f.x, f.z);
}
}  // namespace

// [SECTION] ParkingBay
int ParkingBay::Stars(float seconds, int touches) const { return content::parkingStars(DemoSeconds, seconds, touches); }
float ParkingBay::TimeLimit() const { return content::parkingTimeLimit(DemoSeconds); }

// The bay is a rectangle, so a body whose four corners are inside is inside as a whole. Height is
// ignored.
bool ParkingBay::Contains(const Vec3& middle, float yaw, float width, float length) const {
  const Transform& t = gameObject().transform;
  const Vec3 c = t.position();
  const float bayYaw = yawOf(t.rotation());
  // the body's corners in the bay's frame (x across, z along)
  const float cb = std::cos(bayYaw), sb = std::sin(bayYaw);
  // Corners 0 and 1 are the front and 2 and 3 the rear; odd ones are on the right.
  for (int i = 0; i < 4; ++i) {
    const float along = (i < 2 ? 0.5f : -0.5f) * length, across = (i % 2 ? 0.5f : -0.5f) * width;
    // the car's forward is (sin yaw, cos yaw) on (x, z); its right is (cos yaw, -sin yaw)
    const float x = middle.x + along * std::sin(yaw) + across * std::cos(yaw) - c.x;
    const float z = middle.z + along * std::cos(yaw) - across * std::sin(yaw) - c.z;
    const float u = x * cb - z * sb, v = x * sb + z * cb;  // across and along the bay
    // A corner exactly on the line still counts as inside. For an aligned car 2 m wide in a 3 m
    // bay, the corners lie at u = -1 and 1, within 1.5; moved 0.6 m sideways, one reaches 1.6 and
    // the test fails.
    if (std::abs(u) > Width * 0.5f || std::abs(v) > Length * 0.5f) return false;
  }
  return true;
}

// [SECTION] ParkingLot
ai::parking::PlannerSettings ParkingLot::settings() const {
  // Values not set here keep the planner's defaults. Ground from x 0 to 20 and z 10 to 50 becomes
  // plane x 10 to 50 and plane y 0 to 20.
  ai::parking::PlannerSettings s;
  s.margin = 0.2f;  // what the follower may stray from its path, with room to spare
  // the plane's x is the world's z
  s.minX = groundMin.z;
  s.maxX = groundMax.z;
  s.minY = groundMin.x;
  s.maxY = groundMax.x;
  return s;
}

// [SECTION] touches
int newTouches(Engine& engine, const VehicleController& car) {
  if (!car.model()) return 0;
  physics::World* world = PhysicsSystem::of(engine).findWorld(const_cast<VehicleController&>(car).gameObject().scene());
  if (!world) return 0;
  const physics::BodyId body = car.model()->body();
  int n = 0;
  for (const physics::ContactEvent& e : world->events()) {
    // The car may be either side of the pair. Only the Enter phase counts, so leaning on a wall is
    // one touch, not one per step.
    if (e.trigger || e.phase != physics::Phase::Enter || (e.a != body && e.b != body)) continue;
    const std::string& tag = e.otherTag(body);
    if (tag == "Road" || tag == "Ground") continue;
    ++n;
  }
  return n;
}

// [SECTION] ParkingLevel
void ParkingLevel::onEnable() {
  // LevelsParking::StartLevel shows the bay's object before ParkingObj, so the bay is already
  // active when this search runs; in the reverse order bay_ could stay null and fixedUpdate would
  // do nothing. If several bays are active, the last in the list wins.
  bay_ = nullptr;
  for (GameObject* b : Bays)
    if (b && b->activeInHierarchy())
      if (auto* pb = b->GetComponent<ParkingBay>()) bay_ = pb;
  Elapsed = 0.0f;
  Touches = 0;
  Stars = 0;
  Finished = Failed = false;
  paid_ = false;
  inside_ = 0.0f;
  show(Hud, true);
  show(FinishMenu, false);
  show(PayBtn, false);
  drawCountdown();
  // the minimap and the compass point at the bay while the task runs
  if (bay_)
    if (auto* map = gameObject().scene().findObjectOfType<ui::MiniMap>()) map->SetDestination(bay_->gameObject().transform.position());
}

// Covers a task closed before it had a result; finish clears the destination itself. Without a bay
// no destination was set here, so the map is left alone.
void ParkingLevel::onDisable() {
  if (bay_)
    if (auto* map = gameObject().scene().findObjectOfType<ui::MiniMap>()) map->ClearDestination();
}

// With a limit of 90 s and 89.2 s elapsed, 0.8 s remain and are drawn as one second.
void ParkingLevel::drawCountdown() {
  if (!bay_) return;
  // whole seconds left, rounded up: the clock shows 00:00 only when the time is out
  const float left = std::ceil(std::max(0.0f, bay_->TimeLimit() - Elapsed));
  if (CountDownTxt) CountDownTxt->text = TimerCountDown::format(left);
  if (TouchTxt) TouchTxt->text = std::to_string(Touches);
}

void ParkingLevel::fixedUpdate() {
  // Once there is a result, time and touches stand still, so the figures on the menu stay those
  // the stars were worked out from.
  if (!bay_ || Finished || Failed) return;
  VehicleController* car = activePlayerVehicle(engine());
  const float dt = engine().time().fixedDeltaTime;
  Elapsed += dt;
  if (car && car->model()) {
    Touches += newTouches(engine(), *car);
    const vehicle::VehicleModel& m = *car->model();
    const Vec3 f = m.rotation() * vehicle::kForward;
    const float yaw = std::atan2(f.x, f.z);
    const float bayYaw = yawOf(bay_->gameObject().transform.rotation());
    // Both headings come from atan2, so their plain difference can be nearly a full turn: 179 and
    // -179 degrees differ by 358 but are really 2 apart. Wrapping comes before the absolute value
    // for that reason.
    const float off = std::abs(ai::parking::wrapAngle(yaw - bayYaw));
    const Vec3 size = m.figures().dimensions;
    // The heading is compared with the bay's direction and not its axis, so a car parked the wrong
    // way round is about 180 degrees off and does not pass.
    const bool in = bay_->Contains(m.position(), yaw, size.x, size.z) && off <= glm::radians(HeadingTolerance) && m.speed() < 1.0f;
    // One step that fails the test sets the wait back to zero, so the car must settle without a
    // break. With 0.02 s steps and SettleSeconds at 1, that takes about 50 steps in a row.
    inside_ = in ? inside_ + dt : 0.0f;
    if (inside_ >= SettleSeconds) {
      finish(true);
      return;
    }
  }
  // Tested after the settling check, so a car that settles on the very step the time runs out
  // still succeeds.
  if (Elapsed >= bay_->TimeLimit()) {
    finish(false);
    return;
  }
  drawCountdown();
}

void ParkingLevel::finish(bool success) {
  if (auto* map = gameObject().scene().findObjectOfType<ui::MiniMap>()) map->ClearDestination();
  Finished = success;
  Failed = !success;
  // A success is worth at least one star even if the bay's rule gives none; with 0 stars Collect
  // would refuse to pay. A failure has 0.
  Stars = success ? std::max(1, bay_->Stars(Elapsed, Touches)) : 0;
  drawCountdown();
  show(Hud, false);
  show(suc, success);
  show(oneSt, Stars == 1);
  show(twoSt, Stars == 2);
  show(threeSt, Stars == 3);
  show(PanelLose, !success);
  show(FinishMenu, true);
  show(PayBtn, success);
  // Two stars give index 1, by default 400 coins and 1 gem. A failure also gives index 0, which is
  // why success is tested again below; a list that is too short shows 0. These figures are only
  // displayed: the payment comes from the payer's operation, so PayCoins and PayGemCounts must be
  // kept equal to what S1, S2 and S3 pay.
  const size_t k = static_cast<size_t>(std::max(0, Stars - 1));
  const int32_t coins = success && k < PayCoins.size() ? PayCoins[k] : 0;
  const int32_t gems = success && k < PayGemCounts.size() ? PayGemCounts[k] : 0;
  if (PayTxt) PayTxt->text = std::to_string(coins);
  if (PayGemTxt) PayGemTxt->text = std::to_string(gems);
  show(PayGems, gems > 0);
  if (ResultTxt) {
    ResultTxt->text = TimeLabel + " " + TimerCountDown::format(Elapsed) + "   " + TouchLabel + " " + std::to_string(Touches);
  }
  if (VehicleController* car = activePlayerVehicle(engine())) car->inputs() = {};  // nothing left pressed by a script
}

void ParkingLevel::Collect() {
  // one payout per result: the button goes away with the first press
  if (!Finished || paid_ || Stars < 1 || static_cast<size_t>(Stars) > PayOps.size()) return;
  // Set before the call, so a press that arrives during the payment is refused; onEnable clears it
  // for the next task. Three stars call PayOps[2], "S3" by default.
  paid_ = true;
  show(PayBtn, false);
  if (Payer) engine().registry().call(*Payer, PayOps[static_cast<size_t>(Stars - 1)], {});
}

// [SECTION] ParkingStartPoint
void ParkingStartPoint::onTriggerEnter(Collider& other) {
  if (other.tag() == "Player") show(Panel, true);
}

void ParkingStartPoint::onTriggerExit(Collider& other) {
  if (other.tag() == "Player") show(Panel, false);
}

// [SECTION] ParkingDemoDriver
void ParkingDemoDriver::Begin() {
  // Old results are cleared first, so a reader never takes the previous drive's figures for this
  // one's.
  Done = Parked = false;
  PositionError = HeadingError = Time = 0.0f;
  Plans = PlanSteps = 0;
  demo_.reset();
  car_ = activePlayerVehicle(engine());
  // Leaving here with a car but no demo_ is a signal: fixedUpdate reads that pair as a drive that
  // could not start and sets Done.
  if (!car_ || !car_->model() || !Lot || !Level || !Level->bay()) return;
  const Transform& t = Level->bay()->gameObject().transform;
  const ai::parking::Pose goal = ai::parking::toPlane(t.position(), yawOf(t.rotation()));
  demo_ = std::make_unique<ai::parking::ParkingDemo>(*car_, Lot->obstacles, Lot->settings(), goal);
}

void ParkingDemoDriver::Stop() {
  // A drive broken off early is reported as Done with Parked still false.
  if (demo_ && !Done) Done = true;
  demo_.reset();
  if (car_) car_->releaseScriptInputs();
  car_ = nullptr;
}

void ParkingDemoDriver::fixedUpdate() {
  // Comes before the Done test so that a finished drive also drops its planner and its car pointer
  // when the task closes.
  if (demo_ && Level && !Level->gameObject().activeInHierarchy()) Stop();  // the task ended under it
  if (Done) return;
  if (!demo_) {
    if (car_) Done = true;  // asked to drive and could not: nothing to wait for
    return;
  }
  // A true return means the drive is over, parked or not; r.parked tells which. Until then the
  // public results keep the values Begin gave them.
  if (demo_->step(engine().time().fixedDeltaTime)) {
    const auto& r = demo_->result();
    Done = true;
    Parked = r.parked;
    PositionError = r.positionError;
    HeadingError = r.headingError;
    Time = r.time;
    Plans = r.plans;
    PlanSteps = demo_->planSteps();
    // parked: the wheel goes back to the player, the car standing on its handbrake
    if (car_) {
      car_->setScriptInputs(0, 0, 0, 1);
      car_->releaseScriptInputs();
    }
  }
}

// [SECTION] registry
void registerParking(Registry& r) {
  // The operation names include those LevelsParking passes to Invoke, so both places must change
  // together.
  r.add<LevelsParking>("LevelsParking")
      .field("LevelsStart", &LevelsParking::LevelsStart)
      .field("LevelsStartIcon", &LevelsParking::LevelsStartIcon)
      .field("LvlNum", &LevelsParking::LvlNum)
      .field("LevelsEnd", &LevelsParking::LevelsEnd)
      .field("PanelStart", &LevelsParking::PanelStart)
      .field("ParkingObj", &LevelsParking::ParkingObj)
      .field("PanelLose", &LevelsParking::PanelLose)
      .field("oneSt", &LevelsParking::oneSt)
      .field("twoSt", &LevelsParking::twoSt)
      .field("threeSt", &LevelsParking::threeSt)
      .field("suc", &LevelsParking::suc)
      .op("StartLevel", &LevelsParking::StartLevel)
      .op("LvlEnd", &LevelsParking::LvlEnd)
      .op("MiniMapIcon", &LevelsParking::MiniMapIcon)
      .op("SetStarIcon", &LevelsParking::SetStarIcon)
      .op("SetFlase", &LevelsParking::SetFlase)
      .op("NxtLevle", &LevelsParking::NxtLevle)
      .op("LvlTrue", &LevelsParking::LvlTrue)
      .op("Checking", &LevelsParking::Checking);
  r.add<ParkingsLevels>("ParkingsLevels")
      .field("coin", &ParkingsLevels::coin)
      .field("PriceTXT", &ParkingsLevels::PriceTXT)
      .op("S1", &ParkingsLevels::S1)
      .op("S2", &ParkingsLevels::S2)
      .op("S3", &ParkingsLevels::S3)
      .op("Refresh", &ParkingsLevels::Refresh);
  r.add<ParkingBay>("ParkingBay")
      .field("Width", &ParkingBay::Width)
      .field("Length", &ParkingBay::Length)
      .field("DemoSeconds", &ParkingBay::DemoSeconds)
      .field("TaskName", &ParkingBay::TaskName);
  // Registered without fields: the obstacles and ground limits have to be filled in by C++ code.
  r.add<ParkingLot>("ParkingLot");
  // The widgets, panels and payer are not reachable by name here; the state and limits are.
  r.add<ParkingLevel>("ParkingLevel")
      .field("Bays", &ParkingLevel::Bays)
      .field("HeadingTolerance", &ParkingLevel::HeadingTolerance)
      .field("SettleSeconds", &ParkingLevel::SettleSeconds)
      .field("Elapsed", &ParkingLevel::Elapsed)
      .field("Touches", &ParkingLevel::Touches)
      .field("Stars", &ParkingLevel::Stars)
      .field("Finished", &ParkingLevel::Finished)
      .field("Failed", &ParkingLevel::Failed)
      .op("Collect", &ParkingLevel::Collect);
  r.add<ParkingStartPoint>("ParkingStartPoint").field("Panel", &ParkingStartPoint::Panel);
  // Lot and Level are left out, so they must be set in C++ before Begin can start a drive.
  r.add<ParkingDemoDriver>("ParkingDemoDriver")
      .field("Done", &ParkingDemoDriver::Done)
      .field("Parked", &ParkingDemoDriver::Parked)
      .field("PositionError", &ParkingDemoDriver::PositionError)
      .field("HeadingError", &ParkingDemoDriver::HeadingError)
      .field("Time", &ParkingDemoDriver::Time)
      .field("Plans", &ParkingDemoDriver::Plans)
      .field("PlanSteps", &ParkingDemoDriver::PlanSteps)
      .op("Begin", &ParkingDemoDriver::Begin)
      .op("Stop", &ParkingDemoDriver::Stop);
}

}  // namespace kb

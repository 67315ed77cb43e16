#pragma once
// The parking manoeuvre of a running task, on the object the task shows while it runs:
//   - the bay (a ParkingBay on the task's parking-place object: its middle and heading are the
//     object's, its size and times are fields),
//   - the countdown (minutes and seconds left, from the bay's time limit),
//   - the touches: every new contact of the player's car body with anything but the ground,
//   - the finish: the car's whole body inside the bay, its nose within HeadingTolerance of the
//     bay's heading, standing still for one second,
//   - the result: the stars from the time and the touches (the bay's rule), or a failure when the
//     time runs out; the finish menu then offers the payout of the stars earned, once, and the
//     button that ends the task.
// Frame order: the fixed update reads the contacts of the physics step before it, so a touch is
// counted one step after it happened.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ai/ParkingFollower.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Widgets.h"

namespace kb {

class VehicleController;

// The parking place of one task (on the task's bay object).
class ParkingBay : public Component {
 public:
  float Width = 3.0f;         // m
  float Length = 7.0f;        // m
  float DemoSeconds = 30.0f;  // s the demo driver took
  std::string TaskName;

  float TimeLimit() const;                       // s, from the demo driver's time (content/ParkingTasks.h)
  int Stars(float seconds, int touches) const;  // by the rule of content/ParkingTasks.h
  // Whether a car body (middle, heading radians about +Y from +Z, width, length) stands wholly inside.
  bool Contains(const Vec3& middle, float yaw, float width, float length) const;
};

// The lot's obstacles and ground as the demo driver sees them (on the lot's object).
class ParkingLot : public Component {
 public:
  std::vector<ai::parking::Box> obstacles;  // on the planner's plane (ParkingFollower.h)
  Vec3 groundMin{0.0f}, groundMax{0.0f};    // m, world: the open ground of the lot
  ai::parking::PlannerSettings settings() const;  // the ground as the planner's bounds
};

class ParkingLevel : public Component {
 public:
  std::vector<GameObject*> Bays;        // the tasks' parking places; the shown one is the running task's
  ui::Text* CountDownTxt = nullptr;     // "{0:00}:{1:00}" left
  ui::Text* TouchTxt = nullptr;         // touches so far
  GameObject* Hud = nullptr;            // the countdown panel, hidden at the result
  GameObject* FinishMenu = nullptr;     // the finish menu
  GameObject* PayBtn = nullptr;         // its payout button: shown once per result with stars
  ui::Text* PayTxt = nullptr;           // the coins the payout gives
  ui::Text* PayGemTxt = nullptr;        // the gems it gives
  GameObject* PayGems = nullptr;        // shown when it gives gems
  ui::Text* ResultTxt = nullptr;        // the time taken and the touches
  GameObject* oneSt = nullptr;          // the star results
  GameObject* twoSt = nullptr;
  GameObject* threeSt = nullptr;
  GameObject* suc = nullptr;            // the success panel
  GameObject* PanelLose = nullptr;      // the failure panel
  Component* Payer = nullptr;           // whose operations PayOps[stars - 1] pay the stars
  std::vector<std::string> PayOps{"S1", "S2", "S3"};
  std::vector<int32_t> PayCoins{300, 400, 500};  // shown on the payout button, by stars
  std::vector<int32_t> PayGemCounts{0, 1, 2};
  std::string TimeLabel = "Time", TouchLabel = "Touches";  // words of the result line
  float HeadingTolerance = 8.0f;        // degrees
  float SettleSeconds = 1.0f;           // standing inside the bay this long finishes

  // [SECTION] the result, for the HUD and scripts
  float Elapsed = 0.0f;                 // s since the task began
  int32_t Touches = 0;
  int32_t Stars = 0;                    // of the finish; 0 until then and on a failure
  bool Finished = false;
  bool Failed = false;

  void Collect();   // the payout button: pays the stars of this result once
  ParkingBay* bay() const { return bay_; }
  bool paid() const { return paid_; }

  void onEnable() override;   // a task begins: the shown bay is its bay, the minimap points at it
  void onDisable() override;
  void fixedUpdate() override;

 private:
  void finish(bool success);
  void drawCountdown();
  ParkingBay* bay_ = nullptr;
  bool paid_ = false;
  float inside_ = 0.0f;
};

// A task's start point: the player's car entering it opens the start panel, leaving closes it.
class ParkingStartPoint : public Component {
 public:
  GameObject* Panel = nullptr;
  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;
};

// The demo driver on the player's car for the running task (started by a script or the debug
// menu): it plans on the lot's obstacles and parks in the shown bay.
class ParkingDemoDriver : public Component {
 public:
  ParkingLot* Lot = nullptr;
  ParkingLevel* Level = nullptr;
  bool Done = false;
  bool Parked = false;
  float PositionError = 0.0f;  // m
  float HeadingError = 0.0f;   // degrees
  float Time = 0.0f;           // s
  int32_t Plans = 0;           // plans made (the first, and again wherever it stopped short)
  int32_t PlanSteps = 0;       // physics steps it stood waiting for its plans (a slice of planning each)

  void Begin();                // takes the wheel of the player's car
  void Stop();                 // gives it back
  void fixedUpdate() override;

 private:
  std::unique_ptr<ai::parking::ParkingDemo> demo_;
  VehicleController* car_ = nullptr;
};

// The car's touches in the physics world's last step: new contacts of its body with anything but
// the ground and the road surfaces.
int newTouches(Engine& engine, const VehicleController& car);

void registerParking(Registry& r);

}  // namespace kb

#pragma once
// The vehicle controller of a drivable car: the vehicle model on the scene's physics world, its
// driver inputs, and the car's object following the body. The object's +Z is the car's front; the
// vehicle model's body frame has -Z in front, so the body's pose is the object's turned 180° about
// Y (the car's left side is the object's +X), moved by `bodyOffset`.
// While a car is shown or driven it is the active player vehicle of the scene's manager.
//
// Per frame, in the engine's order:
//   fixed update: a script or the object having been moved teleports the body; the keyboard and
//     gamepad write the active player vehicle's inputs (only while touched, and never over a
//     script's `drive`); a gear request is cleared once one physics step has seen it; the
//     engine's driving settings (automatic or manual gears) reach the model
//   → the world steps (the model reads its inputs every substep)
//   → late update: the object and the drawn wheels follow the body (a kinematic car: the body
//     follows the object instead)
//   → drawing: the object is shown between the last two physics steps (DrawnBody), and the chase
//     camera frames that drawn pose.
#include <memory>
#include <vector>

#include "platform/runtime/Collider.h"
#include "platform/simulation/DrivingSettings.h"
#include "platform/simulation/PhysicsSystem.h"
#include "platform/vehicle/VehicleModel.h"

namespace kb {

class Scene;
class VehicleWheel;
class VehicleSceneManager;

class VehicleController : public Collider, public DrawnBody {
 public:
  // [SECTION] set by the car template before the car wakes
  // The template's figures in the vehicle's body frame (-Z front, +X right, as every figure set
  // is written); only the pose is turned between the object and the body.
  vehicle::VehicleFigures initialFigures;
  std::vector<GameObject*> wheelModels;    // drawn wheels, in the figures' wheel order (may be empty)
  bool registerAsPlayer = true;            // becomes the active player vehicle when it wakes

  // [SECTION] state
  vehicle::VehicleModel* model() { return model_.get(); }        // made when the car wakes
  const vehicle::VehicleModel* model() const { return model_.get(); }
  vehicle::VehicleFigures& figures();       // the live figures (the template's until the model exists)
  vehicle::VehicleInputs& inputs();         // the driver-input record (steer: positive to the car's right)

  // The vehicle model is worked out in a right-handed frame while the game's world is drawn
  // left-handed (+X is to the right of +Z, as the renderer's view shows it), so the model runs
  // as the mirror image of the car on screen: its left wheels are the car's right ones and its
  // steering is the other way round. The controller hides this: `inputs()` steers as the driver
  // sees it, `wheels()` and the drawn wheels are in the car's order (FL, FR, RL, RR), and
  // `modelWheel` turns a wheel of the car into the model's index for code that talks to the
  // model directly.
  static constexpr int modelWheel(int carWheel) { return carWheel ^ 1; }
  // The runner's `drive`: these inputs are kept until changed, and the live input devices no
  // longer overwrite them for this car.
  void setScriptInputs(float throttle, float brake, float steer, float handbrake);
  void releaseScriptInputs() { scripted_ = false; }  // the devices drive again
  bool scriptDriven() const { return scripted_; }
  bool externalController = false;          // inputs come from an AI, not the player
  bool canControl = true;                   // false: the driver is ignored and the brakes hold (passed on when changed)
  Vec3 bodyOffset{0.0f};                    // where the body's centre sits in the object's frame, m
  float speed() const;                      // km/h
  // The drift report, each physics step: the sideways slip of the car's own rear-right wheel (rad)
  // and whether its size passes 0.25.
  float driftSlip() const;
  bool drifting() const { return driftSlip() > 0.25f || driftSlip() < -0.25f; }
  void setKinematic(bool on);
  // Puts the car's object and body at a world pose at once, standing still (the sea's return
  // spot, a script placing the car).
  void placeAt(const Vec3& position, const Quat& rotation);
  // The same with the car standing on its wheels on the ground under `position`, settled on its
  // springs: a car held there (kinematic) does not drop and bounce when it is let go.
  void placeStanding(const Vec3& position, const Quat& rotation);
  bool kinematic() const;
  bool isActivePlayer() const;              // the active player vehicle of its scene
  Vec3 originPosition() const;              // world position of the car's object as the body has it now
  // Where the car is drawn this frame: between the last two physics steps, or the object's own
  // pose while it is held kinematic, out of the world or placed since the last step.
  Vec3 drawnOrigin() const;                 // the object's origin, world
  Quat drawnRotation() const;               // the object's rotation (+Z front)
  Quat drawnBodyRotation() const;           // the same in the model's body frame (-Z front)

  // [SECTION] operations for scripts and buttons
  void SetUpright();
  // Upright turned to a rotation of the car's object (only its heading counts), at the nearest
  // free spot round the car, on ground tagged `groundTag` when there is one (see VehicleModel::setUpright).
  void SetUprightFacing(const Quat& rotation, const std::string& groundTag = {});
  void StartEngine();
  void StopEngine();
  void Repair();
  void LightsOff();
  void CycleLights();

  // [SECTION] lifecycle
  void awake() override;
  void onEnable() override;                 // a hidden car leaves the world and comes back where its object is
  void onDisable() override;
  void fixedUpdate() override;
  void lateUpdate() override;               // the object and its wheels follow the body
  void onDestroy() override;
  void showDrawnPose(float fraction) override;
  void showStepPose() override;

 private:
  bool drawnBetweenSteps() const;
  void syncObjectFromBody();
  void passInputs();  // the driver's record to the model, once a physics step
  void teleportIfMoved();
  void readDevices();
  Vec3 bodyPositionFor(const Vec3& objectPosition, const Quat& objectRotation) const;
  VehicleSceneManager* manager() const;     // of the car's scene, cached while it lives
  std::vector<VehicleWheel*> wheels_;
  bool scripted_ = false;
  bool devicesWereActive_ = false;
  bool gearRequestSeen_ = false;
  bool kinematicBeforeWake_ = false;
  bool inWorld_ = true;
  bool appliedCanControl_ = true;           // what was last passed to the model
  Vec3 writtenPosition_{0.0f};              // the object pose this controller last set
  Quat writtenRotation_{1, 0, 0, 0};
  bool showingDrawn_ = false;               // the object stands at its drawn pose, its own kept below
  Vec3 stepLocalPosition_{0.0f};
  Quat stepLocalRotation_{1, 0, 0, 0};
  mutable VehicleSceneManager* manager_ = nullptr;
  mutable std::weak_ptr<LifeToken> managerToken_;

 public:
  const std::vector<VehicleWheel*>& wheels() const { return wheels_; }
  std::unique_ptr<vehicle::VehicleModel> model_;
  vehicle::VehicleInputs idleInputs_;       // the driver's record, as the car's driver sees left and right
};

// One wheel of a vehicle controller, addressed as `wheels[i]` (0 FL, 1 FR, 2 RL, 3 RR, extras after).
// It sits on the car's object; its fields are the wheel's figures and state in the model.
class VehicleWheel : public Component {
 public:
  VehicleController* controller = nullptr;  // nullptr once the controller is gone
  int index = 0;
};

// The controller's scene manager: holds the active player vehicle of the scene.
class VehicleSceneManager : public Component {
 public:
  VehicleController* activePlayerVehicle() const;  // nullptr when none, or when it was removed
  void RegisterPlayerVehicle(VehicleController* v);
  void DeRegisterPlayerVehicle();

  static VehicleSceneManager* find(const Scene& scene);  // nullptr when the scene has none
  static VehicleSceneManager& of(Scene& scene);          // made on demand, on its own object

  std::vector<GameObject*> changableWheels;  // wheel models that can be fitted to the cars (set by the scene)
  // The factory set-up of `like`: a stock copy of it made from its template's figures, out of the
  // world and never drawn, on first use (and again for another car).
  VehicleController* referenceVehicle(VehicleController& like);

 private:
  VehicleController* active_ = nullptr;
  std::weak_ptr<LifeToken> activeToken_;
  VehicleController* reference_ = nullptr;
  std::weak_ptr<LifeToken> referenceToken_;
  std::weak_ptr<LifeToken> referenceOf_;
};

// The active player vehicle of the active scene, or nullptr.
VehicleController* activePlayerVehicle(Engine& engine);

void registerSimulation(Registry& r);  // registry entries of the simulation components

}  // namespace kb

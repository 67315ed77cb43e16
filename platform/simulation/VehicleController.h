#pragma once
// The vehicle controller of a drivable car: the vehicle model on the scene's physics world, its
// driver inputs, and the car's object following the body. The object's +Z is the car's front.
// While a car is shown or driven it is the active player vehicle of the scene's manager.
#include <memory>
#include <vector>

#include "platform/runtime/Collider.h"
#include "platform/vehicle/VehicleModel.h"

namespace kb {

class VehicleController : public Collider {
 public:
  // [SECTION] set by the car template before the car wakes
  vehicle::VehicleFigures initialFigures;  // the template's figures (body frame: +Z front here)
  std::vector<GameObject*> wheelModels;    // drawn wheels, in the figures' wheel order (may be empty)
  bool registerAsPlayer = true;            // becomes the active player vehicle when it wakes

  // [SECTION] state
  vehicle::VehicleModel* model() { return model_.get(); }        // made when the car wakes
  const vehicle::VehicleModel* model() const { return model_.get(); }
  vehicle::VehicleFigures& figures();       // the live figures (the template's until the model exists)
  vehicle::VehicleInputs& inputs();         // the driver-input record
  // The runner's `drive`: these inputs are kept until changed, and the live input devices no
  // longer overwrite them for this car.
  void setScriptInputs(float throttle, float brake, float steer, float handbrake);
  bool externalController = false;          // inputs come from an AI, not the player
  Vec3 bodyOffset{0.0f};                    // where the body's centre sits in the object's frame, m
  float speed() const;                      // km/h
  void setKinematic(bool on);
  bool kinematic() const;

  // [SECTION] lifecycle
  void awake() override;
  void fixedUpdate() override;
  void lateUpdate() override;               // the object and its wheels follow the body
  void onDestroy() override;

 private:
  void syncObjectFromBody();
  std::vector<VehicleWheel*> wheels_;

 public:
  const std::vector<VehicleWheel*>& wheels() const { return wheels_; }
  std::unique_ptr<vehicle::VehicleModel> model_;
  vehicle::VehicleInputs idleInputs_;
};

// One wheel of a vehicle controller, addressed as `wheels[i]` (0 FL, 1 FR, 2 RL, 3 RR, extras after).
class VehicleWheel : public Component {
 public:
  VehicleController* controller = nullptr;
  int index = 0;
};

// The controller's scene manager: holds the active player vehicle of the scene.
class VehicleSceneManager : public Component {
 public:
  VehicleController* activePlayerVehicle() const;
  void RegisterPlayerVehicle(VehicleController* v);
  void DeRegisterPlayerVehicle();

 private:
  VehicleController* active_ = nullptr;
  std::weak_ptr<LifeToken> activeToken_;
};

// The active player vehicle of the active scene, or nullptr.
VehicleController* activePlayerVehicle(Engine& engine);

void registerSimulation();  // registry entries of the simulation components

}  // namespace kb

#pragma once
// The vehicle: our own action on a rigid body of the physics world (no stock vehicle underneath).
//
// Per substep (1/150 s by default, called by the world before its solver):
//   driver inputs (read only) → engine, gearbox (automatic: up by engine speed, down by road speed),
//     turbo, nitrous, fuel
//   → per wheel: an exact ray through the collision filter (trigger volumes are not seen), spring +
//     damper around the target position with a bump stop, anti-roll per axle; all the springs push
//     from the same state of the body, the weight shared as the centre of mass stands between the axles
//   → per wheel, the order turning round every substep: its own spin state, drive torque (traction
//     control), brake torque building up with the pedal and biased to the front (ABS at the lock
//     limit), the tyre curve inside a friction ellipse; every tyre impulse is capped at what stops the
//     contact sliding, so nothing shakes at rest or under braking
//   → drag and downforce → steering helper, ESP → airborne levelling, righting aid.
// After a world step the vehicle reads the step's collision events (body damage) at its next substep.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/physics/World.h"
#include "platform/vehicle/Damage.h"
#include "platform/vehicle/Engine.h"
#include "platform/vehicle/FuelTank.h"
#include "platform/vehicle/Gearbox.h"
#include "platform/vehicle/Lamps.h"
#include "platform/vehicle/Nitrous.h"
#include "platform/vehicle/Siren.h"
#include "platform/vehicle/Turbo.h"
#include "platform/vehicle/VehicleInputs.h"
#include "platform/vehicle/VehicleFigures.h"

namespace kb::vehicle {

struct WheelState {
  bool grounded = false;
  glm::vec3 contactPoint{0.0f};              // m, world
  glm::vec3 contactNormal{0.0f, 1.0f, 0.0f};
  physics::BodyId groundBody = physics::kNoBody;
  float compression = 0.0f;     // m, 0 full droop .. suspensionDistance
  float load = 0.0f;            // N, the suspension force of the last substep
  float sidewaysSlip = 0.0f;    // rad: atan2(lateral, max(|longitudinal|, 0.5 m/s)) at the contact (Tyre.h)
  float forwardSlip = 0.0f;     // (rim speed - ground speed) / max(|ground speed|, 0.5 m/s)
  float spinVelocity = 0.0f;    // rad/s, positive rolling forward
  float spinAngle = 0.0f;       // rad, 0..2π
  float steerAngle = 0.0f;      // rad, positive to the right
  float smoke = 0.0f;           // 0..1, tyre smoke intensity
  glm::vec3 position{0.0f};     // m, world: the wheel centre, for drawing
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // world: steer, camber and spin, for drawing
};

struct VehicleBodyOptions {
  std::string tag;                            // reported to whatever the car touches
  void* user = nullptr;
  uint64_t id = 0;
  uint32_t group = physics::Layer::Vehicle;
  uint32_t mask = physics::Layer::All;
};

class VehicleModel : public physics::SubstepListener {
 public:
  VehicleModel(physics::World& world, VehicleFigures figures, glm::vec3 position,
               glm::quat rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f), VehicleBodyOptions options = {});
  ~VehicleModel() override;
  VehicleModel(const VehicleModel&) = delete;
  VehicleModel& operator=(const VehicleModel&) = delete;

  void substep(physics::World& world, float dt) override;

  // [SECTION] Parts
  physics::BodyId body() const { return body_; }
  physics::World& world() { return world_; }
  VehicleFigures& figures() { return figures_; }            // figures: change them any time
  const VehicleFigures& figures() const { return figures_; }
  VehicleInputs& inputs() { return inputs_; }      // the driver-input record
  const VehicleInputs& inputs() const { return inputs_; }
  LampsState& lamps() { return lamps_; }
  const LampsState& lamps() const { return lamps_; }
  Siren& siren() { return siren_; }
  const Damage& damage() const { return damage_; }
  const std::vector<WheelState>& wheels() const { return wheels_; }
  size_t wheelCount() const { return std::min(wheels_.size(), figures_.wheels.size()); }

  // [SECTION] Read-outs
  float speed() const;               // km/h, always ≥ 0
  float signedSpeed() const;         // km/h along the heading, negative backwards
  int direction() const;             // 1 forwards, -1 backwards, 0 standing (under 0.5 km/h)
  float engineRPM() const { return engine_.rpm(); }
  bool limiterCutting() const { return engine_.limiterCutting(); }
  int currentGear() const { return gearbox_.gear(); }   // -1 reverse, 0 neutral, 1..n
  bool changingGear() const { return gearbox_.shifting(); }
  bool engineRunning() const { return engine_.running(); }
  float fuelLevel() const { return fuel_.level(); }     // litres
  float fuelCapacity() const { return figures_.fuelCapacity; }
  float turboBoost() const { return turbo_.boost(); }   // 0..30
  float nosAmount() const { return nitrous_.amount(); } // 0..100
  bool nosActive() const { return nitrous_.active(); }
  bool absActing() const { return absActing_; }
  bool espActing() const { return espActing_; }
  bool tcsActing() const { return tcsActing_; }
  bool exhaustFlameActive() const;
  int groundedWheels() const;
  // The drift report: the rear-right wheel's sideways slip, and whether its size passes 0.25.
  float rearRightSidewaysSlip() const;
  bool sliding() const { return std::abs(rearRightSidewaysSlip()) > 0.25f; }
  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 velocity() const;        // m/s
  float finalDrive() const;          // the final drive in use: the car's own, lengthened when maxSpeed needs it

  // [SECTION] Driving state
  bool canControl = true;            // false: the driver's inputs are ignored and the brakes hold
  bool externalController = false;   // the inputs come from an outside controller (AI, a script)
  void startEngine();                // refused with an empty tank
  void stopEngine();
  void switchEngine() { engineRunning() ? stopEngine() : startEngine(); }
  void setFuelLevel(float litres) { fuel_.setLevel(litres); }
  void addFuel(float litres) { fuel_.fill(litres); }
  void setNosAmount(float amount) { nitrous_.setAmount(amount); }
  void setKinematic(bool on);        // the rigid body is held (moved only by setPose) or released
  bool kinematic() const { return kinematic_; }
  void setCustomizationMode(bool on);  // the car stands still and ignores the driver
  bool customizationMode() const { return customization_; }
  void setPose(glm::vec3 position, glm::quat rotation);  // teleport, standing still
  // m from the ground up to the body's origin when the car stands level on its springs (every
  // wheel at its target position, where the spring carries its share of the weight).
  float restingHeight() const;
  // Back on its wheels, standing still, turned to `facing` (only its heading counts; none: the
  // car's own heading): the car is lifted so its wheels just touch the ground, at the nearest
  // spot round it where it fits (on ground tagged `groundTag` first, when one is named), so it is
  // never turned into a tree or a wall and never thrown out of one. Returns false when nothing
  // within reach fits: the car then stands where it was, lifted clear by its own height.
  bool setUpright(const glm::quat* facing = nullptr, const std::string& groundTag = {});
  void setVelocity(glm::vec3 velocity);  // m/s, world; the wheels roll along at the same speed (spawning traffic at speed)
  void repair() { damage_.repair(); }
  void setMass(float kg);

  // [SECTION] Set-up operations (the axle setters change the extra rear wheels with the rear axle)
  void setFrontCambers(float degrees);
  void setRearCambers(float degrees);
  void setFrontSuspensionsDistances(float metres);   // ≤ 0 becomes 0.05
  void setRearSuspensionsDistances(float metres);    // ≤ 0 becomes 0.05
  // One wheel with the garage's limits: ≤ 0 becomes 0.05 (front) or 0.1 (rear), ≥ 1 becomes 0.8,
  // ≤ 0.04 becomes 0.05; a rear wheel passes its (first-step) value on to the extra rear wheels.
  void setWheelSuspensionDistance(int wheel, float metres);
  void setFrontSuspensionsSpringForce(float n);      // N/m, negative becomes 0
  void setRearSuspensionsSpringForce(float n);
  void setFrontSuspensionsSpringDamper(float ns);    // N·s/m, negative becomes 0
  void setRearSuspensionsSpringDamper(float ns);
  void setFrontSuspensionsTargetPos(float value);    // target position = 1 - value clamped to 0..1
  void setRearSuspensionsTargetPos(float value);
  void setAllSuspensionsTargetPos(float value);
  void setMaximumSpeed(float kmh);                   // clamped to 10..400
  void setMaximumTorque(float nm);                   // clamped to 50..50000
  void setMaximumBrake(float nm);                    // clamped to 0..50000
  void setEngineCutoff(float rpm);                   // at least idle + 500
  void setEngineInertia(float seconds);              // at least 0.01
  void setGearShiftingThreshold(float fraction);     // 0.3..1
  void setClutchThreshold(float seconds);            // clutch inertia, 0..2
  void setDrivetrainMode(Drivetrain mode);
  void setCounterSteering(bool on) { figures_.counterSteering = on; }
  void setRevLimiter(bool on) { figures_.revLimiter = on; }
  void setNOS(bool on) { figures_.nos = on; }
  void setTurbo(bool on) { figures_.turbo = on; }
  void setUseExhaustFlame(bool on) { figures_.exhaustFlame = on; }
  void setABS(bool on) { figures_.abs = on; }
  void setESP(bool on) { figures_.esp = on; }
  void setTCS(bool on) { figures_.tcs = on; }
  void setSH(bool on) { figures_.steeringHelper = on; }
  void setSHStrength(float value);                   // helper on; both strengths = value (0..1)
  void setSmokeColor(Colour colour);                 // every wheel's smoke start colour
  void setHeadlightsColor(Colour colour);            // headlight, park light, high-beam headlight
  void setDaylightsColor(Colour colour);             // daylight, high-beam daylight
  const Lamp* firstLamp(LampKind kind) const;        // nullptr when the car has none of that kind
  bool lampLit(size_t lamp) const;
  void setSmokePreview(bool on) { smokePreview_ = on; }      // the garage shows the smoke standing still
  bool smokePreview() const { return smokePreview_; }
  void setExhaustFlamePreview(bool on) { flamePreview_ = on; }

 private:
  void readEvents();
  void updateDrivetrain(float dt, const VehicleInputs& in, bool hold);
  void castWheels();
  struct Frame;
  struct Contact;
  void driveWheels(float dt, const VehicleInputs& in, bool hold);
  void steerFront(float dt, const VehicleInputs& in, const Frame& f);
  void antiRollLoads();
  void updateBrakePressure(float dt, const VehicleInputs& in);
  float brakeShare(size_t wheel) const;  // the wheel's brake torque over brakeTorque
  float pullingShare(size_t wheel) const;  // 0..1 of the forward grip cornering leaves the wheel
  float tyreMu(size_t wheel) const;      // the wheel's friction coefficient at the peak of the tyre curve
  float staticLoad(size_t wheel, float preload) const;  // N the wheel carries standing still
  Contact suspend(size_t wheel, float dt, const Frame& f);  // spring, damper, bump stop; the tyre's contact
  void wheelTorques(size_t wheel, const VehicleInputs& in, bool hold, const Frame& f, Contact& c);  // drive, brakes, TCS, ABS
  void gripAndSpin(size_t wheel, float dt, const Contact& c);  // the wheel's spin and the tyre impulses
  void aerodynamicsAndAids(float dt, const VehicleInputs& in);
  void updateWheelPoses();
  void driveShares(std::vector<float>& shares) const;  // each wheel's share of the drive torque
  float drivenRadius() const;
  bool isRear(size_t wheel) const { return !figures_.wheels[wheel].front; }
  void applyBodyType();

  struct Ray {
    bool hit = false;
    glm::vec3 point{0.0f}, normal{0.0f, 1.0f, 0.0f};
    physics::BodyId body = physics::kNoBody;
    float compression = 0.0f;
  };

  physics::World& world_;
  VehicleFigures figures_;
  physics::BodyId body_ = physics::kNoBody;
  VehicleInputs inputs_;
  VehicleInputs lastInputs_;
  Engine engine_;
  Gearbox gearbox_;
  Turbo turbo_;
  Nitrous nitrous_;
  FuelTank fuel_;
  LampsState lamps_;
  Siren siren_;
  Damage damage_;
  std::vector<WheelState> wheels_;
  std::vector<Ray> rays_;
  std::vector<float> shares_, antiRoll_;  // per wheel, reused every substep
  std::vector<Contact> contacts_;         // per wheel, reused every substep
  std::vector<float> cornering_;          // per wheel, 0..1: the share of the grip the last substep's cornering took
  std::vector<float> locking_;            // per wheel, N·m the differential passes across its axle this substep
  float steer_ = 0.0f;          // rad, front wheels
  float throttle_ = 0.0f;       // what the engine got last substep (after the automatic reverse swap)
  float driveTorque_ = 0.0f;    // N·m at the wheels, total
  float ratio_ = 0.0f;          // overall gear ratio of the last substep
  float clutch_ = 0.0f;         // clutch engagement of the last substep
  float brakePressure_ = 0.0f;  // 0..1 of the brakes' torque, following the pedal (brakeRiseTime)
  bool absActing_ = false, espActing_ = false, tcsActing_ = false;
  bool kinematic_ = false, customization_ = false;
  bool mirrorOrder_ = false;    // the wheels are worked through last to first this substep
  bool smokePreview_ = false, flamePreview_ = false;
  float flameTimer_ = 0.0f;
  float stuckTimer_ = 0.0f;
  uint64_t eventsSeen_ = 0;
};

}  // namespace kb::vehicle

#pragma once
// Every tunable figure of a vehicle, in SI units unless stated. The garage tunes these and the set-up
// persistence saves and restores them; the vehicle model reads them every substep, so a change acts at once.
//
// Body frame: +x right, +y up, -z forward (the glm/OpenGL convention). The body origin is the centre of
// the hull box.

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kb::vehicle {

inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kForward{0.0f, 0.0f, -1.0f};

struct Colour {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  bool operator==(const Colour&) const = default;
};

enum class Drivetrain : int { FWD = 0, RWD = 1, AWD = 2, BIASED = 3 };

// Wheel order: 0 front-left, 1 front-right, 2 rear-left, 3 rear-right, then extra rear wheels.
enum WheelIndex : int { FL = 0, FR = 1, RL = 2, RR = 3 };

struct WheelFigures {
  glm::vec3 mount{0.0f};           // m, body frame: wheel centre with the suspension fully compressed
  bool front = false;              // steers; driven by FWD; its axle is the front axle
  float radius = 0.33f;            // m
  float suspensionDistance = 0.2f; // m, travel from full droop to full compression
  float spring = 35000.0f;         // N/m
  float damper = 3500.0f;          // N·s/m
  float targetPosition = 0.5f;     // 0 fully extended .. 1 fully compressed: where the car rests
  float camber = 0.0f;             // degrees, negative tops the wheel inwards; a little adds grip
  float offset = 0.0f;             // m, wheel spacer: moves the wheel outward
  float inertia = 1.2f;            // kg·m², the wheel and what spins with it
  Colour smokeColour{1, 1, 1, 1};  // start colour of its smoke emitter
};

enum class LampKind { Headlight, ParkLight, HighBeamHeadlight, Daylight, HighBeamDaylight };

struct Lamp {
  LampKind kind = LampKind::Headlight;
  Colour colour{1, 1, 1, 1};
  glm::vec3 position{0.0f};  // m, body frame
};

struct VehicleFigures {
  // [SECTION] Body
  float mass = 1400.0f;                         // kg
  glm::vec3 dimensions{1.8f, 1.4f, 4.4f};       // m: width, height, length of the body
  glm::vec3 centerOfMass{0.0f, -0.25f, 0.0f};   // m, body frame
  std::vector<WheelFigures> wheels;                // FL, FR, RL, RR, extra rear wheels

  // [SECTION] Engine and drivetrain (the names the automation runner uses)
  float maxSpeed = 200.0f;              // km/h: full throttle on flat ground settles here
  float maxEngineTorque = 300.0f;       // N·m at the peak of the torque curve
  float brakeTorque = 2000.0f;          // N·m per wheel at full brake, on average over the wheels
  float frontBrakeShare = 0.62f;        // of the brake torque on the front axle (the rear would lock first)
  float brakeRiseTime = 0.2f;           // s for the brakes to build full pressure after the pedal goes down
  float maxEngineRPM = 7000.0f;         // rpm, the cut-off
  float minEngineRPM = 800.0f;          // rpm, idle
  float engineInertia = 0.2f;           // kg·m² of the crank: slows free revving and wheel spin in gear
  float gearShiftingThreshold = 0.85f;  // 0..1 of maxEngineRPM where the automatic box shifts up
  float clutchInertia = 0.25f;          // s the clutch stays open during a shift
  Drivetrain drivetrain = Drivetrain::RWD;
  float biasedFrontShare = 0.3f;        // share of torque to the front axle in BIASED
  std::vector<float> gearRatios{3.3f, 2.1f, 1.5f, 1.15f, 0.95f, 0.8f};  // gearbox ratios, first to top
  float finalDrive = 0.0f;              // ratio after the gearbox; 0: top gear reaches maxSpeed at the cut-off.
                                        // Never shorter than that, so a raised maxSpeed is always reached.
  float reverseRatio = 3.2f;
  float maxReverseSpeed = 35.0f;        // km/h
  std::vector<float> torqueCurve{0.55f, 0.72f, 0.86f, 0.96f, 1.0f, 0.97f, 0.9f, 0.8f};  // 0..maxEngineRPM, even steps
  float handbrakeTorque = 5000.0f;      // N·m per rear wheel
  bool automaticGear = true;            // the global automatic-gear setting, applied by the game

  // [SECTION] Handling
  float maxSteerAngle = 35.0f;          // degrees at walking pace
  float highSpeedSteerAngle = 10.0f;    // degrees at 200 km/h and above
  float steerSpeed = 3.0f;              // 1/s: lock to lock takes 1/steerSpeed s
  float tyreGrip = 1.1f;                // friction coefficient at the peak of the tyre curve
  float rearGrip = 1.0f;                // multiplier on the rear tyres (below 1: more tail-happy)
  float handbrakeGrip = 0.45f;          // rear sideways grip multiplier while the handbrake is on
  float antiRoll = 12000.0f;            // N/m per axle
  float rollInfluence = 0.25f;          // 0: sideways tyre forces act at the centre-of-mass height, 1: at the ground
  float pitchInfluence = 0.25f;         // the same for the driving and braking forces (squat and dive)
  float dragCoefficient = 0.35f;        // N per (m/s)²
  float downforce = 0.6f;               // N per (m/s)²
  float rollingResistance = 0.015f;     // times the load

  // [SECTION] Flags
  bool revLimiter = true;
  bool counterSteering = true;
  bool abs = true;
  bool esp = false;
  bool tcs = false;
  bool steeringHelper = true;
  float steerHelperLinearStrength = 0.1f;   // 0..1, pulls the velocity towards the heading
  float steerHelperAngularStrength = 0.1f;  // 0..1, damps the yaw rate
  bool turbo = false;
  bool nos = false;
  bool exhaustFlame = false;

  // [SECTION] Fuel
  float fuelCapacity = 60.0f;           // litres
  float fuelConsumption = 0.08f;        // litres per second at full throttle and maximum rpm

  // [SECTION] Lamps
  std::vector<Lamp> lamps;
};

}  // namespace kb::vehicle

// The hydraulics and the ride height of VehicleCustomizer: hops, the brake dip of the pneumatics
// kit, the rear lowered under cargo, and the ride-height buttons (see VehicleCustomizer.h).
#include "tuning/VehicleCustomizer.h"

#include "platform/simulation/VehicleController.h"
#include "tuning/ItemProperty.h"
#include "tuning/VehicleCustomizerParts.h"
#include "tuning/VehicleSetup.h"

namespace kb {

using namespace customizer;

namespace {

constexpr float kHop = 0.6f;         // m of suspension travel a hop adds
constexpr float kHopTime = 0.2f;     // s until the hop drops back
constexpr float kBrakeDip = 0.07f;   // m off the rear under braking
constexpr float kReverseLift = 0.3f; // m onto the rear when reversing
constexpr float kReverseTime = 0.1f;
constexpr float kCargoDip = 0.09f;   // m off the rear under cargo
constexpr float kStep = 0.1f;        // m per press of a ride-height button

// The hydraulics set the travel as it is (a hop may go past the garage's limits); the extra rear
// wheels of a long vehicle follow the rear wheel of their side.
void setDistance(VehicleController* v, int carWheel, float metres) {
  if (float* d = distanceOf(v, carWheel)) *d = metres;
  if (carWheel < RL) return;
  auto& w = v->model()->figures().wheels;
  for (size_t i = 4; i < w.size(); ++i) {
    const bool leftSide = VehicleController::modelWheel(static_cast<int>(i)) % 2 == 0;
    if (leftSide == (carWheel == RL)) w[i].suspensionDistance = metres;
  }
}

}  // namespace

float& VehicleCustomizer::rest(int carWheel) {
  switch (carWheel) {
    case FL: return LeftSuspensionF;
    case FR: return RightSuspensionF;
    case RL: return LeftSuspension;
    default: return RightSuspension;
  }
}

void VehicleCustomizer::ensureRest(VehicleController* v) {
  if (!restTaken_ && v) setS();
}

void VehicleCustomizer::setHeight(VehicleController* v, int carWheel, float metres) {
  added_[carWheel] = metres - rest(carWheel);
  setDistance(v, carWheel, metres);
}

void VehicleCustomizer::lift(VehicleController* v, std::initializer_list<int> carWheels, float metres) {
  if (!v) return;
  ensureRest(v);
  for (int w : carWheels) setHeight(v, w, distance(v, w) + metres);
  Invoke("HydroUp", kHopTime);
}

void VehicleCustomizer::FrontHidro() { lift(vehicle(), {FL, FR}, kHop); }
void VehicleCustomizer::RearHidro() { lift(vehicle(), {RL, RR}, kHop); }
void VehicleCustomizer::LeftHidro() { lift(vehicle(), {RL, FL}, kHop); }
void VehicleCustomizer::RighttHidro() { lift(vehicle(), {FR, RR}, kHop); }

void VehicleCustomizer::HydroUp() {
  VehicleController* v = vehicle();
  if (!v) return;
  ensureRest(v);
  for (int w : {RL, RR, FL, FR}) setHeight(v, w, rest(w));
}

void VehicleCustomizer::BrakeUp() {
  cargo_ = false;
  HydroUp();
}

void VehicleCustomizer::BrakeDown() {
  VehicleController* v = vehicle();
  if (!v) return;
  ensureRest(v);
  if (v->speed() > 6.0f && distance(v, RL) >= 0.1f) {
    setHeight(v, RL, LeftSuspension - kBrakeDip);
    setHeight(v, RR, RightSuspension - kBrakeDip);
  }
  if (v->model()->direction() == -1) {
    setHeight(v, RL, distance(v, RL) + kReverseLift);
    setHeight(v, RR, distance(v, RR) + kReverseLift);
    Invoke("HydroUp", kReverseTime);
  }
}

void VehicleCustomizer::Bar() {
  VehicleController* v = vehicle();
  if (!v) return;
  ensureRest(v);
  if (distance(v, RL) < 0.1f) return;
  setHeight(v, RL, LeftSuspension - kCargoDip);
  setHeight(v, RR, RightSuspension - kCargoDip);
  cargo_ = true;
}

void VehicleCustomizer::setS() {
  VehicleController* v = vehicle();
  if (!v) return;
  // what the hydraulics hold up (or down) right now is not part of the ride height
  for (int w : {FL, FR, RL, RR}) rest(w) = distance(v, w) - added_[w];
  restTaken_ = true;
}

void VehicleCustomizer::stepWheel(int carWheel, float metres) {
  VehicleController* v = vehicle();
  if (!v) return;
  ensureRest(v);
  const float to = distance(v, carWheel) + metres;
  switch (carWheel) {
    case FL: VehicleSetup::SetFrontLeftSuspensionsDistances(v, to); break;
    case FR: VehicleSetup::SetFrontRightSuspensionsDistances(v, to); break;
    case RL: VehicleSetup::SetRearLeftSuspensionsDistances(v, to); break;
    default: VehicleSetup::SetRearRightSuspensionsDistances(v, to); break;
  }
  setS();
}

void VehicleCustomizer::SetFrontLEFTSuspensionDistancesHigh() { stepWheel(FL, kStep); }
void VehicleCustomizer::SetFrontLeftSuspensionDistancesDown() { stepWheel(FL, -kStep); }
void VehicleCustomizer::SetFrontRIGHTSuspensionDistancesHigh() { stepWheel(FR, kStep); }
void VehicleCustomizer::SetFrontRIGHTSuspensionDistancesDown() { stepWheel(FR, -kStep); }
void VehicleCustomizer::SetREARLEFTSuspensionDistancesHigh() { stepWheel(RL, kStep); }
void VehicleCustomizer::SetREARLEFTSuspensionDistancesDown() { stepWheel(RL, -kStep); }
void VehicleCustomizer::SetREARRIGHTSuspensionDistancesHigh() { stepWheel(RR, kStep); }
void VehicleCustomizer::SetREARRIGHTSuspensionDistancesDown() { stepWheel(RR, -kStep); }

// The brake dip in the city, the pneumatics' doing.
void VehicleCustomizer::update() {
  if (!dipOnBrake) return;
  VehicleController* v = vehicle();
  if (!v) return;
  // The dip is the pneumatics' doing: a car without the kit brakes on its own springs (the nose
  // dives, the tail rises).
  const auto* item = v->gameObject().GetComponent<ItemProperty>();
  if (!item || !item->Penumatic) return;
  const bool pressed = v->inputs().brake > 0.1f;
  if (pressed == braking_) return;
  braking_ = pressed;
  if (pressed) {
    BrakeDown();
  } else {
    HydroUp();
    if (cargo_) Bar();  // the cargo is still on board
  }
}

}  // namespace kb

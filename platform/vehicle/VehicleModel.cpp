#include "platform/vehicle/VehicleModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/vehicle/Tyre.h"

namespace kb::vehicle {

using physics::BodyId;
using physics::kNoBody;
namespace Layer = physics::Layer;

namespace {

constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kRadPerSecToRpm = 60.0f / kTwoPi;
constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;

physics::Shape hullShape(const VehicleFigures& s) {
  // A low hull the length of the car and a narrower cabin on top: rolls over like a car, not a brick.
  const glm::vec3 d = glm::max(s.dimensions, glm::vec3(0.2f));
  std::vector<physics::ShapeChild> parts;
  parts.push_back({physics::Shape::box({d.x * 0.5f, d.y * 0.275f, d.z * 0.5f}), {0, 0, 0}, {1, 0, 0, 0}});
  parts.push_back({physics::Shape::box({d.x * 0.42f, d.y * 0.225f, d.z * 0.28f}), {0, d.y * 0.5f, d.z * 0.05f}, {1, 0, 0, 0}});
  return physics::Shape::compound(std::move(parts));
}

float sideSign(const WheelFigures& w) { return w.mount.x < 0.0f ? -1.0f : 1.0f; }

glm::vec3 project(glm::vec3 v, glm::vec3 n) {
  glm::vec3 p = v - n * glm::dot(v, n);
  const float len = glm::length(p);
  return len > 1e-6f ? p / len : glm::vec3(0.0f);
}

}  // namespace

VehicleModel::VehicleModel(physics::World& world, VehicleFigures figures, glm::vec3 position, glm::quat rotation,
                           VehicleBodyOptions options)
    : world_(world), figures_(std::move(figures)) {
  physics::BodyDesc d;
  d.type = physics::BodyType::Dynamic;
  d.shape = hullShape(figures_);
  d.position = position;
  d.rotation = rotation;
  d.mass = std::max(1.0f, figures_.mass);
  d.centerOfMass = figures_.centerOfMass;
  d.linearDamping = 0.0f;     // drag is ours, in real units
  d.angularDamping = 0.05f;
  d.friction = 0.4f;          // body panels sliding along a wall
  d.group = options.group;
  d.mask = options.mask;
  d.tag = options.tag;
  d.user = options.user;
  d.id = options.id;
  body_ = world_.add(d);
  wheels_.resize(figures_.wheels.size());
  rays_.resize(figures_.wheels.size());
  fuel_.setLevel(figures_.fuelCapacity);
  engine_.start(figures_.minEngineRPM);
  eventsSeen_ = world_.stepCount();
  world_.addListener(this);
  castWheels();
  updateWheelPoses();
}

VehicleModel::~VehicleModel() {
  world_.removeListener(this);
  world_.remove(body_);
}

// [SECTION] Read-outs

glm::vec3 VehicleModel::position() const { return world_.position(body_); }
glm::quat VehicleModel::rotation() const { return world_.rotation(body_); }
glm::vec3 VehicleModel::velocity() const { return world_.linearVelocity(body_); }

float VehicleModel::signedSpeed() const {
  return glm::dot(velocity(), rotation() * kForward) * 3.6f;
}
float VehicleModel::speed() const { return std::abs(signedSpeed()); }
int VehicleModel::direction() const {
  const float s = signedSpeed();
  return s > 0.5f ? 1 : s < -0.5f ? -1 : 0;
}

int VehicleModel::groundedWheels() const {
  int n = 0;
  for (const auto& w : wheels_) n += w.grounded ? 1 : 0;
  return n;
}

float VehicleModel::rearRightSidewaysSlip() const {
  if (wheels_.size() <= RR || !wheels_[RR].grounded) return 0.0f;
  return wheels_[RR].sidewaysSlip;
}

bool VehicleModel::exhaustFlameActive() const {
  return flamePreview_ || (figures_.exhaustFlame && flameTimer_ > 0.0f);
}

float VehicleModel::finalDrive() const {
  // The car's own final drive, as long as top gear still reaches maxSpeed a little under the
  // cut-off; past that (or with none given) it lengthens to do so, so raising maxSpeed in the
  // garage really raises the top speed.
  const float radius = drivenRadius();
  const float top = figures_.gearRatios.empty() ? 1.0f : std::max(0.05f, figures_.gearRatios.back());
  const float topSpeed = std::max(1.0f, figures_.maxSpeed) / 3.6f * 1.06f;
  const float reaching = figures_.maxEngineRPM / kRadPerSecToRpm * radius / (topSpeed * top);
  return figures_.finalDrive > 0.0f ? std::min(figures_.finalDrive, reaching) : reaching;
}

float VehicleModel::drivenRadius() const {
  for (const auto& w : figures_.wheels) {
    const bool driven = figures_.drivetrain == Drivetrain::FWD ? w.front : figures_.drivetrain == Drivetrain::RWD ? !w.front : true;
    if (driven) return std::max(0.05f, w.radius);
  }
  return 0.33f;
}

void VehicleModel::driveShares(std::vector<float>& shares) const {
  size_t fronts = 0, rears = 0;
  for (const auto& w : figures_.wheels) (w.front ? fronts : rears)++;
  float front = 0.0f;
  switch (figures_.drivetrain) {
    case Drivetrain::FWD: front = 1.0f; break;
    case Drivetrain::RWD: front = 0.0f; break;
    case Drivetrain::AWD: front = 0.5f; break;
    case Drivetrain::BIASED: front = std::clamp(figures_.biasedFrontShare, 0.0f, 1.0f); break;
  }
  if (fronts == 0) front = 0.0f;
  if (rears == 0) front = 1.0f;
  shares.assign(figures_.wheels.size(), 0.0f);
  for (size_t i = 0; i < shares.size(); ++i)
    shares[i] = figures_.wheels[i].front ? front / static_cast<float>(fronts) : (1.0f - front) / static_cast<float>(rears);
}

// [SECTION] The substep

void VehicleModel::readEvents() {
  if (world_.stepCount() == eventsSeen_) return;
  eventsSeen_ = world_.stepCount();
  const float mass = std::max(1.0f, figures_.mass);
  const glm::quat inv = glm::inverse(rotation());
  const glm::vec3 origin = position();
  for (const auto& e : world_.events()) {
    if (e.trigger || e.phase == physics::Phase::Exit || (e.a != body_ && e.b != body_)) continue;
    const glm::vec3 push = e.a == body_ ? e.normal : -e.normal;
    damage_.hit(inv * (e.point - origin), inv * push, e.impulse / mass);
  }
}

void VehicleModel::substep(physics::World&, float dt) {
  readEvents();
  siren_.update(dt);
  VehicleInputs in = inputs_;
  in.throttle = std::clamp(in.throttle, 0.0f, 1.0f);
  in.brake = std::clamp(in.brake, 0.0f, 1.0f);
  in.steer = std::clamp(in.steer, -1.0f, 1.0f);
  in.handbrake = std::clamp(in.handbrake, 0.0f, 1.0f);
  in.clutch = std::clamp(in.clutch, 0.0f, 1.0f);
  const bool hold = !canControl || customization_;
  if (hold) in = VehicleInputs{};
  // Gear requests act once, when they turn on.
  const bool up = in.gearUp && !lastInputs_.gearUp;
  const bool down = in.gearDown && !lastInputs_.gearDown;
  lastInputs_ = in;
  in.gearUp = up;
  in.gearDown = down;

  castWheels();
  if (kinematic_ || customization_) {
    for (auto& w : wheels_) { w.spinVelocity = 0.0f; w.sidewaysSlip = 0.0f; w.forwardSlip = 0.0f; w.smoke = smokePreview_ ? 1.0f : 0.0f; }
    updateWheelPoses();
    return;
  }
  updateDrivetrain(dt, in, hold);
  driveWheels(dt, in, hold);
  aerodynamicsAndAids(dt, in);
  updateWheelPoses();
}

void VehicleModel::updateDrivetrain(float dt, const VehicleInputs& in, bool hold) {
  const float kmh = signedSpeed();
  Gearbox::Drive drive;
  drive.throttle = in.throttle;
  drive.brake = in.brake;
  drive.speedKmh = kmh;
  drive.up = in.gearUp;
  drive.down = in.gearDown;

  // In automatic reverse the pedals swap: the brake pedal drives backwards, the throttle brakes.
  const bool swap = figures_.automaticGear && gearbox_.gear() < 0;
  float throttle = swap ? in.brake : in.throttle;
  if (!engine_.running()) throttle = 0.0f;

  driveShares(shares_);
  const auto& shares = shares_;
  float spin = 0.0f;
  for (size_t i = 0; i < wheels_.size(); ++i) spin += wheels_[i].spinVelocity * shares[i];
  // The automatic box shifts by the engine's speed in gear: the driven wheels' spin through the
  // present ratio (spinning wheels rev the engine too), not a free-revving engine during a shift.
  const float overall = std::abs(gearbox_.ratio(figures_) * finalDrive()) * kRadPerSecToRpm;
  drive.rpm = std::abs(spin) * overall;
  drive.roadRpm = std::abs(kmh) / 3.6f / drivenRadius() * overall;
  if (!hold) gearbox_.update(dt, figures_, drive);
  if (gearbox_.shifting()) throttle = 0.0f;  // the driver lifts during a shift
  const float ratio = gearbox_.ratio(figures_) * finalDrive();
  const float clutch = gearbox_.clutch() * (1.0f - in.clutch);
  const float engineRpmIn = std::abs(spin * ratio) * kRadPerSecToRpm;
  ratio_ = ratio;
  clutch_ = clutch;
  const float rpmFraction = engine_.rpm() / std::max(1.0f, figures_.maxEngineRPM);

  const float lastThrottle = throttle_;
  throttle_ = throttle;
  engine_.update(dt, figures_, throttle, engineRpmIn, clutch);
  turbo_.update(dt, figures_.turbo && engine_.running(), throttle, rpmFraction);
  nitrous_.update(dt, figures_.nos && engine_.running(), in.boost, throttle);

  if (engine_.running()) {
    fuel_.burn(FuelTank::rate(figures_.fuelConsumption, throttle, rpmFraction) * dt);
    if (fuel_.empty()) engine_.stop();
  }

  // Backfire: lifting off the throttle high in the rev range, or the limiter cutting in.
  if (flameTimer_ > 0.0f) flameTimer_ = std::max(0.0f, flameTimer_ - dt);
  if (engine_.running() && ((lastThrottle > 0.5f && throttle < 0.1f && rpmFraction > 0.5f) || engine_.limiterCutting()))
    flameTimer_ = 0.35f;

  float crank = engine_.torque(figures_, throttle);
  if (crank > 0.0f) {
    crank *= turbo_.torqueFactor() * nitrous_.torqueFactor();
    // The car does not run past its maximum speed (or its reverse limit): the drive fades out just under it.
    const float limit = gearbox_.gear() < 0 ? figures_.maxReverseSpeed : figures_.maxSpeed;
    crank *= std::clamp((limit - std::abs(kmh)) / 2.0f, 0.0f, 1.0f);
  }
  if (crank >= 0.0f) {
    driveTorque_ = crank * ratio * clutch * 0.9f;  // 90 % driveline efficiency
  } else {
    // Engine braking always holds the wheels back, whichever way they turn.
    driveTorque_ = -std::copysign(std::abs(crank * ratio) * clutch, spin);
    if (std::abs(spin) < 0.5f) driveTorque_ = 0.0f;
  }
}

void VehicleModel::castWheels() {
  // The figures are open to change at run time, the wheel list included.
  if (wheels_.size() != figures_.wheels.size()) {
    wheels_.resize(figures_.wheels.size());
    rays_.resize(figures_.wheels.size());
  }
  const glm::vec3 pos = position();
  const glm::quat rot = rotation();
  const glm::vec3 up = rot * kUp;
  for (size_t i = 0; i < figures_.wheels.size(); ++i) {
    const WheelFigures& w = figures_.wheels[i];
    const glm::vec3 mount = pos + rot * (w.mount + kRight * (sideSign(w) * w.offset));
    const float length = w.suspensionDistance + w.radius;
    const physics::RayHit hit = world_.rayCast(mount, mount - up * length, Layer::AllButTriggers, body_);
    Ray& r = rays_[i];
    r.hit = hit.hit;
    r.point = hit.point;
    r.normal = hit.normal;
    r.body = hit.body;
    r.compression = hit.hit ? length - hit.distance : 0.0f;
    WheelState& s = wheels_[i];
    s.grounded = hit.hit;
    s.contactPoint = hit.hit ? hit.point : mount - up * length;
    s.contactNormal = hit.hit ? hit.normal : up;
    s.groundBody = hit.hit ? hit.body : kNoBody;
    s.compression = std::clamp(r.compression, 0.0f, w.suspensionDistance);
  }
}

// [SECTION] The wheels

// The body's axes and the figures every wheel of this substep shares.
struct VehicleModel::Frame {
  glm::vec3 up, fwd, right, com;
  float preload = 0.0f;  // N: each wheel's share of the weight
  float kmh = 0.0f;      // road speed, ≥ 0
  float drivenGrip = 0.0f;  // N: what all the driven tyres together pass on at their peak
};

// One wheel's contact this substep: the suspension's load and the ground under the tyre.
struct VehicleModel::Contact {
  bool touching = false;      // the ray hit and the spring pushes
  float load = 0.0f;          // N
  glm::vec3 apply{0.0f};      // where the sideways tyre force acts (between the ground and the centre-of-mass height)
  glm::vec3 applyLong{0.0f};  // where the driving and braking force acts
  glm::vec3 fwd{0.0f}, side{0.0f};  // the tyre's rolling and sideways directions on the ground
  float lift = 0.0f;          // N·s the spring, damper and bump stop push the body up with
  float vLong = 0.0f, vLat = 0.0f;  // m/s of the body over the ground at `apply`
  float radius = 0.33f, inertia = 1.2f;
  float mu = 1.0f, muLat = 1.0f;    // friction coefficients, forwards and sideways
  float drive = 0.0f, brake = 0.0f, hand = 0.0f;  // N·m on the wheel
  bool held = false;          // traction control holds the wheel's drive at the tyre's limit
};

void VehicleModel::driveWheels(float dt, const VehicleInputs& in, bool hold) {
  const glm::quat rot = rotation();
  Frame f;
  f.up = rot * kUp;
  f.fwd = rot * kForward;
  f.right = rot * kRight;
  f.com = world_.centerOfMassPosition(body_);
  const size_t wheels = figures_.wheels.size();
  f.preload = wheels ? std::max(1.0f, figures_.mass) * glm::length(world_.gravity()) / static_cast<float>(wheels) : 0.0f;
  f.kmh = std::abs(signedSpeed());

  steerFront(dt, in, f);
  antiRollLoads();
  updateBrakePressure(dt, in);
  absActing_ = false;
  tcsActing_ = false;
  // The springs all push from the same state of the body. The tyres then take their turns, each seeing
  // what the ones before did (their impulses are capped at what stops the sliding); the order turns
  // round every substep, so neither side of the car is favoured (one order alone slowly yaws it).
  contacts_.resize(wheels);
  cornering_.resize(wheels, 0.0f);
  for (size_t i = 0; i < wheels; ++i) {
    contacts_[i] = suspend(i, dt, f);
    if (contacts_[i].touching && shares_[i] > 0.0f) f.drivenGrip += tyreMu(i) * contacts_[i].load * pullingShare(i);
  }
  for (size_t i = 0; i < wheels; ++i)
    if (contacts_[i].touching || contacts_[i].lift > 0.0f) world_.applyImpulse(body_, f.up * contacts_[i].lift, rays_[i].point);
  // A limited-slip differential on each driven axle: under power, a wheel that spins up faster
  // than its partner (the inner one, lightened by the roll) passes some of its torque across, so a
  // hard-driven car breaks both driven wheels loose instead of spinning one.
  locking_.assign(wheels, 0.0f);
  if (driveTorque_ > 0.0f)
    for (size_t i = 0; i + 1 < std::min<size_t>(wheels, 4); i += 2) {
      if (shares_[i] <= 0.0f || shares_[i + 1] <= 0.0f) continue;
      const float inertia = 0.5f * (figures_.wheels[i].inertia + figures_.wheels[i + 1].inertia);
      const float cap = 0.5f * driveTorque_ * std::min(shares_[i], shares_[i + 1]);
      const float across = std::clamp(0.3f * (wheels_[i + 1].spinVelocity - wheels_[i].spinVelocity) * inertia / (2.0f * dt), -cap, cap);
      locking_[i] = across;
      locking_[i + 1] = -across;
    }
  mirrorOrder_ = !mirrorOrder_;
  for (size_t k = 0; k < wheels; ++k) {
    const size_t i = mirrorOrder_ ? wheels - 1 - k : k;
    Contact& c = contacts_[i];
    if (c.touching) {
      const glm::vec3 ground = world_.velocityAt(rays_[i].body, rays_[i].point);
      c.vLong = glm::dot(world_.velocityAt(body_, c.applyLong) - ground, c.fwd);
      c.vLat = glm::dot(world_.velocityAt(body_, c.apply) - ground, c.side);
    }
    wheelTorques(i, in, hold, f, c);
    gripAndSpin(i, dt, c);
  }
}

void VehicleModel::steerFront(float dt, const VehicleInputs& in, const Frame& f) {
  // Less lock at speed; counter steering turns into a slide by itself.
  const float speedShare = std::clamp(f.kmh / 200.0f, 0.0f, 1.0f);
  const float most = figures_.maxSteerAngle * kDegToRad;
  const float lock = most + (figures_.highSpeedSteerAngle * kDegToRad - most) * speedShare;
  float target = in.steer * lock;
  const glm::vec3 v = velocity();
  const float vLong = glm::dot(v, f.fwd);
  if (figures_.counterSteering && groundedWheels() >= 2 && vLong > 3.0f) {
    const float beta = std::atan2(glm::dot(v, f.right), vLong);
    // Let go of in a slide, the wheel follows the front tyres round until they roll the way the
    // front axle travels (as a real one does on its castor), so the car straightens up; held, it
    // turns half the body's slip into the slide by itself. A slide is the rear axle sliding
    // sideways: turning on its tyres the car keeps the wheel where the driver has it.
    float frontZ = 0.0f, rearZ = 0.0f;
    int fronts = 0, rears = 0;
    for (const auto& w : figures_.wheels) {
      (w.front ? frontZ : rearZ) += w.mount.z;
      ++(w.front ? fronts : rears);
    }
    auto travel = [&](float z) {  // the direction an axle at z travels, radians off the heading
      const glm::vec3 va = world_.velocityAt(body_, position() + rotation() * glm::vec3(0.0f, 0.0f, z));
      return std::atan2(glm::dot(va, f.right), std::max(0.5f, glm::dot(va, f.fwd)));
    };
    const float betaFront = travel(fronts ? frontZ / static_cast<float>(fronts) : 0.0f);
    const float betaRear = travel(rears ? rearZ / static_cast<float>(rears) : 0.0f);
    const float held = std::abs(in.steer);
    const float follow = (1.0f - held) * std::clamp((std::abs(betaRear) - 0.05f) / 0.1f, 0.0f, 1.0f);
    target = std::clamp(target + beta * 0.5f * (1.0f - follow) + betaFront * follow, -most, most);
  }
  const float rate = std::max(0.1f, figures_.steerSpeed) * most * 2.0f;
  steer_ += std::clamp(target - steer_, -rate * dt, rate * dt);
}

void VehicleModel::antiRollLoads() {
  // Per axle, the more compressed side pushes harder and the other side lighter.
  const size_t n = figures_.wheels.size();
  antiRoll_.assign(n, 0.0f);
  for (size_t i = 0; i + 1 < std::min<size_t>(n, 4); i += 2) {
    if (!rays_[i].hit && !rays_[i + 1].hit) continue;
    const float diff = std::clamp(rays_[i].compression, 0.0f, figures_.wheels[i].suspensionDistance) -
                       std::clamp(rays_[i + 1].compression, 0.0f, figures_.wheels[i + 1].suspensionDistance);
    antiRoll_[i] = figures_.antiRoll * diff;
    antiRoll_[i + 1] = -figures_.antiRoll * diff;
  }
}

void VehicleModel::updateBrakePressure(float dt, const VehicleInputs& in) {
  // The brakes build up pressure over brakeRiseTime after the pedal goes down and let go at once:
  // stronger brakes reach the tyres' limit sooner, so they stop shorter even where ABS holds it.
  const float pedal = (figures_.automaticGear && gearbox_.gear() < 0) ? in.throttle : in.brake;
  const float rise = dt / std::max(1e-3f, figures_.brakeRiseTime);
  brakePressure_ = pedal > brakePressure_ ? std::min(pedal, brakePressure_ + rise) : pedal;
}

float VehicleModel::staticLoad(size_t wheel, float preload) const {
  // The weight shared between the axles as the centre of mass stands between them (the rear axles of
  // a six-wheeler taken together), so a car whose mass is not midway sits level on its springs; a
  // tilted body would push itself along on the springs and creep.
  float zf = 0.0f, zr = 0.0f;
  size_t fronts = 0, rears = 0;
  for (const auto& w : figures_.wheels) {
    if (w.front) zf += w.mount.z, ++fronts;
    else zr += w.mount.z, ++rears;
  }
  if (fronts == 0 || rears == 0) return preload;
  zf /= static_cast<float>(fronts);
  zr /= static_cast<float>(rears);
  if (std::abs(zr - zf) < 0.1f) return preload;
  const float front = std::clamp((zr - figures_.centerOfMass.z) / (zr - zf), 0.1f, 0.9f);
  const float n = static_cast<float>(figures_.wheels.size());
  return figures_.wheels[wheel].front ? preload * n * front / static_cast<float>(fronts)
                                      : preload * n * (1.0f - front) / static_cast<float>(rears);
}

float VehicleModel::tyreMu(size_t wheel) const {
  const WheelFigures& w = figures_.wheels[wheel];
  return figures_.tyreGrip * tyre::camberGrip(w.camber) * (w.front ? 1.0f : figures_.rearGrip);
}

float VehicleModel::pullingShare(size_t wheel) const {
  const float u = wheel < cornering_.size() ? cornering_[wheel] : 0.0f;
  return std::sqrt(std::max(0.0f, 1.0f - u * u));
}

float VehicleModel::brakeShare(size_t wheel) const {
  // brakeTorque is the torque per wheel on average; frontBrakeShare of the total goes to the front axle.
  size_t fronts = 0;
  for (const auto& w : figures_.wheels) fronts += w.front ? 1 : 0;
  const size_t n = figures_.wheels.size(), rears = n - fronts;
  if (fronts == 0 || rears == 0) return 1.0f;
  const float share = std::clamp(figures_.frontBrakeShare, 0.0f, 1.0f);
  return figures_.wheels[wheel].front ? share * static_cast<float>(n) / static_cast<float>(fronts)
                                      : (1.0f - share) * static_cast<float>(n) / static_cast<float>(rears);
}

VehicleModel::Contact VehicleModel::suspend(size_t i, float dt, const Frame& f) {
  const WheelFigures& w = figures_.wheels[i];
  WheelState& s = wheels_[i];
  const Ray& r = rays_[i];
  Contact c;
  c.radius = std::max(0.05f, w.radius);
  // A driven wheel in gear turns the engine with it: the crank's inertia, geared up, sits on the wheel.
  c.inertia = std::max(0.1f, w.inertia) + shares_[i] * ratio_ * ratio_ * clutch_ * std::max(0.0f, figures_.engineInertia);
  s.steerAngle = w.front ? steer_ : 0.0f;
  s.load = 0.0f;
  if (!r.hit) return c;

  const float x = r.compression;
  const float d = std::max(0.01f, w.suspensionDistance);
  const glm::vec3 groundVel = world_.velocityAt(r.body, r.point);
  const float xdot = -glm::dot(world_.velocityAt(body_, r.point) - groundVel, f.up);
  // The spring carries the car's share of weight at the target position, so the ride height is the
  // target whatever the stiffness; the stiffness decides how far it moves from there.
  const float xt = std::clamp(w.targetPosition, 0.0f, 1.0f) * d;
  float load = staticLoad(i, f.preload) + std::max(0.0f, w.spring) * (std::min(x, d) - xt) + std::max(0.0f, w.damper) * xdot + antiRoll_[i];
  load = std::clamp(load, 0.0f, f.preload * 12.0f);
  float impulse = load * dt;
  if (x > d) {
    // Bump stop: the wheel is at the top of its travel; stop the body moving further down here.
    const float inv = world_.inverseMassAlong(body_, r.point, f.up);
    if (xdot > 0.0f && inv > 0.0f) impulse += xdot / inv * 0.5f;
    impulse += std::max(0.0f, w.spring) * 10.0f * (x - d) * dt;
  }
  c.lift = impulse;
  s.load = load;

  const float cs = std::cos(s.steerAngle), sn = std::sin(s.steerAngle);
  c.fwd = project(f.fwd * cs + f.right * sn, r.normal);
  c.side = glm::cross(c.fwd, r.normal);
  // Tyre forces act between the ground and the centre-of-mass height: at the ground (rollInfluence 1)
  // the body leans fully into a turn, higher up it leans less.
  // Driving and braking act higher, as the suspension's geometry keeps the body from squatting and
  // diving much (pitchInfluence).
  const float height = glm::dot(f.com - r.point, f.up);
  c.apply = r.point + f.up * ((1.0f - std::clamp(figures_.rollInfluence, 0.0f, 1.0f)) * height);
  c.applyLong = r.point + f.up * ((1.0f - std::clamp(figures_.pitchInfluence, 0.0f, 1.0f)) * height);
  c.load = load;
  c.touching = load > 0.0f;
  return c;
}

void VehicleModel::wheelTorques(size_t i, const VehicleInputs& in, bool hold, const Frame& f, Contact& c) {
  const WheelFigures& w = figures_.wheels[i];
  const bool rear = !w.front;
  c.mu = tyreMu(i);
  c.muLat = c.mu * (rear ? 1.0f + (figures_.handbrakeGrip - 1.0f) * in.handbrake : 1.0f);
  c.drive = driveTorque_ * shares_[i] + (i < locking_.size() ? locking_[i] : 0.0f);
  c.brake = brakePressure_ * std::clamp(figures_.brakeTorque, 0.0f, 50000.0f) * brakeShare(i);
  c.hand = rear ? in.handbrake * figures_.handbrakeTorque : 0.0f;
  if (hold) c.brake = std::max(c.brake, figures_.brakeTorque);
  if (!c.touching) return;

  const float grip = c.mu * c.load * c.radius;  // N·m the tyre can pass on
  // Traction control: a driven wheel gets no more torque than its tyre passes on, and less while it
  // spins, until it grips again. It keeps out of a slide the driver has started (the tail out past
  // 0.15 rad), so a power slide stays possible.
  const WheelState& s = wheels_[i];
  const bool slide = std::abs(rearRightSidewaysSlip()) > 0.15f;
  if (figures_.tcs && !slide && c.drive != 0.0f) {
    // The most the wheel can take and still grip: what the tyre passes on, plus what spins up the
    // wheel (and the engine geared to it) along with the car, which all the driven tyres push on
    // together, as far as cornering leaves them grip to push with; counting this tyre's push alone
    // would hold a two-wheel-drive car near three quarters of its grip in the low gears, where the
    // geared-up crank weighs most.
    const float push = std::max(c.mu * c.load, f.drivenGrip);
    const float spinUp = push * world_.inverseMassAlong(body_, c.applyLong, c.fwd) * c.inertia / c.radius;
    const bool spinning = s.forwardSlip * c.drive > 0.0f && std::abs(s.forwardSlip) > 0.15f;
    const float cap = spinning ? grip * 0.6f : (grip + spinUp) * 0.97f;
    if (std::abs(c.drive) > cap) {
      c.drive = std::copysign(cap, c.drive);
      c.held = true;
      tcsActing_ = true;
    }
  }
  // ABS: a brake that would lock the wheel is held just under the torque at which it locks (what
  // the tyre passes on plus what slows the wheel with the car), so stronger brakes never stop longer.
  if (figures_.abs && f.kmh > 5.0f && c.brake > 0.0f) {
    // (with the wheel's own inertia only: a shift that lets go of the engine must not move the limit)
    const float own = std::max(0.1f, figures_.wheels[i].inertia);
    const float lock = grip + c.mu * c.load * world_.inverseMassAlong(body_, c.applyLong, c.fwd) * own / c.radius;
    // Engine braking on a driven wheel counts towards locking it.
    const float engineBraking = c.drive * wheels_[i].spinVelocity < 0.0f ? std::abs(c.drive) : 0.0f;
    if (c.brake + engineBraking > lock * 0.97f) {
      c.brake = std::max(0.0f, lock * 0.97f - engineBraking);
      if (engineBraking > lock * 0.97f) c.drive = 0.0f;
      absActing_ = true;
    }
  }
}

void VehicleModel::gripAndSpin(size_t i, float dt, const Contact& c) {
  WheelState& s = wheels_[i];
  const float rolling = c.touching ? figures_.rollingResistance * c.load * c.radius : 0.0f;
  // Wheel spin: engine torque first, then the brakes, which can stop the wheel but never turn it back.
  float omega = s.spinVelocity + dt * c.drive / c.inertia;
  const float stop = dt * (c.brake + c.hand + rolling) / c.inertia;
  omega = std::abs(omega) <= stop ? 0.0f : omega - std::copysign(stop, omega);

  if (!c.touching) {
    s.spinVelocity = omega * (1.0f - std::min(1.0f, 0.5f * dt));
    s.sidewaysSlip = 0.0f;
    s.forwardSlip = 0.0f;
    s.smoke = 0.0f;
    if (i < cornering_.size()) cornering_[i] = 0.0f;
  } else {
    // Sideways: the tyre curve gives the force, capped at the impulse that stops the sideways sliding.
    s.sidewaysSlip = tyre::sidewaysSlip(c.vLat, c.vLong);
    const float invLat = world_.inverseMassAlong(body_, c.apply, c.side);
    const float needLat = invLat > 0.0f ? -c.vLat / invLat : 0.0f;
    const float jyMax = c.muLat * c.load * dt;
    float jy = std::copysign(std::min(std::abs(needLat), jyMax * tyre::lateralCurve(s.sidewaysSlip)), needLat);

    const float cornering = std::min(1.0f, std::abs(jy) / std::max(1e-9f, jyMax));
    if (i < cornering_.size()) cornering_[i] = cornering;

    // Forwards: the impulse that makes the rim and the ground speeds agree, shared between the car and the
    // wheel's spin; if it asks for more than the grip the wheel slides (spinning or locked).
    const float rim = omega * c.radius;
    const float invLong = world_.inverseMassAlong(body_, c.applyLong, c.fwd);
    const float needLong = (rim - c.vLong) / (invLong + c.radius * c.radius / c.inertia);
    const float jxMax = c.mu * c.load * dt;
    float jx = needLong;
    if (std::abs(needLong) > jxMax) {
      // Past the grip the tyre slides. Traction control holding it at its limit keeps it near the
      // slip where it pulls hardest, so going straight it stays at its peak while the slip left after
      // the full push is small, falling to the sliding share as that grows; cornering hard, it
      // slides at once (the peak is for a tyre that does nothing else).
      const float full = std::copysign(jxMax, needLong);
      float share = tyre::kSlidingShare;
      if (c.held) {
        const float left = tyre::forwardSlip((omega - full * c.radius / c.inertia) * c.radius, c.vLong + full * invLong);
        const float peak = tyre::longitudinalCurve(left);
        share = peak + (tyre::kSlidingShare - peak) * cornering;
      }
      jx = full * share;
      if (!c.held && c.drive * needLong > 0.0f) {
        // A driven wheel left spinning slides: its grip acts against the way the contact slides
        // over the ground, so the faster it spins against the road, the less of it holds the tyre
        // sideways. This lets a rear-drive car's tail come round under power, and come back once
        // the driver lifts.
        const float spinSpeed = std::abs((omega - full * c.radius / c.inertia) * c.radius - (c.vLong + full * invLong));
        const float slide = std::hypot(spinSpeed, c.vLat);
        if (slide > 1e-3f) jy = std::copysign(std::min(std::abs(jy), jxMax * share * std::abs(c.vLat) / slide), jy);
      }
    }

    // Friction ellipse: pushing and cornering share one budget.
    const float e = (jx / jxMax) * (jx / jxMax) + (jy / jyMax) * (jy / jyMax);
    if (e > 1.0f) {
      const float k = 1.0f / std::sqrt(e);
      jx *= k;
      jy *= k;
    }
    omega -= jx * c.radius / c.inertia;
    s.spinVelocity = omega;
    // The slip that remains once the tyre has done what it could: 0 while it grips.
    s.forwardSlip = tyre::forwardSlip(omega * c.radius, c.vLong + jx * invLong);
    const Ray& r = rays_[i];
    world_.applyImpulse(body_, c.fwd * jx, c.applyLong);
    world_.applyImpulse(body_, c.side * jy, c.apply);
    if (world_.mass(r.body) > 0.0f) world_.applyImpulse(r.body, -(c.fwd * jx + c.side * jy), r.point);
    const float slipSpeed = std::sqrt(c.vLat * c.vLat + (rim - c.vLong) * (rim - c.vLong));
    s.smoke = std::clamp((slipSpeed - 2.5f) / 6.0f, 0.0f, 1.0f);
  }
  if (smokePreview_) s.smoke = 1.0f;
  s.spinAngle = std::fmod(s.spinAngle + s.spinVelocity * dt, kTwoPi);
  if (s.spinAngle < 0.0f) s.spinAngle += kTwoPi;
}

void VehicleModel::aerodynamicsAndAids(float dt, const VehicleInputs& in) {
  const glm::quat rot = rotation();
  const glm::vec3 up = rot * kUp;
  const glm::vec3 fwd = rot * kForward;
  const glm::vec3 right = rot * kRight;
  const glm::vec3 com = world_.centerOfMassPosition(body_);
  const glm::vec3 worldUp = glm::length(world_.gravity()) > 0.0f ? -glm::normalize(world_.gravity()) : glm::vec3(0, 1, 0);
  const float mass = std::max(1.0f, figures_.mass);
  glm::vec3 v = velocity();
  const float speed = glm::length(v);
  const float vLong = glm::dot(v, fwd);

  glm::vec3 aero = -v * (figures_.dragCoefficient * speed);
  aero += -up * (figures_.downforce * vLong * vLong);
  world_.applyImpulse(body_, aero * dt, com);

  const int grounded = groundedWheels();
  // Nitrous pushes the car along as well as feeding the engine: on a launch the extra torque alone would
  // only spin the tyres.
  if (nitrous_.active() && grounded >= 2 && std::abs(vLong) * 3.6f < figures_.maxSpeed)
    world_.applyImpulse(body_, fwd * (mass * Nitrous::kPush * dt), com);
  espActing_ = false;
  glm::vec3 w = world_.angularVelocity(body_);
  v = velocity();
  if (grounded >= 2 && speed > 2.0f) {
    const float yaw = glm::dot(w, up);
    const float vL = glm::dot(v, fwd), vS = glm::dot(v, right);
    const float beta = std::atan2(vS, std::max(std::abs(vL), 0.5f));
    if (figures_.esp && in.handbrake < 0.1f && speed > 4.0f && vL > 0.0f) {
      // Expected yaw rate from the steering (bicycle model); a slide past 0.12 rad pulls towards it.
      float wheelbase = 2.6f;
      if (figures_.wheels.size() >= 4) wheelbase = std::abs(figures_.wheels[FL].mount.z - figures_.wheels[RL].mount.z);
      const float expected = -vL * std::tan(steer_) / std::max(0.5f, wheelbase);
      const float err = yaw - expected;
      if (std::abs(beta) > 0.12f && std::abs(err) > 0.15f) {
        w -= up * (err * std::min(1.0f, 4.0f * dt));
        espActing_ = true;
      }
    }
    if (figures_.steeringHelper && vL > 0.0f && std::abs(beta) < 1.2f) {
      // Pull the velocity a little towards the heading and calm the yaw: steadier without a driver's
      // correction, weak enough that a thrown car still drifts.
      const float lin = std::clamp(figures_.steerHelperLinearStrength, 0.0f, 1.0f);
      const float ang = std::clamp(figures_.steerHelperAngularStrength, 0.0f, 1.0f);
      const float turn = beta * std::min(1.0f, lin * 3.0f * dt);  // +angle about up turns right into forward
      const glm::vec3 vUp = up * glm::dot(v, up);
      const glm::vec3 flat = v - vUp;
      const glm::vec3 turned = glm::angleAxis(turn, up) * flat;
      world_.setLinearVelocity(body_, turned + vUp);
      w -= up * (yaw * std::min(1.0f, ang * 0.5f * dt));
    }
    world_.setAngularVelocity(body_, w);
  }

  if (grounded == 0) {
    // Airborne: damp the tumbling and ease the car level, so jumps land on the wheels.
    const glm::vec3 pitchRoll = w - up * glm::dot(w, up);
    world_.setAngularVelocity(body_, w - pitchRoll * std::min(1.0f, 1.5f * dt));
    world_.applyTorqueImpulse(body_, glm::cross(up, worldUp) * (mass * 1.5f * dt));
  }

  // Righting aid: a car left on its roof or side, standing, turns back onto its wheels after 2 s.
  if (glm::dot(up, worldUp) < 0.4f && speed < 1.5f && grounded < 3) {
    stuckTimer_ += dt;
    if (stuckTimer_ > 2.0f) setUpright();
  } else {
    stuckTimer_ = 0.0f;
  }
}

void VehicleModel::updateWheelPoses() {
  const glm::vec3 pos = position();
  const glm::quat rot = rotation();
  const glm::vec3 up = rot * kUp;
  for (size_t i = 0; i < figures_.wheels.size(); ++i) {
    const WheelFigures& w = figures_.wheels[i];
    WheelState& s = wheels_[i];
    const glm::vec3 mount = pos + rot * (w.mount + kRight * (sideSign(w) * w.offset));
    s.position = mount - up * (w.suspensionDistance - s.compression);
    // Negative camber leans the top of the wheel towards the car on both sides.
    const glm::quat steer = glm::angleAxis(-s.steerAngle, kUp);
    const glm::quat camber = glm::angleAxis(sideSign(w) * w.camber * kDegToRad, -kForward);
    const glm::quat spin = glm::angleAxis(-s.spinAngle, kRight);
    s.rotation = rot * steer * camber * spin;
  }
}

// [SECTION] Driving state

void VehicleModel::startEngine() {
  if (fuel_.empty()) return;
  if (!engine_.running()) engine_.start(figures_.minEngineRPM);
}

void VehicleModel::stopEngine() { engine_.stop(); }

void VehicleModel::applyBodyType() {
  const bool held = kinematic_ || customization_;
  world_.setType(body_, held ? physics::BodyType::Kinematic : physics::BodyType::Dynamic);
  if (!held) {
    world_.setLinearVelocity(body_, glm::vec3(0.0f));
    world_.setAngularVelocity(body_, glm::vec3(0.0f));
  }
}

void VehicleModel::setKinematic(bool on) {
  kinematic_ = on;
  applyBodyType();
}

void VehicleModel::setCustomizationMode(bool on) {
  customization_ = on;
  applyBodyType();
}

void VehicleModel::setPose(glm::vec3 p, glm::quat r) {
  world_.setPose(body_, p, r, true);
  world_.setLinearVelocity(body_, glm::vec3(0.0f));
  world_.setAngularVelocity(body_, glm::vec3(0.0f));
  for (auto& w : wheels_) w.spinVelocity = 0.0f;
  castWheels();
  updateWheelPoses();
}

float VehicleModel::restingHeight() const {
  if (figures_.wheels.empty()) return 0.0f;
  float sum = 0.0f;
  for (const WheelFigures& w : figures_.wheels) {
    const float travel = std::max(0.01f, w.suspensionDistance);
    sum += travel * (1.0f - std::clamp(w.targetPosition, 0.0f, 1.0f)) + w.radius - w.mount.y;
  }
  return sum / static_cast<float>(figures_.wheels.size());
}

void VehicleModel::setVelocity(glm::vec3 v) {
  world_.setLinearVelocity(body_, v);
  const float along = glm::dot(v, rotation() * kForward);
  for (size_t i = 0; i < wheels_.size(); ++i) wheels_[i].spinVelocity = along / std::max(0.05f, figures_.wheels[i].radius);
  // Pick the gear a driver would be in at this speed.
  if (along > 0.5f) {
    const float fd = finalDrive();
    int gear = static_cast<int>(figures_.gearRatios.size());
    for (size_t g = 0; g < figures_.gearRatios.size(); ++g) {
      const float rpm = along / drivenRadius() * figures_.gearRatios[g] * fd * kRadPerSecToRpm;
      if (rpm < figures_.gearShiftingThreshold * figures_.maxEngineRPM * 0.9f) { gear = static_cast<int>(g) + 1; break; }
    }
    gearbox_.reset(gear);
  }
}

bool VehicleModel::setUpright(const glm::quat* facing, const std::string& groundTag) {
  const glm::quat rot = facing ? *facing : rotation();
  glm::vec3 fwd = rot * kForward;
  fwd.y = 0.0f;
  if (glm::length(fwd) < 1e-3f) fwd = rot * kUp;  // nose straight down or up: the roof had the heading
  fwd.y = 0.0f;
  if (glm::length(fwd) < 1e-3f) fwd = kForward;
  fwd = glm::normalize(fwd);
  const glm::quat upright = glm::angleAxis(std::atan2(-fwd.x, -fwd.z), kUp);
  stuckTimer_ = 0.0f;

  // The origin's height above the ground with every wheel hanging down and just touching it,
  // and the room the hull takes (the low hull and the cabin on top, a hand's breadth round them).
  const glm::vec3 d = glm::max(figures_.dimensions, glm::vec3(0.2f));
  float ride = d.y * 0.275f + 0.05f;
  for (const WheelFigures& w : figures_.wheels) ride = std::max(ride, w.suspensionDistance + w.radius - w.mount.y);
  ride += 0.03f;
  const physics::Shape room = physics::Shape::box({d.x * 0.5f + 0.1f, d.y * 0.5f, d.z * 0.5f + 0.1f});
  const glm::vec3 roomCentre = upright * glm::vec3(0.0f, d.y * 0.225f, 0.0f);
  const uint32_t solid = Layer::AllButTriggers;

  // Nearest first: where it lies, then rings round it.
  const glm::vec3 here = position();
  std::vector<glm::vec3> spots{here};
  for (const float r : {1.0f, 2.0f, 3.0f, 4.5f, 6.0f, 8.0f, 10.0f}) {
    const int n = r < 2.5f ? 8 : 16;
    for (int i = 0; i < n; ++i) {
      const float a = kTwoPi * (static_cast<float>(i) + (r > 1.5f && r < 3.5f ? 0.5f : 0.0f)) / static_cast<float>(n);
      spots.push_back(here + glm::vec3(std::sin(a), 0.0f, std::cos(a)) * r);
    }
  }
  auto fits = [&](const glm::vec3& spot, bool onTag, glm::vec3& origin) {
    const physics::RayHit ground = world_.rayCast(spot + kUp * 2.0f, spot - kUp * 4.0f, solid & ~(Layer::Vehicle | Layer::Slender | Layer::Debris), body_);
    if (!ground.hit || ground.normal.y < 0.8f) return false;
    if (onTag && world_.tag(ground.body) != groundTag) return false;
    origin = ground.point + kUp * ride;
    return world_.overlap(room, origin + roomCentre, upright, solid, body_) == physics::kNoBody;
  };
  for (const bool onTag : {true, false}) {
    if (onTag && groundTag.empty()) continue;
    for (const glm::vec3& spot : spots) {
      glm::vec3 origin;
      if (!fits(spot, onTag, origin)) continue;
      setPose(origin, upright);
      return true;
    }
  }
  setPose(here + glm::vec3(0.0f, std::max(1.0f, d.y), 0.0f), upright);
  return false;
}

void VehicleModel::setMass(float kg) {
  figures_.mass = std::max(1.0f, kg);
  world_.setMass(body_, figures_.mass);
}

// [SECTION] Set-up operations

void VehicleModel::setFrontCambers(float deg) {
  for (auto& w : figures_.wheels) if (w.front) w.camber = deg;
}
void VehicleModel::setRearCambers(float deg) {
  for (auto& w : figures_.wheels) if (!w.front) w.camber = deg;
}
void VehicleModel::setFrontSuspensionsDistances(float m) {
  if (m <= 0.0f) m = 0.05f;
  for (auto& w : figures_.wheels) if (w.front) w.suspensionDistance = m;
}
void VehicleModel::setRearSuspensionsDistances(float m) {
  if (m <= 0.0f) m = 0.05f;
  for (auto& w : figures_.wheels) if (!w.front) w.suspensionDistance = m;
}

void VehicleModel::setWheelSuspensionDistance(int wheel, float m) {
  if (wheel < 0 || static_cast<size_t>(wheel) >= figures_.wheels.size()) return;
  WheelFigures& w = figures_.wheels[wheel];
  if (m <= 0.0f) m = w.front ? 0.05f : 0.1f;
  w.suspensionDistance = m;
  if (w.suspensionDistance >= 1.0f) w.suspensionDistance = 0.8f;
  if (w.suspensionDistance <= 0.04f) w.suspensionDistance = 0.05f;
  if (!w.front)
    for (size_t i = 4; i < figures_.wheels.size(); ++i) figures_.wheels[i].suspensionDistance = m;
}

void VehicleModel::setFrontSuspensionsSpringForce(float v) {
  for (auto& w : figures_.wheels) if (w.front) w.spring = std::max(0.0f, v);
}
void VehicleModel::setRearSuspensionsSpringForce(float v) {
  for (auto& w : figures_.wheels) if (!w.front) w.spring = std::max(0.0f, v);
}
void VehicleModel::setFrontSuspensionsSpringDamper(float v) {
  for (auto& w : figures_.wheels) if (w.front) w.damper = std::max(0.0f, v);
}
void VehicleModel::setRearSuspensionsSpringDamper(float v) {
  for (auto& w : figures_.wheels) if (!w.front) w.damper = std::max(0.0f, v);
}
void VehicleModel::setFrontSuspensionsTargetPos(float v) {
  for (auto& w : figures_.wheels) if (w.front) w.targetPosition = 1.0f - std::clamp(v, 0.0f, 1.0f);
}
void VehicleModel::setRearSuspensionsTargetPos(float v) {
  for (auto& w : figures_.wheels) if (!w.front) w.targetPosition = 1.0f - std::clamp(v, 0.0f, 1.0f);
}
void VehicleModel::setAllSuspensionsTargetPos(float v) {
  for (auto& w : figures_.wheels) w.targetPosition = 1.0f - std::clamp(v, 0.0f, 1.0f);
}

void VehicleModel::setMaximumSpeed(float v) { figures_.maxSpeed = std::clamp(v, 10.0f, 400.0f); }
void VehicleModel::setMaximumTorque(float v) { figures_.maxEngineTorque = std::clamp(v, 50.0f, 50000.0f); }
void VehicleModel::setMaximumBrake(float v) { figures_.brakeTorque = std::clamp(v, 0.0f, 50000.0f); }
void VehicleModel::setEngineCutoff(float v) { figures_.maxEngineRPM = std::max(v, figures_.minEngineRPM + 500.0f); }
void VehicleModel::setEngineInertia(float v) { figures_.engineInertia = std::max(0.01f, v); }
void VehicleModel::setGearShiftingThreshold(float v) { figures_.gearShiftingThreshold = std::clamp(v, 0.3f, 1.0f); }
void VehicleModel::setClutchThreshold(float v) { figures_.clutchInertia = std::clamp(v, 0.0f, 2.0f); }
void VehicleModel::setDrivetrainMode(Drivetrain mode) {
  const int m = static_cast<int>(mode);
  if (m >= 0 && m <= 3) figures_.drivetrain = mode;
}

void VehicleModel::setSHStrength(float v) {
  figures_.steeringHelper = true;
  figures_.steerHelperLinearStrength = std::clamp(v, 0.0f, 1.0f);
  figures_.steerHelperAngularStrength = std::clamp(v, 0.0f, 1.0f);
}

void VehicleModel::setSmokeColor(Colour c) {
  for (auto& w : figures_.wheels) w.smokeColour = c;
}

void VehicleModel::setHeadlightsColor(Colour c) {
  for (auto& l : figures_.lamps)
    if (l.kind == LampKind::Headlight || l.kind == LampKind::ParkLight || l.kind == LampKind::HighBeamHeadlight) l.colour = c;
}

void VehicleModel::setDaylightsColor(Colour c) {
  for (auto& l : figures_.lamps)
    if (l.kind == LampKind::Daylight || l.kind == LampKind::HighBeamDaylight) l.colour = c;
}

const Lamp* VehicleModel::firstLamp(LampKind kind) const {
  for (const auto& l : figures_.lamps)
    if (l.kind == kind) return &l;
  return nullptr;
}

bool VehicleModel::lampLit(size_t lamp) const {
  return lamp < figures_.lamps.size() && lamps_.lit(figures_.lamps[lamp].kind);
}

}  // namespace kb::vehicle

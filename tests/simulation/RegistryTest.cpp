// The vehicle's values under the names scripts use, with the model's clamps, and its operations.
#include <span>

#include "tests/simulation/SimFixture.h"

namespace kb::test {
namespace {

// Drives one spawned car by name through the engine's type registry: fields are read and written
// as Value objects, operations are called by string, and results are checked through the registry
// again or directly on the model. SetUp loads the scene before spawning the car, and the test
// bodies share that car. The helpers look up type information per component, so the same calls
// serve the car and its wheels.
class RegistryTest : public SimFixture {
 protected:
  void SetUp() override {
    SimFixture::SetUp();
    car = &spawnCar();
    info = engine.registry().of(*car);
    // A fatal failure here makes GoogleTest skip the test body, so no test runs on a car without
    // type information.
    ASSERT_NE(info, nullptr);
  }
  // An unknown name yields a string, which fails the kind checks and shows up in text comparisons
  // instead of crashing.
  Value read(Component& c, const std::string& name) {
    const TypeInfo* t = engine.registry().of(c);
    const FieldInfo* f = t ? t->field(name) : nullptr;
    return f ? f->get(c) : Value("<missing>");
  }
  // False covers three cases: no such field, a field without a setter, or a setter that refuses
  // the value.
  bool write(Component& c, const std::string& name, const Value& v) {
    const FieldInfo* f = engine.registry().of(c)->field(name);
    return f && f->set && f->set(c, v);
  }
  // The list stays in a named local while its pointer is used; the returned reference is to the
  // component the entry points at, not to the list.
  VehicleWheel& wheel(int i) {
    const Value wheels = read(*car, "wheels");
    const ValueList* list = wheels.toList();
    EXPECT_NE(list, nullptr);
    return *dynamic_cast<VehicleWheel*>(*(*list)[static_cast<size_t>(i)].get<Component*>());
  }
  VehicleController* car = nullptr;
  const TypeInfo* info = nullptr;
};

TEST_F(RegistryTest, EveryNameReadsWithItsKind) {
  enum K { F, I, B };
  const std::pair<const char*, K> names[] = {
      {"maxSpeed", F},     {"maxEngineTorque", F}, {"brakeTorque", F},  {"maxEngineRPM", F},   {"engineInertia", F},
      {"gearShiftingThreshold", F}, {"clutchInertia", F}, {"drivetrain", I}, {"speed", F},   {"engineRPM", F},
      {"direction", I},    {"currentGear", I},     {"engineRunning", B}, {"fuelLevel", F},    {"fuelCapacity", F},
      {"turbo", B},        {"nos", B},             {"exhaustFlame", B}, {"revLimiter", B},    {"counterSteering", B},
      {"abs", B},          {"esp", B},             {"tcs", B},          {"steeringHelper", B}, {"turboBoost", F},
      {"nosAmount", F},    {"lowBeam", B},         {"highBeam", B},     {"canControl", B},    {"kinematic", B}};
  for (const auto& [name, kind] : names) {
    const Value v = read(*car, name);
    EXPECT_TRUE(kind == F ? v.is<float>() : kind == I ? v.is<int32_t>() : v.is<bool>()) << name << " is " << v.kindName();
  }
  const Value wheels = read(*car, "wheels");
  // Fatal, because the loop below indexes wheels 0 to 3.
  ASSERT_EQ(wheels.toList()->size(), 4u);
  for (const char* name : {"suspensionDistance", "spring", "damper", "targetPosition", "camber", "offset", "sidewaysSlip"})
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(read(wheel(i), name).is<float>()) << "wheels[" << i << "]." << name;
}

TEST_F(RegistryTest, WritesGoThroughTheModelsClamps) {
  struct Case {
    const char* name;
    Value value;
    Value expected;
  };
  // Rows run in order on one car, so the last write to a field stays in force for the checks after
  // the loop. Some rows also convert: the integer 1000 goes into a float field and is held at 400,
  // and 1 becomes true.
  const Case cases[] = {
      {"maxSpeed", 150.0f, 150.0f},     {"maxSpeed", 1000, 400.0f},        {"brakeTorque", -5.0f, 0.0f},
      {"drivetrain", 2, int32_t(2)},    {"abs", false, false},              {"tcs", 1, true},
      {"nosAmount", 50.0f, 50.0f},      {"engineRunning", false, false},    {"kinematic", true, true},
      {"gearShiftingThreshold", 0.1f, 0.3f}, {"canControl", false, false},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(write(*car, c.name, c.value)) << c.name;
    // Text hides the kind, since a float 1 prints as "1"; EveryNameReadsWithItsKind covers kinds.
    EXPECT_EQ(read(*car, c.name).text(), c.expected.text()) << c.name;
  }
  EXPECT_TRUE(car->kinematic());
  // Six frames at 60 per second give the controller the chance to overwrite canControl, which the
  // last row set to false.
  run(0.1);
  EXPECT_FALSE(car->model()->canControl) << "the controller's flag does not undo a script's";
  for (const char* readOnly : {"speed", "engineRPM", "currentGear", "direction", "turboBoost"})
    EXPECT_FALSE(write(*car, readOnly, 1.0f)) << readOnly;
  // The rows above wrote maxSpeed successfully, so this refusal comes from the value being a
  // string.
  EXPECT_FALSE(write(*car, "maxSpeed", "fast")) << "not a number";
}

TEST_F(RegistryTest, WheelFieldsReachTheirOwnWheel) {
  // wheels[2] is the car's rear-left, which the mirrored model keeps at its own index 3
  ASSERT_TRUE(write(wheel(2), "camber", -2.0f));
  EXPECT_EQ(car->model()->figures().wheels[VehicleController::modelWheel(2)].camber, -2.0f);
  // The other rear wheel must keep its 0, or the write reached more than its own wheel.
  EXPECT_EQ(car->model()->figures().wheels[VehicleController::modelWheel(3)].camber, 0.0f);
  ASSERT_TRUE(write(wheel(1), "suspensionDistance", 0.0f));
  EXPECT_EQ(read(wheel(1), "suspensionDistance").text(), "0.05") << "the garage's front limit";
  ASSERT_TRUE(write(wheel(0), "targetPosition", 3.0f));
  EXPECT_EQ(read(wheel(0), "targetPosition").text(), "1");
  EXPECT_FALSE(write(wheel(0), "sidewaysSlip", 0.5f));
}

TEST_F(RegistryTest, OperationsForScripts) {
  auto call = [&](const char* op) {
    std::string error;
    EXPECT_TRUE(engine.registry().call(*car, op, {}, &error)) << op << ": " << error;
  };
  call("StopEngine");
  // Stopping first means the StartEngine check cannot pass merely because the engine was already
  // running.
  EXPECT_FALSE(car->model()->engineRunning());
  call("StartEngine");
  EXPECT_TRUE(car->model()->engineRunning());
  // Order matters: each call steps on from the state the previous one left, low beam first, then
  // high.
  call("CycleLights");
  EXPECT_EQ(read(*car, "lowBeam").text(), "true");
  call("CycleLights");
  EXPECT_EQ(read(*car, "highBeam").text(), "true");
  call("LightsOff");
  EXPECT_EQ(read(*car, "lowBeam").text(), "false");
  call("Repair");
  call("SetUpright");
  const float y = car->gameObject().transform.position().y;
  EXPECT_TRUE(y > 0.4f && y < 1.2f) << y << ": lifted just clear of the ground, its wheels touching it";
  // The y of the rotated up axis is the cosine of the tilt, so above 0.99 means within about 8
  // degrees of upright.
  EXPECT_GT((car->gameObject().transform.rotation() * Vec3(0, 1, 0)).y, 0.99f);
}

}  // namespace
}  // namespace kb::test

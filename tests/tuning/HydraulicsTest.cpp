// The hydraulics and the handling editor on the game's own car in the city: hops come back to the
// ride height (also on a car that has just spawned, and when the ride height is taken while a hop
// is up), the brake dip and the reverse lift, the cargo stance, the gearbox mode, the number
// fields, the factory reset, and the pneumatics button that only a car with the kit shows.
#include <gtest/gtest.h>

#include <cmath>

#include "content/Cars.h"
#include "core/StoredKeys.h"
#include "platform/runtime/Engine.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "tests/core/GameFixture.h"
#include "tuning/ItemProperty.h"
#include "tuning/VehicleCustomizer.h"
#include "tuning/VehicleSetup.h"

namespace kb::testing {
namespace {

constexpr int FL = 0, FR = 1, RL = 2, RR = 3;

class HydraulicsTest : public GameFixture {
 protected:
  HydraulicsTest() { checkKeys = true; }

  // The city with the selected car at its spawn point, a few frames in.
  void city(int car = 1) {
    SecurePrefs::SetInt(keys::SelectedCar, car);
    engine().loadSceneNow(2);
    frames(3);
    vc = engine().activeScene()->findObjectOfType<VehicleCustomizer>();
    car_ = activePlayerVehicle(engine());
    ASSERT_TRUE(vc);
    ASSERT_TRUE(car_ && car_->model());
  }
  float height(int carWheel) { return car_->model()->figures().wheels[VehicleController::modelWheel(carWheel)].suspensionDistance; }
  void setAll(float metres) {
    VehicleSetup::SetFrontSuspensionsDistances(car_, metres);
    VehicleSetup::SetRearSuspensionsDistances(car_, metres);
    vc->setS();
  }
  // The car rolling straight at this many km/h (negative: backwards), at once.
  void rolling(float kmh) {
    const Vec3 back = car_->model()->rotation() * Vec3(0, 0, 1);  // the body frame's rear
    car_->model()->setVelocity(-back * (kmh / 3.6f));
  }
  void seconds(double s) { frames(static_cast<int>(std::ceil(s * 60.0))); }

  VehicleCustomizer* vc = nullptr;
  VehicleController* car_ = nullptr;
};

TEST_F(HydraulicsTest, AHopOnACarThatHasJustSpawnedComesBackToItsRideHeight) {
  city();
  const float stock = height(FL);
  ASSERT_GT(stock, 0.05f);
  ASSERT_FALSE(vc->restTaken()) << "the ride height is taken 2 s after start";
  vc->FrontHidro();
  EXPECT_NEAR(height(FL), stock + 0.6f, 1e-5f);
  EXPECT_NEAR(height(FR), stock + 0.6f, 1e-5f);
  EXPECT_NEAR(height(RL), stock, 1e-5f);
  seconds(0.25);
  EXPECT_NEAR(height(FL), stock, 1e-5f) << "not sunk to the 0 of a ride height never taken";
  EXPECT_NEAR(height(RR), stock, 1e-5f);

  // at a ride height of 0.3: 0.9 for a fifth of a second, then 0.3; a second hop adds on top
  setAll(0.3f);
  vc->RearHidro();
  seconds(0.1);
  vc->RearHidro();
  EXPECT_NEAR(height(RL), 1.5f, 1e-5f);
  seconds(0.15);
  EXPECT_NEAR(height(RL), 0.3f, 1e-5f);
  EXPECT_NEAR(height(RR), 0.3f, 1e-5f);
  EXPECT_NEAR(height(FL), 0.3f, 1e-5f);
}

TEST_F(HydraulicsTest, TakingTheRideHeightWhileAHopIsUpKeepsTheRestHeight) {
  city();
  seconds(2.5);  // past the car record's own set-up load at 2 s
  setAll(0.3f);
  vc->LeftHidro();                               // rear-left and front-left up
  vc->setS();
  vc->SetFrontRIGHTSuspensionDistancesHigh();    // a ride-height press takes the rest heights too
  EXPECT_NEAR(vc->LeftSuspension, 0.3f, 1e-5f);
  EXPECT_NEAR(vc->LeftSuspensionF, 0.3f, 1e-5f);
  EXPECT_NEAR(vc->RightSuspensionF, 0.4f, 1e-5f);
  seconds(0.25);
  EXPECT_NEAR(height(RL), 0.3f, 1e-5f) << "the hop came down to the old ride height, not the raised one";
  EXPECT_NEAR(height(FL), 0.3f, 1e-5f);
  EXPECT_NEAR(height(FR), 0.4f, 1e-5f);
  vc->RighttHidro();
  seconds(0.25);
  EXPECT_NEAR(height(FR), 0.4f, 1e-5f);
  EXPECT_NEAR(height(RR), 0.3f, 1e-5f);
}

TEST_F(HydraulicsTest, BrakeDipReverseLiftAndCargo) {
  city();
  setAll(0.3f);
  struct Case {
    float kmh;        // negative: backwards
    float rear;       // right after BrakeDown
    float afterLift;  // 0.15 s later
  };
  const Case cases[] = {{5, 0.3f, 0.3f}, {7, 0.23f, 0.23f}, {-7, 0.53f, 0.3f}, {-3, 0.6f, 0.3f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kmh);
    vc->HydroUp();
    rolling(c.kmh);
    vc->BrakeDown();
    EXPECT_NEAR(height(RL), c.rear, 1e-4f);
    EXPECT_NEAR(height(RR), c.rear, 1e-4f);
    EXPECT_NEAR(height(FL), 0.3f, 1e-5f) << "the front stays";
    rolling(0);
    seconds(0.15);
    EXPECT_NEAR(height(RL), c.afterLift, 1e-4f);
  }
  vc->HydroUp();

  vc->Bar();
  EXPECT_NEAR(height(RL), 0.21f, 1e-5f);
  EXPECT_NEAR(height(RR), 0.21f, 1e-5f);
  vc->BrakeUp();
  EXPECT_NEAR(height(RL), 0.3f, 1e-5f);
  VehicleSetup::SetRearSuspensionsDistances(car_, 0.08f);
  vc->setS();
  vc->Bar();
  EXPECT_NEAR(height(RL), 0.08f, 1e-5f) << "too low to carry the cargo lower";
}

// Only the pneumatics kit dips the rear under the brake; a car without it keeps its ride height.
TEST_F(HydraulicsTest, PressingTheBrakeWhileDrivingDipsTheRearOnlyWithThePneumaticsKit) {
  for (bool kit : {false, true}) {
    SCOPED_TRACE(kit ? "with the kit" : "without the kit");
    SecurePrefs::SetInt(keys::penumaticKit(content::builtinCars().atRoster(1)->carName), kit ? 1 : 0);
    city();
    setAll(0.3f);
    rolling(40);
    car_->setScriptInputs(0, 1, 0, 0);
    frames(1);
    EXPECT_NEAR(height(RL), kit ? 0.23f : 0.3f, 1e-4f);
    EXPECT_NEAR(height(RR), kit ? 0.23f : 0.3f, 1e-4f);
    car_->setScriptInputs(0, 0, 0, 0);
    frames(1);
    EXPECT_NEAR(height(RL), 0.3f, 1e-4f);
  }
}

TEST_F(HydraulicsTest, GearTypeChoosesTheGearbox) {
  city();
  struct Case {
    bool stored;
    int32_t type;
    bool automatic;
  };
  for (const Case c : {Case{false, 0, true}, Case{true, 1, false}, Case{true, 2, true}, Case{true, 5, true}, Case{true, -1, true}}) {
    SCOPED_TRACE(c.type);
    if (c.stored) SecurePrefs::SetInt(keys::GearType, c.type);
    vc->CheckGear();
    EXPECT_EQ(VehicleSetup::automaticTransmission(), c.automatic);
    frames(2);  // the car's own gearbox follows at its next step
    EXPECT_EQ(car_->model()->figures().automaticGear, c.automatic);
  }
}

TEST_F(HydraulicsTest, NumberFieldsFactoryResetAndSaving) {
  city();
  GameObject& holder = engine().activeScene()->create("Fields");
  auto* field = holder.AddComponent<ui::InputField>();
  field->setText("fast");
  vc->SetMaximumSpeedByInputField(field);
  EXPECT_FLOAT_EQ(car_->model()->figures().maxSpeed, 200.0f);
  EXPECT_EQ(field->text(), "200") << "the field shows what the car took";
  field->setText("۹۹۹");
  vc->SetMaximumSpeedByInputField(field);
  EXPECT_EQ(field->text(), "400") << "Persian digits are a number, and the limit holds";
  field->setText("nan");
  vc->SetMaximumTorqueByInputField(field);
  EXPECT_FLOAT_EQ(car_->model()->figures().maxEngineTorque, 2000.0f);

  // the factory set-up is the car's template, whatever was edited, and it is stored
  const float stockSpring = car_->initialFigures.wheels[0].spring;
  VehicleSetup::SetFrontSuspensionsSpringForce(car_, 90000);
  vc->ResetStats();
  EXPECT_FLOAT_EQ(car_->model()->figures().maxEngineTorque, car_->initialFigures.maxEngineTorque);
  EXPECT_FLOAT_EQ(car_->model()->figures().wheels[0].spring, stockSpring);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(VehicleSetup::key(car_, keys::setup::MaximumTorque)), car_->initialFigures.maxEngineTorque);
  EXPECT_EQ(car_->model()->figures().maxSpeed, car_->initialFigures.maxSpeed);
  EXPECT_TRUE(activePlayerVehicle(engine()) == car_) << "the reference car never becomes the player's";
}

TEST_F(HydraulicsTest, ThePneumaticsButtonShowsOnlyForACarWithTheKit) {
  city();
  GameObject* btn = vc->PenumaticBtn;
  ASSERT_TRUE(btn);
  EXPECT_EQ(btn->name, "PenumaticBtn");
  seconds(1.2);
  EXPECT_FALSE(btn->activeSelf());

  const std::string name = car_->gameObject().GetComponent<ItemProperty>()->CarName;
  SecurePrefs::SetInt(keys::penumaticKit(name), 1);
  city();
  btn = vc->PenumaticBtn;
  seconds(1.2);
  EXPECT_TRUE(btn->activeSelf());
}

// [SECTION] without a car every operation does nothing

class NoVehicleTest : public GameFixture {};

TEST_F(NoVehicleTest, EveryOperationDoesNothing) {
  VehicleCustomizer* vc = nullptr;
  ui::Slider* slider = nullptr;
  ui::InputField* field = nullptr;
  loadTestScene([&](Scene& s) {
    vc = s.create("Customizer").AddComponent<VehicleCustomizer>();
    slider = s.create("Slider").AddComponent<ui::Slider>();
    field = s.create("Field").AddComponent<ui::InputField>();
  });
  vc->maxSpeed = field;
  slider->setMaxValue(5);
  slider->setValueWithoutNotify(3);
  field->setText("123");
  frames(130);  // past the start's delayed steps
  const TypeInfo* info = engine().registry().of(*vc);
  ASSERT_TRUE(info);
  const Value sliderArg(static_cast<Component*>(slider));
  for (const std::string& op : info->operationNames()) {
    if (op == "OpenMenu" || op == "CloseAllMenus") continue;  // the editor's own panels, car or none
    SCOPED_TRACE(op);
    const OperationInfo* o = info->operation(op);
    const std::vector<Value> args(o->arity, sliderArg);
    engine().registry().call(*vc, op, args);
  }
  vc->SetMaximumSpeedByInputField(field);
  vc->SetAllSuspensionTargetsByButton(0.5f);
  vc->SetSmokeColorByColorPicker(Color::white());
  EXPECT_EQ(field->text(), "123");
  EXPECT_FLOAT_EQ(slider->value(), 3.0f);
  EXPECT_FALSE(vc->restTaken());
  EXPECT_FLOAT_EQ(vc->LeftSuspension, 0.0f);
}

// [SECTION] the number fields' parsing

TEST(StringToFloat, ReadsNumbersInEitherScriptAndNothingElse) {
  struct Case {
    const char* text;
    float expected;  // with a default of -1
  };
  const Case cases[] = {
      {"250", 250},       {" 12.5 ", 12.5f},  {"-7", -7},          {"+3", 3},      {".5", 0.5f},
      {"۲۳۴", 234},       {"٣٫٥", 3.5f},      {"۱۲.۵", 12.5f},     {"٠", 0},       {"1e3", 1000},
      {"nan", -1},        {"NaN", -1},        {"inf", -1},         {"-inf", -1},   {"infinity", -1},
      {"1e50", -1},       {"", -1},           {"   ", -1},         {"abc", -1},    {"12abc", -1},
      {"0x10", -1},       {"1,000", -1},      {"--1", -1},         {"+-1", -1},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(VehicleCustomizer::StringToFloat(c.text, -1), c.expected) << '"' << c.text << '"';
}

}  // namespace
}  // namespace kb::testing

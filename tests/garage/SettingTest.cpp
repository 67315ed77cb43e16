// The settings panel: first-start defaults, options pressed in the garage's panel and what the
// driven car in the city then does with them, stored indices no list has, photo mode and the
// scene buttons of the city's panel.
#include <cmath>

#include "content/SettingsTables.h"
#include "garage/Setting.h"
#include "platform/graphics/Quality.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/DrivingControls.h"
#include "platform/simulation/DrivingSettings.h"
#include "platform/sound/AudioSource.h"
#include "tests/garage/GarageRig.h"

namespace kb::testing {
namespace {

class SettingTest : public GarageFixture {
 protected:
  Setting& setting() { return *scene().findObjectOfType<Setting>(true); }
  DrivingButtons& controls() { return *scene().findObjectOfType<DrivingButtons>(true); }
  ChaseCamera& chase() { return *scene().findObjectOfType<ChaseCamera>(true); }
  VehicleController& car() { return *activePlayerVehicle(engine()); }
  bool muted() { return !SoundSystem::of(engine()).mixer().listenerEnabled(); }
  void press(const std::string& path) {
    auto* b = obj(path).GetComponent<ui::Button>();
    ASSERT_NE(b, nullptr) << path;
    b->press();
  }
  void openCity(float settle = 1.5f) {
    engine().loadSceneNow(2);
    run(settle);
  }
  bool selected(const std::vector<ui::Image*>& row, int n) {
    for (int i = 0; i < static_cast<int>(row.size()); ++i)
      if ((row[static_cast<std::size_t>(i)]->color == setting()._selected) != (i == n)) return false;
    return true;
  }
};

TEST_F(SettingTest, AFreshStoreGetsTheFirstStartDefaults) {
  ownAndSelect(1);
  EXPECT_EQ(Prefs::GetInt("GraphicsQuality"), 1);
  EXPECT_EQ(GraphicsQuality::of(engine()).level(), 1);
  EXPECT_TRUE(selected(setting().QualitiBtn, 1));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CameraHeight"), 2);
  // the slider is set to 175 on the first start; its handler must not store its clamped value
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CameraDistance"), 6);
  EXPECT_EQ(SecurePrefs::GetInt("TrafficCarsNum"), 5);
  EXPECT_FALSE(muted());
  openCity();
  EXPECT_FLOAT_EQ(Prefs::GetFloat("CameraDistance"), 6);
  EXPECT_FLOAT_EQ(chase().height, 2);
  EXPECT_FLOAT_EQ(chase().distance, 6);
  EXPECT_FLOAT_EQ(setting().CameraDistance->value(), 6);
  EXPECT_TRUE(DrivingSettings::of(engine()).automaticGear);
  EXPECT_EQ(controls().steeringMode(), SteeringMode::Buttons);
  EXPECT_TRUE(controls().gasButton->activeSelf());
  EXPECT_FALSE(controls().gasPedal->activeSelf());
  EXPECT_FALSE(controls().gearUpButton->activeSelf());
}

// Every option pressed in the garage's panel, then the city: the controls, the camera, the sound,
// the quality and the car all follow, and still do after the game is started again.
TEST_F(SettingTest, OptionsChosenInTheGarageShapeTheDriveAndOutlastARestart) {
  ownAndSelect(1);
  const float ownRearGrip = car().figures().rearGrip;
  press("/Canvas/Header/SettingsBtn");
  for (const char* b : {"Graphics/QualityBtn0", "Tab1", "Driving/GearBtn1", "Driving/ControlBtn2", "Driving/DriveBtn2", "Driving/GasBtn1",
                        "Tab2", "CameraSound/SoundBtn1"})
    press(std::string("/Canvas/SettingsPanel/") + b);
  setting().CameraHeight->setValue(3.5f);
  setting().CameraDistance->setValue(9.0f);
  EXPECT_TRUE(muted());
  EXPECT_EQ(GraphicsQuality::of(engine()).current().shadowMapSize, 0);

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "first drive" : "after a restart");
    openCity();
    EXPECT_FALSE(DrivingSettings::of(engine()).automaticGear);
    EXPECT_TRUE(controls().gearUpButton->activeSelf());
    EXPECT_TRUE(controls().gearDownButton->activeSelf());
    EXPECT_EQ(controls().steeringMode(), SteeringMode::Wheel);
    EXPECT_TRUE(controls().steeringWheel->activeSelf());
    EXPECT_FALSE(controls().leftButton->activeSelf());
    EXPECT_TRUE(controls().gasPedal->activeSelf());
    EXPECT_FALSE(controls().gasButton->activeSelf());
    EXPECT_FLOAT_EQ(chase().height, 3.5f);
    EXPECT_FLOAT_EQ(chase().distance, 9.0f);
    EXPECT_TRUE(muted());
    EXPECT_EQ(GraphicsQuality::of(engine()).level(), 0);
    EXPECT_FALSE(car().figures().esp);
    EXPECT_FALSE(car().figures().steeringHelper);
    EXPECT_NEAR(car().figures().rearGrip, ownRearGrip * content::builtinSettingsTables().driveTypes[2].rearGrip, 1e-5f);
    // the manual box stays in first under full throttle; the automatic one would have shifted
    car().setScriptInputs(1, 0, 0, 0);
    run(5.0f);
    EXPECT_GT(car().speed(), 15.0f);
    EXPECT_EQ(car().model()->currentGear(), 1);
    restartGame();
    openGarage(0.5f);
  }
}

// The drift preset is felt at the wheel: the same steady turn slides the tail further than with
// the comfort preset.
TEST_F(SettingTest, TheDriftPresetLetsTheTailSlideMoreThanComfort) {
  auto rearSlip = [&](int preset) {
    SecurePrefs::SetInt("DriveType", preset);
    openCity();
    car().setScriptInputs(1, 0, 0, 0);
    run(4.0f);
    car().setScriptInputs(0.6f, 0, -1, 0);  // to the left, across the avenue: clear of the kerb
    float most = 0;
    for (int i = 0; i < 90; ++i) {
      frames(1);
      const auto& w = car().model()->wheels();
      most = std::max(most, std::abs(w[VehicleController::modelWheel(vehicle::RL)].sidewaysSlip));
    }
    return most;
  };
  ownAndSelect(1);
  const float comfort = rearSlip(0);
  const float drift = rearSlip(2);
  EXPECT_GT(drift, comfort * 1.15f) << "comfort " << comfort << ", drift " << drift;
}

// Indices from an old or hand-edited store: kept as stored, no button chosen, nothing applied,
// and the city starts as with the defaults.
TEST_F(SettingTest, StoredIndicesOutsideTheirListsChangeNothing) {
  SecurePrefs::SetInt("GO", 1);
  Prefs::SetInt("GraphicsQuality", 9);
  SecurePrefs::SetInt("ControlType", 4);
  SecurePrefs::SetInt("DriveType", 7);
  SecurePrefs::SetInt("GearType", 5);
  SecurePrefs::SetInt("GasType", -3);
  SecurePrefs::SetInt("DayNight", 8);
  ownAndSelect(1);
  openCity();
  const vehicle::VehicleFigures own = car().initialFigures;
  EXPECT_EQ(SecurePrefs::GetInt("ControlType"), 4);
  EXPECT_EQ(Prefs::GetInt("GraphicsQuality"), 9);
  EXPECT_EQ(controls().steeringMode(), SteeringMode::Buttons);
  EXPECT_TRUE(controls().leftButton->activeSelf());
  EXPECT_TRUE(DrivingSettings::of(engine()).automaticGear);
  EXPECT_TRUE(controls().gasButton->activeSelf());
  EXPECT_EQ(car().figures().esp, own.esp);
  EXPECT_FLOAT_EQ(car().figures().rearGrip, own.rearGrip);
  Setting& st = setting();
  for (auto* row : {&st.QualitiBtn, &st.ControlType, &st.DriveType, &st.GearImg, &st.GasBtnImg, &st.DayNight})
    EXPECT_TRUE(selected(*row, -1));
  EXPECT_GT(car().figures().wheels.size(), 3u);
  car().setScriptInputs(1, 0, 0, 0);
  run(2.0f);
  EXPECT_GT(car().speed(), 10.0f) << "the city drives normally";
  // a valid choice afterwards still works
  st.ChangeControlType(3);
  EXPECT_EQ(controls().steeringMode(), SteeringMode::Joystick);
  EXPECT_TRUE(controls().joystick->activeSelf());
}

TEST_F(SettingTest, PhotoModeInTheCityFramesTheCarAndLeavesTheSoundSwitchAlone) {
  ownAndSelect(1);
  openCity();
  Setting& st = setting();
  st.Sounds(false);
  chase().chaseView = false;
  const float distance = chase().distance, fov = chase().fieldOfView;
  st.OpenScreenShot();
  EXPECT_TRUE(chase().chaseView);
  EXPECT_TRUE(st.ScreenShot->activeSelf());
  EXPECT_FALSE(st.Controlls->activeSelf());
  EXPECT_TRUE(muted());
  // the photo panel's sliders frame the car; closing puts the framing from before back
  engine().registry().call(*engine().activeScene()->findComponentByTypeName("ScreenShot"), "SetDistance", {{Value(12.0f)}});
  engine().registry().call(*engine().activeScene()->findComponentByTypeName("ScreenShot"), "SetFov", {{Value(25.0f)}});
  EXPECT_EQ(chase().distance, 12.0f);
  press("/Canvas/ScreenShot/Ui/Btn_Back");
  EXPECT_EQ(chase().distance, distance);
  EXPECT_EQ(chase().fieldOfView, fov);
  EXPECT_FALSE(st.ScreenShot->activeSelf());
  EXPECT_TRUE(st.Controlls->activeSelf());
  EXPECT_TRUE(muted()) << "the sound was switched off before photo mode";
  st.Sounds(true);
  st.OpenScreenShot();
  st.CloseScreenShot();
  EXPECT_FALSE(muted());
}

TEST_F(SettingTest, TheCityPanelRestartsTheCityOrGoesBackToTheGarage) {
  ownAndSelect(1);
  openCity();
  const Vec3 spawn = car().originPosition();
  car().setScriptInputs(1, 0, 0, 0);
  run(3.0f);
  ASSERT_GT(glm::length(car().originPosition() - spawn), 5.0f);
  press("/Canvas/SettingsBtn");
  EXPECT_TRUE(visible("/Canvas/SettingsPanel"));
  press("/Canvas/SettingsPanel/Btn_Restart");
  frames(2);
  EXPECT_EQ(engine().activeSceneIndex(), 2);
  EXPECT_LT(glm::length(car().originPosition() - spawn), 1.0f) << "a new drive from the spawn point";
  press("/Canvas/SettingsBtn");
  press("/Canvas/SettingsPanel/Btn_Garage");
  frames(2);
  EXPECT_EQ(engine().activeSceneIndex(), 1);
}

}  // namespace
}  // namespace kb::testing

#pragma once
// The tuning shop: engine, brake and top-speed levels for the car on display, the five add-on kits
// (turbo, nitrous, backfire, pneumatics, smoke), the result dialog and the three power bars.
// Every level costs the car's TuningPrice; the kits cost the prices set here.
#include <cstdint>

#include "core/TCoin.h"
#include "platform/runtime/Component.h"
#include "platform/sound/AudioSource.h"
#include "platform/ui/Widgets.h"
#include "tuning/CarRoster.h"

namespace kb {

class ItemProperty;

class Tuning : public Component {
 public:
  // What one bought level adds to the car on display.
  static constexpr float kTorquePerLevel = 100.0f;  // N·m of maximum engine torque
  static constexpr float kBrakePerLevel = 330.0f;   // N·m of brake torque
  static constexpr float kSpeedPerLevel = 5.0f;     // km/h of maximum speed

  // [SECTION] power bars (in this order)
  ui::Slider* MaxSpeed = nullptr;     // maximum speed, km/h
  ui::Slider* Braak = nullptr;        // brake torque
  ui::Slider* EnginePower = nullptr;  // maximum engine RPM (not torque: an engine level does not move it)

  // [SECTION] shop
  GameObject* Shop = nullptr;         // insufficient-funds panel
  TCoin* coin = nullptr;              // wallet whose labels are redrawn after every press
  TCoin* PriceTXT = nullptr;          // wallet that is read and charged
  GameObject* Sucsess = nullptr;      // result dialog
  ui::Image* Background = nullptr;    // its colour: yellow refused, green bought
  ui::Text* HeaderDialog = nullptr;
  ui::Text* SucsessDialog = nullptr;
  ui::Text* EnginePriceTxt = nullptr;
  ui::Text* BrakePriceTxt = nullptr;
  ui::Text* SpeedPriceTxt = nullptr;
  ui::Text* EngineLevelTxt = nullptr;  // the levels bought, "۳/۶", by their bars
  ui::Text* BrakeLevelTxt = nullptr;
  ui::Text* SpeedLevelTxt = nullptr;
  GameObject* EngineTuned = nullptr;  // fully-tuned markers, shown instead of the price at the cap
  GameObject* BrakeTuned = nullptr;
  GameObject* SpeedTuned = nullptr;
  CarRoster* CarP = nullptr;          // the roster: its spawned car is the car on display
  AudioSource* Player = nullptr;
  AudioClip BuySound, Wrench, FaildSound;  // kit bought, level bought, refused

  // [SECTION] level caps (the car table's, set with the prices)
  int32_t EngineCap = 6, BrakeCap = 7, SpeedCap = 6;

  // [SECTION] kits
  int32_t TurboPrice = 0, NosPrice = 0, FlamePrice = 0, PenuPrice = 0, SmokePrice = 0;  // coins
  GameObject* NosTex = nullptr;       // installed labels and price objects (the price object is the buy button)
  GameObject* NosTexPrice = nullptr;
  GameObject* ExhaustTex = nullptr;
  GameObject* ExhaustTexPrice = nullptr;
  GameObject* TurboTex = nullptr;
  GameObject* TurboTexPrice = nullptr;
  GameObject* PenuTex = nullptr;
  GameObject* PenuTexPrice = nullptr;
  GameObject* SmokeTex = nullptr;
  GameObject* SmokeTexPrice = nullptr;

  // [SECTION] levels
  void TuningEngine();  // + 100 maximum engine torque, up to EngineCap levels
  void TuningBrake();   // + 330 brake torque, up to BrakeCap levels
  void TuningSpeed();   // + 5 km/h maximum speed, up to SpeedCap levels
  void SaveTunings();   // VehicleSetup.SaveStats on the active car
  void CheckEnginTuning();
  void TuningPrice();

  // [SECTION] kits
  void SetTurboCharger();
  void SetNOSByToggle();
  void SetExhaustFlameByToggle();
  void SetPenumatic();
  void SetSmoke();
  void check();  // refreshes the five label pairs over 0.3..0.9 s, and the price labels
  void checkN();
  void checkE();
  void checkT();
  void checkS();
  void checkP();

  // [SECTION] power bars
  void ShowCarPower();  // engine ← max RPM, top speed ← max speed, brake ← brake torque; the levels bought

 private:
  enum class Upgrade { Engine, Brake, Speed };
  enum class Kit { Turbo, Nos, Flame, Penu, Smoke };
  void buyLevel(Upgrade u);
  void buyKit(Kit k);
  void showDialog(Color background, const char* header, const char* body);
  void showLevels();
  ItemProperty* shownCar() const;
  static void pair(GameObject* installedLabel, GameObject* priceObject, bool installed);
};

}  // namespace kb

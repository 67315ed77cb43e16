#pragma once
// Small fittings that keep fitted catalogue entries in place on the car:
//   Trunk       an item that rides on the trunk lid ("TrunkN"), so it swings with it
//   Flasher     the headlights flash like a police car's while its mode is On
//   ExhaustPos  the fitted exhaust follows the car's exhaust marker; the look hub knows it
//   LightPos    a lamp's light source moves into the fitted lamp
//   SetPos      the hanging ornament goes to this car's marker
// Names are looked up on the car the fitting is on first, then in the scene. What they find may
// go before them (a part swapped in the workshop, another car's), so they keep it by handle.
#include <string>

#include "core/Hooks.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

namespace kb {

class Registry;

class Light;

class Trunk : public Component {
 public:
  Ref<GameObject> TrunkS;       // the part to carry
  Ref<GameObject> TrunkSs;      // the car's lid, "TrunkN"

  void Hang();
  void start() override;
  void onDestroy() override;  // the carried part goes with its entry
};

enum class SirenMode { Off = 0, On = 1 };

class Flasher : public Component, public CarSiren {
 public:
  SirenMode sirenMode = SirenMode::Off;
  Ref<GameObject> LeftLight;    // "HeadLight (L)"
  Ref<GameObject> RightLight;   // "HeadLight (R)"

  void SetSiren(int state);  // 1 on, 0 off
  void setSirenOn(bool on) override { SetSiren(on ? 1 : 0); }
  void start() override;
  void lateUpdate() override;  // after the car's own lamp drawing, which it overrides while flashing

 private:
  float level_[2] = {0, 0};
  bool fading_ = false;  // switched off, still fading out
};

class ExhaustPos : public Component {
 public:
  std::string PosName = "ExhaustPos";  // the marker to follow
  Ref<GameObject> Pos;          // the car's marker
  Ref<GameObject> Car;          // the car it is fitted to

  void ChangePos();
  void Find();
  void SetPos();
  void start() override;
};

class LightPos : public Component {
 public:
  Ref<GameObject> Light;        // the light to move
  std::string LightName;

  void FindLight();
  void Set();
  void start() override;
};

class SetPos : public Component {
 public:
  Ref<GameObject> Aviz;         // "Aviz_Part"
  Ref<GameObject> AvizPos;      // where it hangs on this car

  void Set();
  void start() override;
};

// Finds an object by name on the car that holds `from` (its root with the car model), else in the scene.
GameObject* findOnCar(const Component& from, const std::string& name);
GameObject* carOf(const Component& from);  // the car root `from` is on, nullptr when none

void registerFittings(Registry& r);  // the registered names of the types above

}  // namespace kb

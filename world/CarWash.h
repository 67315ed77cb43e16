#pragma once
// The car wash by the first gas station: driving the player's car under its arch shows the wash
// button ("EnterCarWash"); Wash hides the button and the driving controls, puts the car under the
// brushes and holds it there on its brakes, sprays water, runs the brushes and lets the car's
// dirt fall; 5 s later the water
// stops, the controls and the button come back and the car is clean (its CarCustom's Clean).
// Leaving the arch hides the button; a car that left during the wash finds no button waiting.
//
// The car's look hub and the city's car loader are reached by name through the registry: with no
// "CarCustom" on the car the wash still plays and cleans nothing.
#include <memory>

#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

namespace kb {

class AnimatorComponent;
class CarLook;

class CarWash : public Component {
 public:
  static constexpr float kWashSeconds = 5.0f;

  GameObject* EnterCarWash = nullptr;       // the HUD panel with the wash button
  GameObject* Controlls = nullptr;          // the driving controls, hidden while the wash runs
  GameObject* CarPos = nullptr;             // "CarWashPos": where the car stands for the wash
  GameObject* Water = nullptr;              // the water spray, shown while the wash runs
  AnimatorComponent* Carwash = nullptr;     // the brushes ("CarWashMachine"), trigger "Forward"

  void Wash();                              // runs the wash on the city's spawned car; ignored while one runs
  void Done();                              // the end of the wash, 5 s after Wash
  bool washing() const { return washing_; }

  void onTriggerEnter(Collider& other) override;
  void onTriggerExit(Collider& other) override;

 private:
  GameObject* spawnedCar() const;           // Loadplayer.CarLoaded, else the active player vehicle's object
  CarLook* carLook() const;  // the washed car's look, while it lives
  bool washing_ = false;
  bool inside_ = false;                     // the player's car is under the arch
  bool couldDrive_ = true;                  // the car's driver had control before the wash held it
  Ref<GameObject> car_;                     // the car being washed
};

void registerCarWash(Registry& r);

}  // namespace kb

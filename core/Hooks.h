#pragma once
// Typed calls from a lower game module to a higher one. The lower module owns the small interface
// here; the higher module's component implements it beside its registered operations, and the
// caller finds it in the scene or on a car by type. No call between the game's own modules goes
// by a name a compiler cannot check. A missing implementation means "do nothing".
#include <string>

#include "platform/runtime/GameObject.h"

namespace kb {

namespace ui {
class ColorPicker;
}  // namespace ui

// The delivery under way (the missions module): the police end it when they catch the player.
class RunningMission {
 public:
  virtual bool missionRunning() const = 0;  // a delivery has started and is neither paid nor lost
  virtual void loseMission() = 0;           // the player was caught
 protected:
  ~RunningMission() = default;
};

// The city's rewarded advertisement offer (the advertisement module), asked for by a gas station.
class RewardedOffer {
 public:
  virtual void requestOffer() = 0;                   // load an advertisement for the next offer
  virtual void offerFuel(Component& gasStation) = 0;  // show it; its reward fills that station's car
 protected:
  ~RewardedOffer() = default;
};

// The look of one car (the customization module's hub on the car object).
class CarLook {
 public:
  virtual void setTrunkOpen(bool open) = 0;
  virtual bool hasTrunk() const = 0;          // the car has a trunk lid to open
  virtual GameObject* smokeObject() const = 0;  // the burnout smoke of the car, if it has one
  virtual void washStarted() = 0;             // the car is under the brushes: its dirt washes off
  virtual void washBody() = 0;                // the body comes out of the car wash clean
 protected:
  ~CarLook() = default;
};

// The car's siren lights and its plate hider (the customization module's fittings).
class CarSiren {
 public:
  virtual void setSirenOn(bool on) = 0;
 protected:
  ~CarSiren() = default;
};
class CarPlates {
 public:
  virtual void setPlatesHidden(bool hidden) = 0;
 protected:
  ~CarPlates() = default;
};

// What the profile screen (core) refreshes in the garage module, and what the advertisements'
// card opens there.
class GarageMenu {
 public:
  virtual void avatarChanged() = 0;  // the header shows the new picture
  // What an advertisement of our own opens: the roster showing the car by its catalogue name,
  // or the workshop.
  virtual void showCarForSale(const std::string& carName) = 0;
  virtual void openWorkshop() = 0;
 protected:
  ~GarageMenu() = default;
};
class ClickSound {
 public:
  virtual void playClick() = 0;
 protected:
  ~ClickSound() = default;
};

// The workshop panel (the customization module), opened and closed by the garage menu.
class WorkshopPanel {
 public:
  virtual void workshopOpened() = 0;  // the slot buttons of the car now on the turntable
  virtual void workshopClosed() = 0;  // every slot panel shown again for the next visit
 protected:
  ~WorkshopPanel() = default;
};

// The paint picker of the city (the drive module's loader), that a car's paint preview listens
// to outside the garage.
class PaintPickerSource {
 public:
  virtual ui::ColorPicker* paintPicker() const = 0;  // nullptr while there is none
 protected:
  ~PaintPickerSource() = default;
};

// An implementation in the scene is found with Scene::findObjectOfType<I>(): a lookup for events
// (a capture, a press), not for every frame.

// The car's own part that implements I: on the car object, else below it.
template <class I>
I* findOnCar(const GameObject* car) {
  if (!car || car->destroyed()) return nullptr;
  if (auto* i = car->GetComponent<I>()) return i;
  return car->GetComponentInChildren<I>(true);
}

}  // namespace kb

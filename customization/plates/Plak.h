#pragma once
// A plate-style entry: its front and rear plates follow the mount markers of the bumpers fitted
// now ("PlatePos Front", "PlatePos Rear"), and both show the car's plate text. The car's CarCustom
// learns which entry is fitted when the entry finds its markers.
//
// Timeline of a fitted entry: 0.2 s Find (markers, the car, SetPos, and SetPos again 0.2 s
// later); 0.3 s and 1 s SetPos. The car's setpos runs ChangePos after each catalogue step.
//
// While the trunk is open on a car whose rear plate rides on the lid, the rear plate hangs under
// the lid; it stays where the lid carries it until it is hung back, and goes with the entry when
// the entry is replaced in the meantime.
#include <memory>
#include <string>

#include "core/Hooks.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"
#include "platform/runtime/Math.h"

namespace kb {

class CarCustom;
namespace ui {
class WorldText;
}
namespace render {
class Material;
}

class Plak : public Component {
 public:
  GameObject* Plate = nullptr;            // the front plate ("Plate Front" below the entry)
  std::string PosName = "PlatePos Front";
  Ref<GameObject> Pos;                    // the front marker found
  Ref<GameObject> PlateB;                 // the rear plate ("Plate Rear"; it may ride on the lid)
  std::string PosNameB = "PlatePos Rear";
  Ref<GameObject> PosB;                   // the rear marker found
  ui::WorldText* PlateTxt = nullptr;      // text on the front plate
  ui::WorldText* PlateTxtB = nullptr;     // text on the rear plate
  Ref<GameObject> Car;                    // the car the entry is fitted to

  void Find();
  void SetPos();
  void ChangePos();                       // Find after 0.2 s

  bool rearOnTrunk() const;               // the rear plate hangs under something else than this entry
  CarCustom* car() const;

  void awake() override;                  // plates and texts from the entry's children when unset
  void start() override;
  void onDestroy() override;
};

// The plate hider of a car: folds both plates away and back with their animators.
class PlakHider : public Component, public CarPlates {
 public:
  GameObject* PlateFront = nullptr;       // each with an animator
  GameObject* PlateRear = nullptr;

  void HidePlate();                       // "PlateAnimationClose" and "RearPlateClose"
  void OpenPlate();                       // "PlateAnimationOpen" and "RearPlateOpen"
  void setPlatesHidden(bool hidden) override { hidden ? HidePlate() : OpenPlate(); }

  void start() override;                  // the car's record learns it has a plate hider
};

// A plate-style entry of the car's own: a white plate at each end with a text on it, and the
// fold animations the plate hider plays. Returns the entry (named "PlakDefault").
GameObject& buildDefaultPlates(GameObject& car);

// The look of a pair of plates: the face, the band at its left end, a polished frame (none: no
// frame) and the colour of the text.
struct PlateLook {
  std::shared_ptr<render::Material> face, band, frame;
  Color text{0.05f, 0.05f, 0.08f, 1};
};

// The front and rear plates of a plate-style entry, with their texts, fold animations and the
// entry's Plak.
Plak& addPlatePair(GameObject& entry, const PlateLook& look);

// The fold animator of one plate: states "<front>Open"/"<front>Close" fold its child "Fold".
void addPlateFold(GameObject& plate, const std::string& openState, const std::string& closeState);

void registerPlak(Registry& r);

}  // namespace kb

#pragma once
// The look hub on every car's root: the car's shared materials, its slot flags, the plate text,
// the two interiors, the trunk lid, the wheel spacers, and three behaviours of its own:
//
// - dirt: outside the garage the car gets a little dirtier every frame (0.01 per frame at normal
//   game speed, up to 400); the level is stored per car object and drawn through the body's
//   "_Occlusion" and the "_EmissionColor" of tyres and glass (the top tiers also of the body);
//   while the wash runs (IsCleaning) the level falls by 3 a frame, and Clean ends at 0;
// - dashboard lights: the dial, the dashboard buttons and the lit wire strip go lit (DashOn)
//   when the driver's light switch moves to low or high beams and unlit (DashOff) when it goes
//   off;
// - wheel spacers: the front and rear wheel offsets, stored only by the paid Save and put back on
//   both wheels of each axle by Load.
//
// Cars the computer drives (traffic, police, race opponents) share the player's car models and so
// the object names their keys are built from: their dirt stays frozen and they neither read nor
// write the stores.
//
// Timeline of a car object: awake binds the dirt pictures and reads the dirt level; start reads
// the plate text; 0.3 s: Load (spacers) and setpos (plates and exhaust onto the fitted parts).
#include <array>
#include <memory>
#include <string>

#include "content/CarInfo.h"
#include "core/Hooks.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Handle.h"

namespace kb {

class VehicleController;
class VehicleWheel;

class CarCustom : public Component, public CarLook {
 public:
  using MaterialRef = std::shared_ptr<render::Material>;
  using TextureRef = std::shared_ptr<render::Texture>;

  static constexpr float kMaxDirt = 400.0f;       // dirt stops growing here
  static constexpr float kDirtPerFrame = 0.01f;   // at time scale 1
  static constexpr float kCleanPerFrame = 3.0f;   // while the wash runs
  static constexpr int kPlateTextLimit = 12;      // code points a plate holds

  // [SECTION] interior
  GameObject* Interior = nullptr;      // detailed interior
  GameObject* InteriorLow = nullptr;   // low-detail interior

  // [SECTION] dirt
  float DirtLvl = 0.0f;                // 0 clean .. 400
  TextureRef DirtBody, DirtLastic, DirtGlass;
  bool IsCleaning = false;             // the car wash is running

  // [SECTION] shared materials
  MaterialRef DashboardMat, RingMat, BodyMat, GlassMat, GlassMatIn, LasticMat, LWireMat, FrontLightMat, BackLightMat;
  MaterialRef Killometer;              // speedometer dial
  TextureRef KillometrOff, KillometrOn;
  MaterialRef DashboardBtns;
  TextureRef DashboardOff, DashboardOn;

  // [SECTION] plate, effects
  std::string CarPlate;                // the plate text, as shaped for display
  GameObject* Smoke = nullptr;         // tyre smoke (the in-drive smoke toggle)
  GameObject* UnderLight = nullptr;    // under-glow projector

  // [SECTION] wheel spacers
  std::string FLName;                  // Prefs key of the front offset
  float sad = 0.0f;                    // the front offset last stored or loaded, m
  VehicleWheel* FrontLeftWheel = nullptr;
  VehicleWheel* FrontRightWheel = nullptr;
  std::string RName;                   // Prefs key of the rear offset
  VehicleWheel* RearLeftWheel = nullptr;
  VehicleWheel* RearRightWheel = nullptr;

  // [SECTION] fitted parts that register themselves
  Ref<GameObject> Platepos;            // the fitted plate entry (its Plak)
  Ref<GameObject> Exhaustpos;          // the fitted exhaust's marker follower (goes when the exhaust is swapped)

  // [SECTION] trunk
  GameObject* Trunk = nullptr;         // the lid, "TrunkN"
  GameObject* TrunkOpen = nullptr;     // the lid's pose when open
  GameObject* TrunkClose = nullptr;    // and when closed
  Component* PlateScript = nullptr;    // the plate slot, when the workshop's catalogue is on the car
  bool TrunkPlate = false;             // the rear plate rides on the lid
  GameObject* TrunkScript = nullptr;   // shown while the trunk is open

  // [SECTION] slot flags, by content::slotNames()
  std::array<bool, content::kMaxSlots> slots{};
  bool slot(std::string_view name) const;

  // [SECTION] operations
  void Dirt();          // the materials for DirtLvl, and the level stored
  void Clean();         // clean at once, stored
  void Save();          // stores the front-left and rear-left offsets
  void Load();          // the stored offsets onto both wheels of each axle; the scene's reflection
  void DashOn();
  void DashOff();
  void InteriorOn();
  void InteriorOff();
  void OpenTrunk();
  void CloseTrunk();
  // CarLook: the in-drive toggles and the car wash reach the hub through these
  void setTrunkOpen(bool open) override { open ? OpenTrunk() : CloseTrunk(); }
  bool hasTrunk() const override { return Trunk != nullptr; }
  GameObject* smokeObject() const override { return Smoke; }
  void washStarted() override { IsCleaning = true; }
  void washBody() override { Clean(); }
  void LoadS();         // the scene's handling customizer reloads the saved set-up
  void setPlateText(std::string Get);  // applies and stores a plate text; refused when it breaks the plate's rules
  void setpos();        // the plate and the exhaust move to the markers of the parts now fitted
  void SetPlateToTrunk();
  void SetPlateToNull();

  // A plate text the plate can carry: at most kPlateTextLimit code points, each a Persian or
  // Latin letter, a digit (Latin or Persian) or a space. Empty is fine (no text).
  static bool plateTextFits(std::string_view text);

  // The shown object named `name` below this car, preferring a marker that a fitted part carries
  // over the car's own one under "Mounts"; nullptr when the car has none (never another car's).
  GameObject* marker(const std::string& name) const;
  bool ownsStores() const { return own_; }  // false for the computer's cars
  float dirtTier() const;                   // the body's dirt strength the level maps to (-1: none)

  void awake() override;
  void start() override;
  void update() override;

 private:
  void setEmission(const MaterialRef& m, float e);
  void pollLightSwitch();
  VehicleController* controller() const;
  bool own_ = true;
  int lightSwitch_ = 0;    // 0 off, 1 low beams, 2 high beams, as last seen
  bool trunkOpen_ = false;
};

// Puts a CarCustom on a newly built car object, with the car model's materials, parts and the
// slot flags of the car's table entry, a plate entry with front and rear plates, and, for a car
// that folds its plates away, a PlakHider. Called once from where car objects are made.
CarCustom& attachCarCustom(GameObject& root, const content::CarInfo& car);

void registerCarCustom(Registry& r);

}  // namespace kb

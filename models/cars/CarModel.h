#pragma once
// What a procedural car model is made of, kept on the car's root object so the look hub, the
// paint preview and the catalogue slots can pick up the shared materials, the named parts and the
// mount markers without searching the tree.
//
// Model frame: the root's origin is on the ground under the middle of the wheelbase; the car faces
// +Z (the runtime's forward), +Y is up and +X is its right (the runtime's Transform::right(); the
// left wheels and lamps are at -X, and the driver sits on the left). The vehicle model's body frame
// has the same right but faces -Z: a body-frame point (x, y, z) lies at (x, y + hullCentre.y, -z)
// here, so its front-left wheel is "Wheel FL".
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Material.h"
#include "platform/render/Texture.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace kb {

class GameObject;
class Light;

namespace cars {

using MaterialRef = std::shared_ptr<render::Material>;
using TextureRef = std::shared_ptr<render::Texture>;

// The shared materials of one car object. Every renderer of the car that shows a role uses the
// same material, so painting one paints the whole car. Names are "<carName>_<role>" (for example
// "Nasim_BodyMat"): the paint preview keys its saved colours by material name, so two car models
// never share saved paint.
struct CarMaterials {
  MaterialRef BodyMat;        // body paint ("_Occlusion" carries the dirt strength)
  MaterialRef GlassMat;       // glass seen from outside (transparent)
  MaterialRef GlassMatIn;     // glass seen from inside (transparent, inward faces)
  MaterialRef RingMat;        // rims
  MaterialRef LasticMat;      // tyres
  MaterialRef DashboardMat;   // dashboard and seats
  MaterialRef LWireMat;       // lit wire strip along the dashboard; glows in its own main colour
  MaterialRef FrontLightMat;  // headlight lenses
  MaterialRef BackLightMat;   // rear-light lenses
  MaterialRef Killometer;     // speedometer dial ("_BaseMap" = KillometrOff until the dash lights up)
  MaterialRef DashboardBtns;  // dashboard buttons
  MaterialRef TrimMat;        // black plastic: bumpers, grille, mirrors, pillars' feet (not painted by the game)

  // The eight paintable materials in the paint preview's index order:
  // 0 tyres, 1 body, 2 glass, 3 dashboard, 4 rims, 5 lit wire, 6 front lights, 7 rear lights.
  std::array<MaterialRef, 8> paintable() const;
  std::vector<MaterialRef> all() const;  // the eleven shared materials of the look hub, then TrimMat
};

struct CarTextures {
  TextureRef DirtBody, DirtLastic, DirtGlass;  // dirt pictures, drawn through "_EmissionMap"
  TextureRef KillometrOff, KillometrOn;        // the dial unlit and lit
  TextureRef DashboardOff, DashboardOn;        // the dashboard buttons unlit and lit
};

// The named objects of a car. All are children (at some depth) of the root.
struct CarParts {
  GameObject* body = nullptr;         // "Body": painted shell, bumpers, grille
  GameObject* glass = nullptr;        // "Glass" (and its child "GlassIn")
  std::vector<GameObject*> wheels;    // "Wheel FL", "Wheel FR", "Wheel RL", "Wheel RR", then "Wheel RL2", "Wheel RR2"
  GameObject* headLightL = nullptr;   // "HeadLight (L)", a spot light along +Z (off)
  GameObject* headLightR = nullptr;   // "HeadLight (R)"
  GameObject* backLightL = nullptr;   // "BackLight (L)", a red spot light shining backwards (off)
  GameObject* backLightR = nullptr;   // "BackLight (R)"
  GameObject* interior = nullptr;     // "Interior": detailed; starts hidden
  GameObject* interiorLow = nullptr;  // "InteriorLow": low detail; starts shown
  GameObject* trunk = nullptr;        // "TrunkN": the lid (tailgate on hatchbacks, SUVs, vans and pickups)
  GameObject* trunkOpen = nullptr;    // "TrunkOpen": the lid's open pose (an empty marker, sibling of the lid)
  GameObject* trunkClose = nullptr;   // "TrunkClose": the lid's closed pose
  GameObject* trunkScript = nullptr;  // "TrunkSpace": what shows while the trunk is open; starts hidden
  GameObject* smoke = nullptr;        // "Smoke": tyre smoke at the rear axle (a particle system, not emitting)
  GameObject* underLight = nullptr;   // "UnderLight": under-glow projector, switched off
  GameObject* contentPos = nullptr;   // "ContentPos": where a delivery mission hangs its cargo
  GameObject* mounts = nullptr;       // "Mounts": parent of every mount marker
  std::map<std::string, GameObject*> mount;  // mount markers by name (see CarMounts.h)
};

struct CarVisuals {
  CarMaterials materials;
  CarTextures textures;
  CarParts parts;
  Vec3 hullCentre{0.0f};  // model frame: the centre of the vehicle's hull box
  std::string carName;    // catalogue name of the car it was built for
};

// The component on the car's root: the visuals of this car object.
class CarModel : public Component {
 public:
  CarVisuals visuals;

  // [SECTION] registered fields (the objects by the names the game looks them up with)
  std::string carName;                 // copy of visuals.carName
  GameObject* Interior = nullptr;
  GameObject* InteriorLow = nullptr;
  GameObject* Trunk = nullptr;
  GameObject* TrunkOpen = nullptr;
  GameObject* TrunkClose = nullptr;
  GameObject* TrunkScript = nullptr;
  GameObject* Smoke = nullptr;
  GameObject* UnderLight = nullptr;
  GameObject* ContentPos = nullptr;

  GameObject* mount(const std::string& name) const;  // nullptr when this car has no such marker
  void syncFields();                                  // copies visuals.parts into the fields above
};

// Registers "CarModel" with the registry (safe to call more than once).
void registerCarModel(Registry& r);

}  // namespace cars
}  // namespace kb

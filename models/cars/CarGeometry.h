#pragma once
// The low-poly shapes of a car, made from its dimensions and body style: a painted lower body, a
// glass cabin with pillars and a roof, bumpers, lamps, wheels, two interiors and the trunk lid.
// Everything is in the model frame of CarModel.h (ground origin, +Z forward, +X right), except
// the pieces that live on their own objects, which are given in their object's frame.
#include <map>
#include <string>

#include "content/CarInfo.h"
#include "platform/render/Mesh.h"
#include "platform/runtime/Math.h"

namespace kb::content {
struct Catalogue;
}

namespace kb::cars {

// Submesh numbers of the combined meshes.
namespace body_sub {
constexpr int Paint = 0, Trim = 1;
}
namespace interior_sub {
constexpr int Dashboard = 0, Dial = 1, Buttons = 2, Wire = 3, Trim = 4;
}
namespace wheel_sub {
constexpr int Tyre = 0, Rim = 1;
}

// A pose in the model frame.
struct Pose {
  Vec3 position{0.0f};
  Quat rotation{1, 0, 0, 0};
};

struct CarGeometry {
  render::MeshData body;         // Paint + Trim
  render::MeshData glassOut;     // the cabin glass, outward faces
  render::MeshData glassIn;      // the same, inward faces
  render::MeshData frontLenses;  // headlight lenses
  render::MeshData backLenses;   // rear-light lenses
  render::MeshData wheel;        // Tyre + Rim, centred on the wheel's own object, axle along X
  render::MeshData interior;     // Dashboard, Dial, Buttons, Wire, Trim
  render::MeshData interiorLow;  // one submesh, Dashboard
  render::MeshData trunkLid;     // Paint, in the lid's own frame (origin on the hinge)
  render::MeshData trunkSpace;   // Trim: a speaker box, in the model frame

  Pose trunkClosed;              // the lid object's pose when shut
  Pose trunkOpened;              // and open
  std::vector<Vec3> wheelCentres;  // FL, FR, RL, RR, then extra rear wheels; at rest on the ground
  Vec3 headLightL{0.0f}, headLightR{0.0f}, backLightL{0.0f}, backLightR{0.0f};
  Vec3 hullCentre{0.0f};
  std::map<std::string, Pose> mounts;  // mount markers by name (CarMounts.h lists them)
};

CarGeometry makeCarGeometry(const content::CarInfo& car);

// The markers a catalogue's slots place themselves ("places"), near markers already made; a
// marker already there or one whose neighbour is missing is left as it is. makeCarGeometry does
// this with the built-in catalogue.
void placeCatalogueMounts(CarGeometry& g, const content::Catalogue& catalogue);

}  // namespace kb::cars

#pragma once
// The shapes of the workshop's catalogue entries, in the car models' low-poly style and sized from
// the car they are fitted to, so one catalogue fits every body style. A shape is given in the
// frame of the mount marker it hangs on (CarGeometry.cpp places the markers; the rear ones face
// backwards, so +Z points out of the car there too).
#include <string_view>

#include <glm/glm.hpp>

#include "content/CarInfo.h"
#include "platform/render/Mesh.h"

namespace kb::cars {

// Submesh numbers of a part: each is drawn with the material of its role.
namespace part_sub {
constexpr int Paint = 0;   // the car's body paint
constexpr int Trim = 1;    // the car's black plastic
constexpr int Chrome = 2;  // polished metal
constexpr int Lens = 3;    // the lamp glass of the slot (front or rear lights), else a clear lens
constexpr int Accent = 4;  // the entry's own colour (partAccent)
constexpr int Rim = 5;     // the car's rim material
constexpr int Tyre = 6;    // the car's tyre material
constexpr int Wire = 7;    // the car's lit wire strip
constexpr int Count = 8;
}  // namespace part_sub

// The shapes are a table keyed by name; a catalogue slot names the one its entries are made with
// (its "shape": "spoiler", "rim", ...). A new slot's shape is one function and one row there.
bool hasPartShape(std::string_view shape);

// Variant `variant` of the part shape `shape` for `car`, at the mount marker named `mount`.
// Variant 0 is the stock part: an empty mesh where the car's own model already shows it. Unknown
// shapes give an empty mesh; variants past a shape's last give its last.
render::MeshData partMesh(std::string_view shape, int variant, const content::CarInfo& car, std::string_view mount);

// Where the shape's working point is, in the marker's frame: the lens centre of a lamp, the
// outlet of an exhaust, the plate's face, the hanging ornament's place.
glm::vec3 partAnchor(std::string_view shape);

// The entry's own colour (linear RGB, alpha 1).
glm::vec4 partAccent(std::string_view shape, int variant);

}  // namespace kb::cars

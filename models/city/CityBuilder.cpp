/*
 * Lays out the city block by block between neighbouring grid lines and returns a layout of what it
 * made. buildCity creates the root and runs Builder::build, which sends each block to the method
 * for its kind; slab and flat queue geometry in a shared batch that becomes renderers only at the
 * end.
 */
#include "models/city/CityBuilder.h"

#include <cmath>

#include "platform/graphics/Components.h"
#include "models/city/CityPlan.h"

namespace kb::city::plan {

GameObject& Builder::point(const std::string& name, const Vec3& pos, float yawDegrees) {
  GameObject& p = scene.create(name, points);
  p.transform.localPosition = pos;
  p.transform.localRotation = yaw(yawDegrees);
  // A repeated name leaves the earlier marker in the scene but points the layout at the later one.
  out.points[name] = &p;
  return p;
}

// A scaled unit box into the batch.
void Builder::slab(const std::string& mat, const Vec3& centre, const Vec3& size, float yawDegrees) {
  // glm::scale multiplies on the right, so size stretches the box along its own axes before it is
  // turned and placed.
  batch.addShared(mat, unit, glm::scale(at(centre, yawDegrees), size));
}

void Builder::flat(const std::string& mat, const Vec3& centre, float w, float d, float uvW, float uvD, float yawDegrees) {
  MeshData p = render::plane(w, d);
  for (auto& uv : p.uvs) uv *= glm::vec2(uvW, uvD);
  batch.add(mat, std::move(p), at(centre, yawDegrees));
}

void Builder::build() {
  // Comes first because point() parents its markers here.
  points = &scene.create("Points", &root);
  environment();
  roads();
  for (size_t bx = 0; bx + 1 < kX.size(); ++bx)
    for (size_t bz = 0; bz + 1 < kZ.size(); ++bz) {
      // Roads are centred on the grid lines, so a block loses half a road width on each side.
      const float x0 = kX[bx] + kRoad * 0.5f, x1 = kX[bx + 1] - kRoad * 0.5f;
      const float z0 = kZ[bz] + kRoad * 0.5f, z1 = kZ[bz + 1] - kRoad * 0.5f;
      // taller towards the middle of town, lower towards the sea and the edges
      const float cx = (x0 + x1) * 0.5f, cz = (z0 + z1) * 0.5f;
      const float centre = 1.0f - std::min(1.0f, std::sqrt(cx * cx + cz * cz) / 260.0f);
      // At the origin this gives 1.65, from 260 out 0.75; at 130 it is 1.2, or 0.975 where cx
      // exceeds 100.
      const float heightScale = 0.75f + 0.9f * centre * (cx > 100.0f ? 0.5f : 1.0f);
      switch (blockAt(static_cast<int>(bx), static_cast<int>(bz))) {
        case Block::Buildings: buildingBlock(x0, z0, x1, z1, heightScale); break;
        case Block::DriftSquare: driftSquare(x0, z0, x1, z1); break;
        case Block::RampPark: rampPark(x0, z0, x1, z1); break;
        case Block::Park: park(x0, z0, x1, z1); break;
        case Block::GasStation: gasStation(x0, z0, x1, z1, bx == 5 ? 1 : 2); break;
        case Block::ParkingLot: parkingLot(x0, z0, x1, z1); break;
      }
    }
  districts();
  edges();
  spots();
  // Baking waits until every step above has queued its geometry.
  GameObject& statics = scene.create("Static", &root);
  out.renderers += batch.bake(scene, statics, materials);
  out.renderers += land.bake(scene, statics, materials);
}

}  // namespace kb::city::plan

namespace kb::city {

using namespace plan;

CityLayout buildCity(Scene& scene) {
  SceneBuild building(scene);
  CityLayout out;
  GameObject& root = scene.create("City");
  out.root = &root;
  Builder b(scene, out, root);
  b.build();
  out.landMin = {kWest, 0.0f, kSouth};
  out.landMax = {kBeachEnd, 0.0f, kNorth};
  out.seaLevel = kSeaLevel;
  out.seaShoreX = kBeachEnd;
  return out;
}

}  // namespace kb::city

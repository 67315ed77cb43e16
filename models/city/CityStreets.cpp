// The streets: the avenues with their junctions and crossings, pavements, trees and lamp posts,
// and the blocks of buildings.
#include <cmath>

#include "platform/graphics/Components.h"
#include "models/city/CityPlan.h"

namespace kb::city::plan {

// [SECTION] roads: a segment of marked avenue between junctions, plain asphalt at junctions,
// zebra crossings where a segment meets a junction
void Builder::roads() {
  const float y = kRoadTop;
  for (size_t i = 0; i < kX.size(); ++i) {
    const float x = kX[i];
    for (size_t j = 0; j + 1 < kZ.size(); ++j) {
      const float z0 = kZ[j] + kRoad * 0.5f, z1 = kZ[j + 1] - kRoad * 0.5f;
      flat("Road", {x, y, (z0 + z1) * 0.5f}, kRoad, z1 - z0, 1, (z1 - z0) / 12.0f);
      crossing({x, y, z0 + 1.6f}, 0);
      crossing({x, y, z1 - 1.6f}, 0);
    }
    col.box("Roads", "Road", "Road N-S " + std::to_string(i), {x, y - 0.26f, 0}, {kRoad * 0.5f, 0.26f, kZ.back() + kRoad * 0.5f});
  }
  for (size_t j = 0; j < kZ.size(); ++j) {
    const float z = kZ[j];
    for (size_t i = 0; i + 1 < kX.size(); ++i) {
      const float x0 = kX[i] + kRoad * 0.5f, x1 = kX[i + 1] - kRoad * 0.5f;
      flat("Road", {(x0 + x1) * 0.5f, y, z}, kRoad, x1 - x0, 1, (x1 - x0) / 12.0f, 90);
      crossing({x0 + 1.6f, y, z}, 90);
      crossing({x1 - 1.6f, y, z}, 90);
    }
    const float half = (kX.back() - kX.front()) * 0.5f + kRoad * 0.5f;
    col.box("Roads", "Road", "Road E-W " + std::to_string(j), {(kX.front() + kX.back()) * 0.5f, y - 0.26f, z}, {half, 0.26f, kRoad * 0.5f});
  }
  for (float x : kX)
    for (float z : kZ) flat("Asphalt", {x, y + 0.001f, z}, kRoad, kRoad, 2, 2);
  // the grid for drivers: junction (i, j) is avenue x i crossing avenue z j
  const int nz = static_cast<int>(kZ.size());
  for (float x : kX)
    for (float z : kZ) out.junctions.push_back({x, y, z});
  for (int i = 0; i < static_cast<int>(kX.size()); ++i)
    for (int j = 0; j < nz; ++j) {
      if (j + 1 < nz) out.streets.push_back({i * nz + j, i * nz + j + 1});
      if (i + 1 < static_cast<int>(kX.size())) out.streets.push_back({i * nz + j, (i + 1) * nz + j});
    }
  out.roadWidth = kRoad;
}

void Builder::crossing(const Vec3& c, float yawDegrees) {
  for (int k = -5; k <= 5; ++k) {
    if (k == 0) continue;  // the centre line stays clear
    const glm::mat4 m = at(c, yawDegrees) * at({static_cast<float>(k) * 1.0f - (k > 0 ? 0.5f : -0.5f), 0.004f, 0});
    batch.add("RoadPaint", render::plane(0.5f, 2.6f), m);
  }
}

// [SECTION] pavements, trees, lamp posts
void Builder::pavement(float x0, float z0, float x1, float z1) {
  slab("Pavement", {(x0 + x1) * 0.5f, kKerb * 0.5f, (z0 + z1) * 0.5f}, {x1 - x0, kKerb, z1 - z0});
  col.box("Pavements", "Pavement", "Pavement " + std::to_string(out.colliders.size()), {(x0 + x1) * 0.5f, kKerb * 0.5f, (z0 + z1) * 0.5f},
          {(x1 - x0) * 0.5f, kKerb * 0.5f, (z1 - z0) * 0.5f});
}

void Builder::tree(const Vec3& base) {
  const float s = dice.range(0.85f, 1.25f);
  batch.addShared("Bark", trunk, at(base + Vec3(0, 1.0f, 0)));
  batch.addShared("Leaves", crown, glm::scale(at(base + Vec3(0, 2.4f + s * 0.7f, 0)), {s, s * 1.15f, s}), leavesPaint(dice.next() >= 0.5f));
  col.box("Props", "Wall", "Tree " + std::to_string(treeCount++), base + Vec3(0, 1.0f, 0), {0.2f, 1.0f, 0.2f});
}

void Builder::palm(const Vec3& base) {
  const float lean = dice.range(-8, 8);
  const glm::mat4 stem = at(base) * glm::rotate(glm::mat4(1.0f), glm::radians(lean), glm::vec3(1, 0, 0));
  batch.addShared("Bark", palmTrunk, stem * at({0, 2.3f, 0}));
  for (int k = 0; k < 6; ++k)
    batch.addShared("Palm", palmLeaf,
                    stem * at({0, 4.6f, 0}) * glm::rotate(glm::mat4(1.0f), glm::radians(60.0f * static_cast<float>(k) + lean), glm::vec3(0, 1, 0)) *
                        at({1.3f, -0.25f, 0}) * glm::rotate(glm::mat4(1.0f), glm::radians(-20.0f), glm::vec3(0, 0, 1)));
  col.box("Props", "Wall", "Tree " + std::to_string(treeCount++), base + Vec3(0, 1.5f, 0), {0.2f, 1.5f, 0.2f});
}

// A post on the pavement with its arm reaching over the road (direction `out`, unit x or z).
void Builder::lampPost(const Vec3& base, const Vec3& toRoad) {
  batch.addShared("Metal", pole, at(base + Vec3(0, 3.0f, 0)));
  const float a = std::atan2(toRoad.z, toRoad.x);
  const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), -a, glm::vec3(0, 1, 0));
  batch.addShared("Metal", arm, at(base + Vec3(0, 5.95f, 0)) * turn * at({0.7f, 0, 0}));
  batch.addShared("LampBulb", head, at(base + Vec3(0, 5.9f, 0)) * turn * at({1.35f, 0, 0}));
  col.box("Props", "Wall", "Post " + std::to_string(postCount++), base + Vec3(0, 3.0f, 0), {0.12f, 3.0f, 0.12f});
}

// Trees and posts along the four kerbs of a block (x0..x1, z0..z1 is the block inside the roads).
void Builder::streetFurniture(float x0, float z0, float x1, float z1, bool palms) {
  const float in = 1.5f;
  auto along = [&](Vec3 a, Vec3 b, Vec3 toRoad) {
    const float len = glm::length(b - a);
    const Vec3 d = (b - a) / len;
    int k = 0;
    for (float t = 6.0f; t < len - 5.0f; t += 9.0f, ++k) {
      const Vec3 p = a + d * t + Vec3(0, kKerb, 0);
      if (k % 3 == 1) lampPost(p, toRoad);
      else if (palms) palm(p);
      else tree(p);
    }
  };
  along({x0 + in, 0, z0 + in}, {x1 - in, 0, z0 + in}, {0, 0, -1});
  along({x0 + in, 0, z1 - in}, {x1 - in, 0, z1 - in}, {0, 0, 1});
  along({x0 + in, 0, z0 + in}, {x0 + in, 0, z1 - in}, {-1, 0, 0});
  along({x1 - in, 0, z0 + in}, {x1 - in, 0, z1 - in}, {1, 0, 0});
}

// [SECTION] buildings
void Builder::building(const Vec3& footCentre, const Vec3& size, float heightScale) {
  const int paint = dice.pick(6);
  const float h = size.y * heightScale;
  const Vec3 c = footCentre + Vec3(0, h * 0.5f, 0);
  if (h < 6.0f) {
    // a row of shops: shopfront glass and an awning towards the street
    batch.add("Shopfront", facadeBox({size.x, h, size.z}, {4.0f, h}), at(c));
    slab("Awning", footCentre + Vec3(0, 3.2f, 0), {size.x + 1.6f, 0.12f, size.z + 1.6f});
  } else {
    batch.add("Wall", facadeBox({size.x, h, size.z}, {3.6f, 3.2f}), at(c), wallPaint(paint));
  }
  slab("Roof", footCentre + Vec3(0, h + 0.15f, 0), {size.x - 0.4f, 0.3f, size.z - 0.4f});
  // rooftop water tanks and a stair house, as on the city's flat roofs
  const int tanks = 1 + dice.pick(3);
  for (int k = 0; k < tanks; ++k)
    batch.addShared("Tank", tank, at(footCentre + Vec3(dice.range(-0.3f, 0.3f) * size.x, h + 0.85f, dice.range(-0.3f, 0.3f) * size.z)));
  if (h > 10.0f)
    batch.addShared("Wall", unit, glm::scale(at(footCentre + Vec3(size.x * 0.2f, h + 1.3f, -size.z * 0.2f)), {3.0f, 2.6f, 3.0f}), wallPaint(paint));
  col.box("Walls", "Wall", "Building " + std::to_string(out.withTag("Wall").size()), c, {size.x * 0.5f, h * 0.5f, size.z * 0.5f});
}

void Builder::buildingBlock(float x0, float z0, float x1, float z1, float heightScale) {
  pavement(x0, z0, x1, z1);
  streetFurniture(x0, z0, x1, z1);
  // plots: two rows, each split into two or three lots along z
  const float bx0 = x0 + kPave, bx1 = x1 - kPave, bz0 = z0 + kPave, bz1 = z1 - kPave;
  const float split = (bx0 + bx1) * 0.5f + dice.range(-4, 4);
  for (int side = 0; side < 2; ++side) {
    const float a = side == 0 ? bx0 : split + 1.0f, b = side == 0 ? split - 1.0f : bx1;
    const int lots = 2 + dice.pick(2);
    float z = bz0;
    for (int k = 0; k < lots; ++k) {
      const float len = k == lots - 1 ? bz1 - z : (bz1 - bz0) / static_cast<float>(lots) + dice.range(-3, 3);
      const float setback = dice.range(0.0f, 1.5f);
      const float w = (b - a) - setback, d = len - 1.2f;
      const float xc = side == 0 ? a + w * 0.5f : b - w * 0.5f;
      const float floors = dice.next() < 0.18f ? 1.0f : 3.0f + static_cast<float>(dice.pick(8));
      const float h = floors < 2 ? 4.6f : floors * 3.2f + 0.6f;
      building({xc, kKerb, z + len * 0.5f}, {w, h, d}, h < 6.0f ? 1.0f : heightScale);
      z += len;
    }
  }
}

}  // namespace kb::city::plan

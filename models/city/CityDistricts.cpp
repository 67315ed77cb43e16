// The quarters round the old town and the ring road that joins them: houses and gardens to the
// north, the harbour's yards and cranes to the south, the garden suburbs to the west, and the ring
// (the coastal boulevard, three long straights and four sweeping bends) round all of it. Every road
// here joins the drivers' road graph; a bend is a chain of short straight pieces.
#include <algorithm>
#include <cmath>

#include "platform/graphics/Components.h"
#include "models/city/CityPlan.h"

namespace kb::city::plan {

namespace {
bool near(const Vec3& a, const Vec3& b) { return std::fabs(a.x - b.x) < 0.5f && std::fabs(a.z - b.z) < 0.5f; }
}  // namespace

// [SECTION] the road network beyond the old town
int Builder::node(float x, float z) {
  const Vec3 p{x, kRoadTop, z};
  for (size_t i = 0; i < out.junctions.size(); ++i)
    if (near(out.junctions[i], p)) return static_cast<int>(i);
  out.junctions.push_back(p);
  return static_cast<int>(out.junctions.size()) - 1;
}

void Builder::link(int a, int b, bool bend) { links.push_back({a, b, bend}); }

// A straight road from (x0, z0) to (x1, z1) through every junction already on its line.
void Builder::road(float x0, float z0, float x1, float z1) { link(node(x0, z0), node(x1, z1), false); }

// A quarter circle round `centre` from angle a0 to a1 (degrees, 0 = +X, 90 = +Z), radius r, in
// pieces of at most 9 degrees; returns the nodes it made, first to last.
std::vector<int> Builder::bend(const Vec3& centre, float r, float a0, float a1) {
  const int pieces = std::max(2, static_cast<int>(std::ceil(std::fabs(a1 - a0) / 9.0f)));
  std::vector<int> nodes;
  for (int k = 0; k <= pieces; ++k) {
    const float a = glm::radians(a0 + (a1 - a0) * static_cast<float>(k) / static_cast<float>(pieces));
    nodes.push_back(node(centre.x + r * std::cos(a), centre.z + r * std::sin(a)));
    if (k > 0) link(nodes[static_cast<size_t>(k - 1)], nodes.back(), true);
  }
  bendNodes.insert(bendNodes.end(), nodes.begin() + 1, nodes.end() - 1);
  return nodes;
}

// Splits every straight link at the junctions lying on it, then lays each piece: asphalt with its
// markings, crossings at the junctions, a collider, and a square of asphalt at every junction it
// made that is not a bend's.
void Builder::layNetwork(size_t firstNewJunction) {
  std::vector<Link> pieces;
  for (const Link& l : links) {
    if (l.bend) {
      pieces.push_back(l);
      continue;
    }
    const Vec3 a = out.junctions[static_cast<size_t>(l.a)], b = out.junctions[static_cast<size_t>(l.b)];
    const Vec3 d = b - a;
    const float len = glm::length(d);
    std::vector<std::pair<float, int>> on{{0.0f, l.a}, {len, l.b}};
    for (size_t i = 0; i < out.junctions.size(); ++i) {
      const Vec3 rel = out.junctions[i] - a;
      const float s = glm::dot(rel, d) / len;
      if (s > 0.5f && s < len - 0.5f && glm::length(rel - d * (s / len)) < 0.5f) on.push_back({s, static_cast<int>(i)});
    }
    std::sort(on.begin(), on.end());
    for (size_t k = 0; k + 1 < on.size(); ++k) pieces.push_back({on[k].second, on[k + 1].second, false});
  }
  auto isBend = [&](int j) { return std::find(bendNodes.begin(), bendNodes.end(), j) != bendNodes.end(); };
  int n = 0;
  for (const Link& l : pieces) {
    bool known = false;  // the old town's grid is laid already
    for (const auto& s : out.streets) known = known || (s.first == l.a && s.second == l.b) || (s.first == l.b && s.second == l.a);
    if (known) continue;
    out.streets.push_back({l.a, l.b});
    const Vec3 a = out.junctions[static_cast<size_t>(l.a)], b = out.junctions[static_cast<size_t>(l.b)];
    const Vec3 d = glm::normalize(b - a);
    const float len = glm::length(b - a);
    // into a junction's square the piece stops at its edge; through a bend it runs on a little
    const float ha = isBend(l.a) ? -0.8f : kRoad * 0.5f, hb = isBend(l.b) ? -0.8f : kRoad * 0.5f;
    const Vec3 p0 = a + d * ha, p1 = b - d * hb, c = (p0 + p1) * 0.5f;
    const float piece = glm::length(p1 - p0), yawDeg = glm::degrees(std::atan2(d.x, d.z));
    const float lift = l.bend ? 0.0015f * static_cast<float>(n % 2) : 0.0f;  // neighbouring bend pieces overlap
    flat("Road", c + Vec3(0, lift, 0), kRoad, piece, 1, piece / 12.0f, yawDeg);
    if (!l.bend && piece > 30.0f) {
      if (!isBend(l.a)) crossing(p0 + d * 1.6f, yawDeg);
      if (!isBend(l.b)) crossing(p1 - d * 1.6f, yawDeg);
    }
    const std::string name = "Road " + std::to_string(++n);
    const bool northSouth = std::fabs(d.x) < 1e-3f, eastWest = std::fabs(d.z) < 1e-3f;
    if (northSouth || eastWest) {  // axis-aligned boxes stay unturned
      const Vec3 half = northSouth ? Vec3(kRoad * 0.5f, 0.26f, len * 0.5f) : Vec3(len * 0.5f, 0.26f, kRoad * 0.5f);
      col.box("Roads", "Road", name, (a + b) * 0.5f - Vec3(0, 0.26f, 0), half);
    } else {
      col.box("Roads", "Road", name, c - Vec3(0, 0.26f, 0), {kRoad * 0.5f, 0.26f, piece * 0.5f}, yawDeg);
    }
  }
  for (size_t j = firstNewJunction; j < out.junctions.size(); ++j) {
    if (isBend(static_cast<int>(j))) continue;
    const Vec3 p = out.junctions[j];
    flat("Asphalt", p + Vec3(0, 0.001f, 0), kRoad, kRoad, 2, 2);
    col.box("Roads", "Road", "Junction " + std::to_string(j), p - Vec3(0, 0.26f, 0), {kRoad * 0.5f, 0.26f, kRoad * 0.5f});
  }
}

void Builder::districtRoads() {
  const size_t first = out.junctions.size();
  // the coastal boulevard runs on north and south of the old town to the ring's bends
  road(kCoast, kZ.back(), kCoast, kRingInnerN);
  road(kCoast, kZ.front(), kCoast, -kRingInnerN);
  // north: the old town's avenues run on between rows of houses
  for (float x : kX) road(x, kZ.back(), x, kRingInnerN);
  for (float z : kNorthRows) road(kX.front(), z, kCoast, z);
  road(kSuburbX.front(), kRingInnerN, kCoast, kRingInnerN);  // the quarters' northern and southern edges
  road(kSuburbX.front(), -kRingInnerN, kCoast, -kRingInnerN);
  // south: the harbour's few wide streets
  for (float x : kHarbourX) road(x, kZ.front(), x, -kRingInnerN);
  for (float z : kHarbourRows) road(kX.front(), z, kCoast, z);
  // west: the suburbs' square grid, from the old town's western avenue
  for (float x : kSuburbX) road(x, -kRingInnerN, x, kRingInnerN);
  road(kX.front(), kZ.back(), kX.front(), kRingInnerN);
  road(kX.front(), kZ.front(), kX.front(), -kRingInnerN);
  for (float z : kSuburbRows) road(kSuburbX.front(), z, kX.front(), z);
  // the ring: the boulevard, four bends and three straights
  const float r = kBendRadius;
  const float eastC = kCoast - r, westC = kRingWest + r;
  bend({eastC, 0, kRingInnerN}, r, 0.0f, 90.0f);
  road(eastC, kRingNorth, westC, kRingNorth);
  bend({westC, 0, kRingInnerN}, r, 90.0f, 180.0f);
  road(kRingWest, kRingInnerN, kRingWest, -kRingInnerN);
  bend({westC, 0, -kRingInnerN}, r, 180.0f, 270.0f);
  road(westC, -kRingNorth, eastC, -kRingNorth);
  bend({eastC, 0, -kRingInnerN}, r, 270.0f, 360.0f);
  // slip roads from the quarters onto the ring
  for (float x : kRingLinksX) {
    road(x, kRingInnerN, x, kRingNorth);
    road(x, -kRingInnerN, x, -kRingNorth);
  }
  road(kSuburbX.front(), 0.0f, kRingWest, 0.0f);
  road(kSuburbX.front(), kSuburbRows[2], kRingWest, kSuburbRows[2]);
  layNetwork(first);
}

// [SECTION] relief: grassy hills a car can drive over
// A flat-topped mound: a base of w x d, a top of tw x td, h high, centred on `base` on the ground.
void Builder::hill(const Vec3& base, float w, float d, float tw, float td, float h) {
  const std::vector<glm::vec3> pts{{-w / 2, 0, -d / 2}, {w / 2, 0, -d / 2}, {w / 2, 0, d / 2}, {-w / 2, 0, d / 2},
                                   {-tw / 2, h, -td / 2}, {tw / 2, h, -td / 2}, {tw / 2, h, td / 2}, {-tw / 2, h, td / 2}};
  MeshData m;
  const glm::vec3 middle(0, h * 0.4f, 0);
  auto face = [&](int a, int b, int c, int e) {
    glm::vec3 q[4] = {pts[static_cast<size_t>(a)], pts[static_cast<size_t>(b)], pts[static_cast<size_t>(c)], pts[static_cast<size_t>(e)]};
    glm::vec3 n = glm::normalize(glm::cross(q[1] - q[0], q[2] - q[0]));
    if (glm::dot(n, (q[0] + q[2]) * 0.5f - middle) < 0) {  // wound to face outwards
      std::swap(q[1], q[3]);
      n = -n;
    }
    const auto first = static_cast<uint32_t>(m.positions.size());
    for (const auto& v : q) {
      m.positions.push_back(v);
      m.normals.push_back(n);
      m.uvs.push_back(glm::vec2(v.x + v.y, v.z + v.y) / 10.0f);
    }
    m.indices.insert(m.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  };
  face(4, 5, 6, 7);  // top
  face(0, 1, 5, 4);
  face(1, 2, 6, 5);
  face(2, 3, 7, 6);
  face(3, 0, 4, 7);
  batch.add("Grass", std::move(m), at(base));
  col.hull("Ramps", "Road", "Hill " + std::to_string(++hillCount), pts, base, 0.0f);
  keepClear.push_back({base.x - w / 2 - 2, base.z - d / 2 - 2, base.x + w / 2 + 2, base.z + d / 2 + 2});
}

// [SECTION] the quarters' blocks
// Houses of two or three floors round a garden, with trees along the kerbs.
void Builder::houseBlock(float x0, float z0, float x1, float z1) {
  pavement(x0, z0, x1, z1);
  streetFurniture(x0, z0, x1, z1);
  const float in = kPave + 0.5f;
  const float w = x1 - x0 - 2 * in, d = z1 - z0 - 2 * in;
  flat("Grass", {(x0 + x1) * 0.5f, kKerb + 0.005f, (z0 + z1) * 0.5f}, w, d, w / 10.0f, d / 10.0f);
  // along the two long sides, houses facing the street; the middle is gardens with trees
  const bool alongX = (x1 - x0) >= (z1 - z0);
  const float len = alongX ? w : d;
  const float depth = std::min(11.0f, (alongX ? d : w) * 0.35f);
  for (int side = 0; side < 2; ++side) {
    for (float s = 1.0f; s < len - 8.0f;) {
      const float width = std::min(len - s - 1.0f, dice.range(9.0f, 14.0f));
      const float h = dice.next() < 0.5f ? 6.6f : 9.8f;
      const float along = (alongX ? x0 : z0) + in + s + width * 0.5f;
      const float across = side == 0 ? (alongX ? z0 : x0) + in + depth * 0.5f : (alongX ? z1 : x1) - in - depth * 0.5f;
      const Vec3 foot = alongX ? Vec3(along, kKerb, across) : Vec3(across, kKerb, along);
      const Vec3 size = alongX ? Vec3(width - 1.5f, h, depth) : Vec3(depth, h, width - 1.5f);
      building(foot, size, 1.0f);
      s += width;
    }
  }
  const float gx = (x0 + x1) * 0.5f, gz = (z0 + z1) * 0.5f;
  const float gw = alongX ? w - 8.0f : w - 2 * depth - 6.0f, gd = alongX ? d - 2 * depth - 6.0f : d - 8.0f;
  if (gw > 4.0f && gd > 4.0f)
    for (int k = 0; k < 5; ++k) tree({gx + dice.range(-0.5f, 0.5f) * gw, kKerb, gz + dice.range(-0.5f, 0.5f) * gd});
}

// A harbour yard: an open concrete lot a car can drive into, a warehouse, stacks of containers.
void Builder::yard(float x0, float z0, float x1, float z1, bool quay) {
  const Vec3 c{(x0 + x1) * 0.5f, kRoadTop, (z0 + z1) * 0.5f};
  flat("Concrete", c, x1 - x0, z1 - z0, (x1 - x0) / 8.0f, (z1 - z0) / 8.0f);
  col.box("Roads", "Road", "Yard " + std::to_string(++yardCount), c - Vec3(0, 0.26f, 0), {(x1 - x0) * 0.5f, 0.26f, (z1 - z0) * 0.5f});
  // the warehouse along the yard's western side
  const Vec3 shed{x0 + 18.0f, 0, c.z};
  const Vec3 shedSize{26.0f, dice.range(9.0f, 13.0f), std::min(60.0f, z1 - z0 - 24.0f)};
  batch.add("Warehouse", facadeBox(shedSize, {6.0f, shedSize.y}), at(shed + Vec3(0, shedSize.y * 0.5f, 0)));
  slab("Roof", shed + Vec3(0, shedSize.y + 0.2f, 0), {shedSize.x + 1.0f, 0.4f, shedSize.z + 1.0f});
  col.box("Walls", "Wall", "Warehouse " + std::to_string(yardCount), shed + Vec3(0, shedSize.y * 0.5f, 0), shedSize * 0.5f);
  // containers in stacks of one to three, in two rows; a lane between them stays open
  for (int row = 0; row < 2; ++row) {
    const float x = x0 + 44.0f + static_cast<float>(row) * 16.0f;
    if (x > x1 - 14.0f) break;
    for (float z = z0 + 12.0f; z < z1 - 12.0f; z += 8.0f) {
      if (dice.next() < 0.3f) continue;
      const int high = 1 + dice.pick(3);
      for (int k = 0; k < high; ++k)
        batch.addShared("Container", unit, glm::scale(at({x, 1.3f + 2.6f * static_cast<float>(k), z}), {12.0f, 2.55f, 2.4f}), containerPaint(dice.pick(4)));
      col.box("Walls", "Wall", "Containers " + std::to_string(out.colliders.size()), {x, 1.3f * static_cast<float>(high), z},
              {6.0f, 1.3f * static_cast<float>(high), 1.2f});
    }
  }
  if (quay) {  // a gantry crane over the yard's eastern edge
    const float x = x1 - 8.0f;
    for (float dz : {-9.0f, 9.0f})
      for (float dx : {-5.0f, 5.0f}) {
        slab("Crane", {x + dx, 12.0f, c.z + dz}, {1.0f, 24.0f, 1.0f});
        col.box("Walls", "Wall", "Crane leg " + std::to_string(out.colliders.size()), {x + dx, 12.0f, c.z + dz}, {0.5f, 12.0f, 0.5f});
      }
    slab("Crane", {x, 24.5f, c.z}, {12.0f, 1.6f, 20.0f});
    slab("Crane", {x + 18.0f, 26.0f, c.z}, {48.0f, 1.2f, 2.0f});
    slab("Warehouse", {x - 2.0f, 27.6f, c.z}, {5.0f, 3.0f, 4.0f});
  }
}

// Trees in clumps on the open ground between the quarters and the ring, never near a road.
void Builder::verge(float x0, float z0, float x1, float z1, int count) {
  for (int k = 0; k < count; ++k) {
    const Vec3 p{dice.range(x0, x1), 0.0f, dice.range(z0, z1)};
    bool clear = true;
    for (const auto& [i, j] : out.streets) {
      const Vec3 a = out.junctions[static_cast<size_t>(i)], b = out.junctions[static_cast<size_t>(j)];
      const Vec3 d = b - a;
      const float s = std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f);
      const Vec3 off = p - (a + d * s);
      clear = clear && glm::length(Vec3(off.x, 0, off.z)) > kRoad * 0.5f + 8.0f;
    }
    for (const glm::vec4& r : keepClear) clear = clear && !(p.x > r.x && p.x < r.z && p.z > r.y && p.z < r.w);
    if (clear) tree(p);
  }
}

// Lamp posts along the inside of the ring's straights, their arms over the road, none where a
// slip road joins.
void Builder::ringLamps() {
  const float off = kRoad * 0.5f + 1.5f;
  auto clearOf = [](float v, const auto& joins) {
    for (float j : joins)
      if (std::fabs(v - j) < 12.0f) return false;
    return true;
  };
  const float westJoins[] = {0.0f, kSuburbRows[2]};
  for (float z = -kRingInnerN + 10.0f; z < kRingInnerN - 5.0f; z += 45.0f)
    if (clearOf(z, westJoins)) lampPost({kRingWest + off, 0, z}, {-1, 0, 0});
  for (float x = kRingWest + kBendRadius + 10.0f; x < kCoast - kBendRadius - 5.0f; x += 45.0f)
    if (clearOf(x, kRingLinksX)) {
      lampPost({x, 0, kRingNorth - off}, {0, 0, 1});
      lampPost({x, 0, -kRingNorth + off}, {0, 0, -1});
    }
}

void Builder::districts() {
  districtRoads();
  const float h = kRoad * 0.5f;
  std::vector<float> north{kZ.back()};
  north.insert(north.end(), kNorthRows.begin(), kNorthRows.end());
  north.push_back(kRingInnerN);
  for (size_t i = 0; i + 1 < kX.size(); ++i)
    for (size_t j = 0; j + 1 < north.size(); ++j) houseBlock(kX[i] + h, north[j] + h, kX[i + 1] - h, north[j + 1] - h);
  std::vector<float> south{-kRingInnerN};
  south.insert(south.end(), kHarbourRows.begin(), kHarbourRows.end());
  south.push_back(kZ.front());
  for (size_t i = 0; i + 1 < kHarbourX.size(); ++i)
    for (size_t j = 0; j + 1 < south.size(); ++j)
      yard(kHarbourX[i] + h, south[j] + h, kHarbourX[i + 1] - h, south[j + 1] - h, i + 2 == kHarbourX.size());
  std::vector<float> west(kSuburbX.begin(), kSuburbX.end());
  west.push_back(kX.front());
  std::vector<float> rows{-kRingInnerN};
  rows.insert(rows.end(), kSuburbRows.begin(), kSuburbRows.end());
  rows.push_back(kRingInnerN);
  for (size_t i = 0; i + 1 < west.size(); ++i)
    for (size_t j = 0; j + 1 < rows.size(); ++j) houseBlock(west[i] + h, rows[j] + h, west[i + 1] - h, rows[j + 1] - h);
  // two hills on the open ground, and trees round them; the last 30 m before the ring stay clear
  hill({-400.0f, 0, 530.0f}, 64.0f, 40.0f, 22.0f, 12.0f, 4.5f);
  hill({-905.0f, 0, -250.0f}, 44.0f, 70.0f, 14.0f, 26.0f, 5.5f);
  verge(kRingWest + 30.0f, -kRingInnerN, kSuburbX.front() - 14.0f, kRingInnerN, 220);
  verge(kRingWest + 30.0f, kRingInnerN + 14.0f, kCoast - 20.0f, kRingNorth - 30.0f, 160);
  verge(kRingWest + 30.0f, -kRingNorth + 30.0f, kCoast - 20.0f, -kRingInnerN - 14.0f, 160);
  ringLamps();
}

}  // namespace kb::city::plan

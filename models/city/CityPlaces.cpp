// The open places between the avenues (the drift square, the parking lot, the ramp park, the
// park, the gas stations with the car wash) and the named spots on the roads.
#include <cmath>

#include "platform/graphics/Components.h"
#include "models/city/CityPlan.h"

namespace kb::city::plan {

// [SECTION] open spaces
void Builder::driftSquare(float x0, float z0, float x1, float z1) {
  const Vec3 c{(x0 + x1) * 0.5f, kRoadTop, (z0 + z1) * 0.5f};
  flat("Asphalt", c, x1 - x0, z1 - z0, 6, 6);
  col.box("Roads", "Road", "Drift square", c - Vec3(0, 0.26f, 0), {(x1 - x0) * 0.5f, 0.26f, (z1 - z0) * 0.5f});
  // a painted circle to drift round, and cones marking a slalom
  for (int k = 0; k < 40; ++k) {
    const float a = static_cast<float>(k) / 40.0f * 6.2831853f;
    batch.add("RoadPaint", render::plane(0.4f, 2.0f), at(c + Vec3(14.0f * std::cos(a), 0.004f, 14.0f * std::sin(a)), -glm::degrees(a)));
  }
  for (int k = 0; k < 6; ++k) batch.addShared("Cone", cone, at({x0 + 6.0f, 0.27f, z0 + 8.0f + static_cast<float>(k) * 6.5f}));
  point("DriftSquare", c);
}

void Builder::parkingLot(float x0, float z0, float x1, float z1) {
  const Vec3 c{(x0 + x1) * 0.5f, kRoadTop, (z0 + z1) * 0.5f};
  flat("Asphalt", c, x1 - x0, z1 - z0, 6, 6);
  col.box("Roads", "Road", "Parking lot", c - Vec3(0, 0.26f, 0), {(x1 - x0) * 0.5f, 0.26f, (z1 - z0) * 0.5f});
  int spot = 0;
  for (int row = 0; row < 2; ++row) {
    const float zr = row == 0 ? z0 + 10.0f : z1 - 10.0f;
    for (int k = 0; k <= 12; ++k) {
      const float x = x0 + 6.0f + static_cast<float>(k) * 3.0f;
      batch.add("RoadPaint", render::plane(0.15f, 5.0f), at({x, kRoadTop + 0.004f, zr}));
      if (k < 12 && (k == 3 || k == 6 || k == 9)) point("ParkingSpot" + std::to_string(++spot), {x + 1.5f, kRoadTop, zr}, row == 0 ? 180.0f : 0.0f);
    }
  }
  // a kerb ring with gaps for the gates on the west and east sides
  for (float z : {z0 + 0.3f, z1 - 0.3f}) {
    slab("Kerb", {c.x, 0.2f, z}, {x1 - x0, 0.4f, 0.3f});
    col.box("Walls", "Wall", "Parking kerb " + std::to_string(out.colliders.size()), {c.x, 0.2f, z}, {(x1 - x0) * 0.5f, 0.2f, 0.15f});
  }
}

void Builder::rampPark(float x0, float z0, float x1, float z1) {
  const Vec3 c{(x0 + x1) * 0.5f, kRoadTop, (z0 + z1) * 0.5f};
  flat("Asphalt", c, x1 - x0, z1 - z0, 6, 6);
  col.box("Roads", "Road", "Ramp park", c - Vec3(0, 0.26f, 0), {(x1 - x0) * 0.5f, 0.26f, (z1 - z0) * 0.5f});
  struct R {
    Vec3 pos;
    float yaw, w, h, l;
  };
  const R ramps[] = {{c + Vec3(-12, 0, -10), 0, 6, 1.0f, 7},   {c + Vec3(0, 0, -8), 0, 7, 2.0f, 11},
                     {c + Vec3(13, 0, -6), 0, 8, 3.2f, 15},    {c + Vec3(13, 0, 14), 180, 8, 2.4f, 12},
                     {c + Vec3(-14, 0, 12), 90, 6, 1.4f, 9}};
  int k = 0;
  for (const R& r : ramps) {
    batch.add("Ramp", ramp(r.w, r.h, r.l), at(r.pos, r.yaw));
    col.hull("Ramps", "Road", "Ramp " + std::to_string(++k), rampHull(r.w, r.h, r.l), r.pos, r.yaw);
  }
  point("RampPark", c);
}

void Builder::park(float x0, float z0, float x1, float z1) {
  pavement(x0, z0, x1, z1);
  const Vec3 c{(x0 + x1) * 0.5f, kKerb, (z0 + z1) * 0.5f};
  flat("Grass", c + Vec3(0, 0.005f, 0), x1 - x0 - 2 * kPave, z1 - z0 - 2 * kPave, 5, 5);
  flat("Pavement", c + Vec3(0, 0.01f, 0), 3.0f, z1 - z0 - 2 * kPave, 1, 12);
  flat("Pavement", c + Vec3(0, 0.01f, 0), 3.0f, x1 - x0 - 2 * kPave, 1, 12, 90);
  // a fountain where the paths cross
  batch.add("Concrete", render::cylinder(3.2f, 0.6f, 14), at(c + Vec3(0, 0.3f, 0)));
  batch.add("Water", render::cylinder(2.9f, 0.1f, 14), at(c + Vec3(0, 0.58f, 0)));
  batch.add("Concrete", render::cylinder(0.4f, 1.8f, 8), at(c + Vec3(0, 0.9f, 0)));
  col.box("Walls", "Wall", "Fountain", c + Vec3(0, 0.3f, 0), {3.0f, 0.3f, 3.0f});
  for (int k = 0; k < 22; ++k) {
    const Vec3 p(dice.range(x0 + 6, x1 - 6), kKerb, dice.range(z0 + 6, z1 - 6));
    if (std::fabs(p.x - c.x) < 3.5f || std::fabs(p.z - c.z) < 3.5f) continue;  // keep the paths clear
    tree(p);
  }
  streetFurniture(x0, z0, x1, z1);
}

void Builder::gasStation(float x0, float z0, float x1, float z1, int number) {
  // the forecourt takes the southern half at road level; a building fills the rest
  const float zm = (z0 + z1) * 0.5f;
  const Vec3 c{(x0 + x1) * 0.5f, kRoadTop, (z0 + zm) * 0.5f};
  flat("Asphalt", c, x1 - x0, zm - z0, 6, 3);
  col.box("Roads", "Road", "Gas station forecourt " + std::to_string(number), c - Vec3(0, 0.26f, 0), {(x1 - x0) * 0.5f, 0.26f, (zm - z0) * 0.5f});
  pavement(x0, zm, x1, z1);
  building({(x0 + x1) * 0.5f, kKerb, (zm + z1) * 0.5f + 1.0f}, {x1 - x0 - 2 * kPave, 10.2f, z1 - zm - 2 * kPave - 2.0f}, 1.0f);
  // canopy on four pillars, pumps on two islands, a kiosk
  const Vec3 canopy = c + Vec3(0, 5.2f, 0);
  slab("StationWhite", canopy, {20.0f, 0.5f, 12.0f});
  slab("StationRed", canopy + Vec3(0, 0.3f, 0), {20.4f, 0.25f, 12.4f});
  for (float dx : {-8.0f, 8.0f})
    for (float dz : {-4.5f, 4.5f}) {
      slab("StationWhite", c + Vec3(dx, 2.6f, dz), {0.5f, 5.2f, 0.5f});
      col.box("Walls", "Wall", "Station pillar " + std::to_string(out.colliders.size()), c + Vec3(dx, 2.6f, dz), {0.25f, 2.6f, 0.25f});
    }
  for (float dx : {-4.0f, 4.0f}) {
    slab("Concrete", c + Vec3(dx, 0.1f, 0), {1.4f, 0.2f, 6.0f});
    for (float dz : {-1.6f, 1.6f}) slab("StationRed", c + Vec3(dx, 0.95f, dz), {0.7f, 1.5f, 0.5f});
    col.box("Walls", "Wall", "Pump island " + std::to_string(out.colliders.size()), c + Vec3(dx, 0.8f, 0), {0.7f, 0.8f, 3.0f});
  }
  const Vec3 kiosk = c + Vec3((x1 - x0) * 0.5f - 6.0f, 1.6f, 0);
  batch.add("Shopfront", facadeBox({6.0f, 3.2f, 8.0f}, {3.0f, 3.2f}), at(kiosk));
  col.box("Walls", "Wall", "Kiosk " + std::to_string(number), kiosk, {3.0f, 1.6f, 4.0f});

  GameObject& station = point("GasStation" + std::to_string(number), c);
  station.tag = "GasStation";
  col.trigger(station, "GasStation" + std::to_string(number), c + Vec3(0, 1.5f, 0), {7.0f, 1.5f, 4.5f});
  // the car wash: a blue arch at the forecourt's western end
  if (number == 1) {
    const Vec3 wash = c + Vec3(-(x1 - x0) * 0.5f + 5.0f, 0, 0);
    for (float dz : {-2.4f, 2.4f}) {
      slab("Wash", wash + Vec3(0, 1.8f, dz), {3.0f, 3.6f, 0.4f});
      col.box("Walls", "Wall", "Car wash side " + std::to_string(out.colliders.size()), wash + Vec3(0, 1.8f, dz), {1.5f, 1.8f, 0.2f});
    }
    slab("Wash", wash + Vec3(0, 3.8f, 0), {3.2f, 0.4f, 5.2f});
    point("CarWash", wash, 90);
  }
}

// [SECTION] named spots on the roads
void Builder::spots() {
  // the car starts in the northbound kerb-side lane (traffic keeps right; facing +Z, right is +X)
  // with the drift square across the avenue
  GameObject& spawn = scene.create("SpawnPoint", &root);
  spawn.transform.localPosition = {kX[4] + kLane, kRoadTop + 0.05f, -45.0f};
  out.spawnPoint = &spawn;
  out.points["SpawnPoint"] = &spawn;
  point("SeaReturnPoint", {kX.back() + kLane, kRoadTop + 0.05f, 10.0f});  // northbound, by the promenade
  // eastbound in the kerb-side lane of the middle avenue, between the palms and benches to the sea
  point("ShoreRun", {kX[5], kRoadTop + 0.05f, -kLane}, 90);
  // one spot in a lane of each quarter and of the ring, for a look round (and a quick way there)
  point("NorthQuarter", {kX[3] + kLane, kRoadTop + 0.05f, kNorthRows[1] + 20.0f});
  point("Harbour", {kHarbourX[1] + kLane, kRoadTop + 0.05f, kHarbourRows[0] + 40.0f});
  point("Suburbs", {kSuburbX[2] + kLane, kRoadTop + 0.05f, kSuburbRows[3] + 30.0f});
  point("RingWest", {kRingWest + kLane, kRoadTop + 0.05f, -kRingInnerN + 20.0f});
  // drag strip: the southern avenue, eastbound lane (heading east, the right-hand side is -Z)
  point("DragStart", {kX.front() + 20.0f, kRoadTop + 0.05f, kZ.front() - kLane}, 90);
  point("DragFinish", {kX.front() + 20.0f + 300.0f, kRoadTop + 0.05f, kZ.front() - kLane}, 90);
  // missions and races: a ring of points round the centre, each in a lane
  const Vec3 missions[] = {{kX[1] - kLane, 0, 40},  {kX[5] + kLane, 0, 100}, {-100, 0, kZ[5] - kLane},
                           {70, 0, kZ[1] + kLane},  {kX[2] - kLane, 0, -150}, {120, 0, kZ[4] - kLane}};
  int k = 0;
  for (const Vec3& p : missions) point("MissionPoint" + std::to_string(++k), p + Vec3(0, kRoadTop + 0.05f, 0));
  // pickups: two parallel lists of ten spots over every quarter, each on the corner of the block
  // north-east of a junction (a pavement, a yard or the grass by the ring)
  const glm::vec2 firsts[] = {{30, -60}, {-90, 120}, {90, 380}, {-150, 230}, {-90, -380},
                              {30, -280}, {-690, -240}, {-450, 240}, {-810, 0}, {150, 430}};
  const glm::vec2 seconds[] = {{-30, 60}, {90, -120}, {-30, 330}, {30, 430}, {-210, -480},
                               {150, -380}, {-570, 120}, {-330, -360}, {-810, 360}, {-450, -120}};
  const float corner = kRoad * 0.5f + 1.5f;
  for (int i = 0; i < 10; ++i) {
    const glm::vec2 a = firsts[i], b = seconds[i];
    point("RewardSpot" + std::to_string(i + 1), {a.x + corner, kKerb + 0.5f, a.y + corner});
    point("RewardSpotB" + std::to_string(i + 1), {b.x + corner, kKerb + 0.5f, b.y + corner});
  }
  // speed cameras on three long straights, the first and last in the old town
  point("SpeedCamera1", {kX[3] + kRoad * 0.5f + 1.0f, kKerb, 90.0f});
  point("SpeedCamera2", {-123.0f, kKerb, kNorthRows[2] - kRoad * 0.5f - 1.0f}, 90);  // a street of the houses
  point("SpeedCamera3", {kX.back() + kRoad * 0.5f + 1.0f, kKerb, -100.0f});
}

}  // namespace kb::city::plan

// The edges of the city (boundary walls, pavements by the walls, the promenade, the beach, the
// sea and the land beyond) and the sky, sun and fog over it.
#include <cmath>

#include "platform/graphics/Components.h"
#include "models/city/CityPlan.h"

namespace kb::city::plan {

// [SECTION] the edges: boundary walls, promenade, beach and sea
void Builder::edges() {
  boundaryWalls();
  promenade();
  shore();
  water();
  hinterland();
}

// The land ends at fences on the west, north and south, and at the sea on the east. Each fence is
// what its collider is: a striped concrete base with posts and rails up to the collider's top. The
// north and south ones run out past the beach into the water and down to the sea floor, so nothing
// swims round them; the sea takes back whatever drives into it.
void Builder::boundaryWalls() {
  const float t = 1.0f, seaEnd = kSlopeEnd + 12.0f;
  auto wall = [&](const std::string& name, const Vec3& c, const Vec3& size) { col.box("Walls", "Wall", name, c, size * 0.5f); };
  const float midY = (kWallH + kSeaFloor) * 0.5f, tall = kWallH - kSeaFloor;
  const float len = seaEnd - kWest + 2 * t, midX = (kWest - t + seaEnd + t) * 0.5f;
  wall("Boundary west", {kWest - t * 0.5f, midY, 0}, {t, tall, kNorth - kSouth + 2 * t});
  wall("Boundary north", {midX, midY, kNorth + t * 0.5f}, {len, tall, t});
  wall("Boundary south", {midX, midY, kSouth - t * 0.5f}, {len, tall, t});
  fence({kWest - t * 0.5f, 0, kSouth - t}, {kWest - t * 0.5f, 0, kNorth + t});
  fence({kWest - t, 0, kNorth + t * 0.5f}, {seaEnd + t, 0, kNorth + t * 0.5f});
  fence({kWest - t, 0, kSouth - t * 0.5f}, {seaEnd + t, 0, kSouth - t * 0.5f});
}

// A fence along the line a-b on the ground: 4 m bays of red and white concrete, a post between
// bays and three rails. Its foot reaches the sea floor, so it stands in the water too.
void Builder::fence(const Vec3& a, const Vec3& b) {
  const Vec3 d = b - a;
  const float len = glm::length(d);
  const float yawDeg = glm::degrees(std::atan2(d.x, d.z));
  const int bays = std::max(1, static_cast<int>(std::round(len / 4.0f)));
  const float bay = len / static_cast<float>(bays);
  const float baseTop = 1.1f, foot = kSeaFloor - 0.2f;
  for (int k = 0; k < bays; ++k) {
    const Vec3 mid = a + d * ((static_cast<float>(k) + 0.5f) / static_cast<float>(bays));
    slab(k % 2 ? "BarrierRed" : "Barrier", {mid.x, (baseTop + foot) * 0.5f, mid.z}, {0.9f, baseTop - foot, bay}, yawDeg);
    const Vec3 post = a + d * (static_cast<float>(k) / static_cast<float>(bays));
    slab("Metal", {post.x, (kWallH + baseTop) * 0.5f, post.z}, {0.14f, kWallH - baseTop, 0.14f}, yawDeg);
  }
  const Vec3 mid = (a + b) * 0.5f;
  for (float y : {1.7f, 2.35f, kWallH - 0.06f}) slab("Rail", {mid.x, y, mid.z}, {0.08f, 0.12f, len}, yawDeg);
}

// the promenade east of the last avenue, with palms, lamps and benches
void Builder::promenade() {
  const float px0 = kX.back() + kRoad * 0.5f;
  pavement(px0, kSouth, kPromenadeEnd, kNorth);
  for (float z = kSouth + 8.0f; z < kNorth - 6.0f; z += 12.0f) {
    palm({px0 + 2.0f, kKerb, z});
    if (static_cast<int>((z - kSouth) / 12.0f) % 2 == 0) lampPost({px0 + 1.2f, kKerb, z + 6.0f}, {-1, 0, 0});
    slab("Bench", {kPromenadeEnd - 3.0f, kKerb + 0.25f, z + 3.0f}, {0.6f, 0.5f, 2.2f});
  }
}

// the beach, the slope into the water, the sea floor and a jump ramp on the sand
void Builder::shore() {
  const Vec3 beach{(kPromenadeEnd + kBeachEnd) * 0.5f, 0.0f, 0.0f};
  flat("Sand", beach + Vec3(0, 0.005f, 0), kBeachEnd - kPromenadeEnd, kNorth - kSouth, 3, 40);
  col.box("Ground", "Ground", "Beach", beach - Vec3(0, 0.25f, 0), {(kBeachEnd - kPromenadeEnd) * 0.5f, 0.25f, (kNorth - kSouth) * 0.5f});
  // the slope: a long wedge lying on its back, from the beach down to the sea floor
  const float slopeLen = kSlopeEnd - kBeachEnd, drop = -kSeaFloor;
  const Vec3 slopeBase{(kBeachEnd + kSlopeEnd) * 0.5f, kSeaFloor, 0};
  batch.add("Sand", ramp(kNorth - kSouth, drop, slopeLen), at(slopeBase, -90));
  col.hull("Ground", "Ground", "Beach slope", rampHull(kNorth - kSouth, drop, slopeLen), slopeBase, -90);
  const float wide = kNorth + kOut;
  col.box("Ground", "Ground", "Sea floor", {(kSlopeEnd + kSeaFar) * 0.5f, kSeaFloor - 0.5f, 0}, {(kSeaFar - kSlopeEnd) * 0.5f, 0.5f, wide});
  flat("SeaFloor", {(kSlopeEnd + 420.0f) * 0.5f, kSeaFloor + 0.01f, 0}, 420.0f - kSlopeEnd, kNorth - kSouth, 20, 20);
  // a jump ramp on the beach, pointing out to sea
  const Vec3 jump{kBeachEnd - 7.0f, 0.0f, 30.0f};
  batch.add("Ramp", ramp(6, 1.6f, 9), at(jump, 90));
  col.hull("Ramps", "Road", "Beach jump", rampHull(6, 1.6f, 9), jump, 90);
}

// water to the horizon (one renderer of its own, not batched by district), and the sea's volume
// under all of it: there is no ground where the sea is, so a car that leaves the beach goes in
void Builder::water() {
  GameObject& sea = scene.create("Sea", &root);
  sea.tag = "Sea";
  auto* r = sea.AddComponent<MeshRenderer>();
  const float wide = 2.0f * (kNorth + kOut);
  const float from = kX.back(), to = kSeaFar + 200.0f;  // from under the coastal road, where the land's picture ends
  r->mesh = std::make_shared<render::Mesh>(render::plane(to - from, wide), "Sea");
  r->sharedMaterials = {materials.at("Water")};
  r->castShadows = false;
  sea.transform.localPosition = {(from + to) * 0.5f, kSeaLevel, 0};
  ++out.renderers;
  const float top = kSeaLevel - 0.3f, bottom = kSeaFloor - 3.0f;
  col.trigger(sea, "Sea", {(kBeachEnd + 6.0f + kSeaFar) * 0.5f, (top + bottom) * 0.5f, 0},
              {(kSeaFar - kBeachEnd - 6.0f) * 0.5f, (top - bottom) * 0.5f, wide * 0.5f});
}

// The land: solid ground under the town and, beyond the fences, farmland with hedges, farms and a
// ring of hills, drawn but out of reach. The ground stops at the coastal road: east of it lie the
// promenade, the beach and the sea, each with its own surface.
void Builder::hinterland() {
  const float shore = kX.back() + kRoad * 0.5f, far = kWest - kOut;
  GameObject& landObj = scene.create("Land", &root);
  auto* g = landObj.AddComponent<MeshRenderer>();
  auto groundMesh = render::plane(shore - far, 2.0f * (kNorth + kOut));
  for (auto& uv : groundMesh.uvs) uv *= (shore - far) / 10.0f;
  g->mesh = std::make_shared<render::Mesh>(std::move(groundMesh), "Ground");
  g->sharedMaterials = {materials.at("Grass")};
  g->castShadows = false;
  landObj.transform.localPosition = {(shore + far) * 0.5f, -0.01f, 0};
  ++out.renderers;
  col.box("Ground", "Ground", "Ground", {(far + kPromenadeEnd) * 0.5f, -0.5f, 0}, {(kPromenadeEnd - far) * 0.5f, 0.5f, kNorth + kOut});
  fields(kWest - 420.0f, kSouth, kWest - 6.0f, kNorth);
  fields(kWest - 420.0f, kNorth + 6.0f, shore - 20.0f, kNorth + 420.0f);
  fields(kWest - 420.0f, kSouth - 420.0f, shore - 20.0f, kSouth - 6.0f);
  hills();
}

// A patchwork of fields, hedges of trees between some of them and now and then a farmhouse.
void Builder::fields(float x0, float z0, float x1, float z1) {
  Dice d{static_cast<uint32_t>(std::fabs(x0 * 7.0f + z0 * 13.0f)) + 5u};
  static const char* crops[] = {"Field0", "Field1", "Field2", "Grass"};
  for (float x = x0; x < x1 - 10.0f;) {
    const float w = std::min(x1 - x, d.range(40.0f, 90.0f));
    for (float z = z0; z < z1 - 10.0f;) {
      const float depth = std::min(z1 - z, d.range(40.0f, 90.0f));
      MeshData p = render::plane(w - 2.0f, depth - 2.0f);
      for (auto& uv : p.uvs) uv *= glm::vec2(w, depth) / 12.0f;
      land.add(crops[d.pick(4)], std::move(p), at({x + w * 0.5f, 0.02f, z + depth * 0.5f}));
      if (d.next() < 0.45f)  // a hedge along the field's northern edge
        for (float tx = x + 3.0f; tx < x + w - 2.0f; tx += d.range(5.0f, 9.0f)) {
          const float s = d.range(1.0f, 1.8f);
          land.addShared("Leaves", crown, glm::scale(at({tx, 1.8f * s, z + depth - 1.0f}), {s, s * 1.2f, s}), leavesPaint(d.next() >= 0.5f));
        }
      if (d.next() < 0.08f) {  // a farmhouse and its barn
        const Vec3 c{x + w * 0.5f, 0, z + depth * 0.5f};
        land.add("Wall", facadeBox({9.0f, 6.0f, 7.0f}, {3.0f, 3.0f}), at(c + Vec3(0, 3.0f, 0)), wallPaint(d.pick(6)));
        land.add("Roof", render::box({9.6f, 0.4f, 7.6f}), at(c + Vec3(0, 6.2f, 0)));
        land.add("Awning", render::box({12.0f, 7.0f, 9.0f}), at(c + Vec3(14.0f, 3.5f, 4.0f)));
      }
      z += depth;
    }
    x += w;
  }
}

// Low hills on three sides, from a few hundred metres out, so the country does not end in a line.
void Builder::hills() {
  Dice d{41};
  const MeshData mound = render::sphere(1.0f, 4, 9);
  const Vec3 centre{(kWest + kBeachEnd) * 0.5f, 0, 0};
  for (int k = 0; k < 70; ++k) {  // all round; those that would stand in the sea go west
    const float a = glm::radians(d.range(0.0f, 360.0f));
    const float dist = d.range(900.0f, 1400.0f);
    Vec3 p = centre + Vec3(std::sin(a), 0, std::cos(a)) * dist;
    if (p.x > kX.back() - 40.0f) p.x = kWest - d.range(450.0f, 1000.0f);  // the east is the sea's
    const float r = d.range(70.0f, 180.0f), h = d.range(20.0f, 70.0f);
    land.add(d.next() < 0.5f ? "Hill" : "HillDark", mound, glm::scale(at(p + Vec3(0, -h * 0.15f, 0)), {r, h, r * d.range(0.7f, 1.3f)}));
  }
}

// [SECTION] the sky, the sun and fog
void Builder::environment() {
  const glm::vec4 top(0.26f, 0.48f, 0.82f, 1), horizon(0.87f, 0.86f, 0.84f, 1), bottom(0.52f, 0.55f, 0.56f, 1);
  GameObject& env = scene.create("Environment", &root);
  auto* rs = env.AddComponent<RenderSettingsHolder>();
  auto sky = std::make_shared<render::Material>("Sky", render::ShaderKind::Sky);
  sky->setColor(render::kSkyTop, top);
  sky->setColor(render::kSkyHorizon, horizon);
  sky->setColor(render::kSkyBottom, bottom);
  rs->settings.skybox = sky;
  rs->settings.ambientSky = {0.50f, 0.58f, 0.72f, 1};
  rs->settings.ambientEquator = {0.47f, 0.46f, 0.44f, 1};
  rs->settings.ambientGround = {0.30f, 0.28f, 0.25f, 1};
  rs->settings.ambientIntensity = 0.85f;
  rs->settings.fogColor = {0.80f, 0.82f, 0.84f, 1};
  rs->settings.fogDensity = 0.0045f;
  rs->settings.customReflection = render::CubeMap::skyGradient(32, top, horizon, {0.28f, 0.27f, 0.26f, 1});
  rs->settings.shadowDistance = 80.0f;
  GameObject& sunObj = scene.create("Sun", &root);
  auto* sun = sunObj.AddComponent<Light>();
  sun->light.type = render::LightType::Directional;
  sun->light.color = {1.0f, 0.92f, 0.80f, 1.0f};
  sun->light.intensity = 1.2f;
  sun->light.castShadows = true;
  sunObj.transform.lookAt(glm::normalize(glm::vec3(0.3f, -0.55f, 0.75f)));  // afternoon sun from the south-west
  rs->sun = sun;
}

}  // namespace kb::city::plan

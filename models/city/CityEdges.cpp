// The edges of the city (boundary walls, pavements by the walls, the promenade, the beach, the
// sea and the land beyond) and the sky, sun and fog over it.
#include <cmath>

#include "platform/graphics/Components.h"
#include "models/city/CityPlan.h"

namespace kb::city::plan {

// [SECTION] the edges: boundary walls, promenade, beach and sea
void Builder::edges() {
  boundaryWalls();
  edgePavements();
  promenade();
  shore();
  water();
  hinterland();
}

void Builder::boundaryWalls() {
  const float wallH = 3.0f, t = 1.0f;
  auto wall = [&](const std::string& name, const Vec3& c, const Vec3& size) {
    slab("Barrier", c, size);
    col.box("Walls", "Wall", name, c, size * 0.5f);
  };
  const float eastX = kSeaEast, midX = (kWest + eastX) * 0.5f, len = eastX - kWest + 2 * t;
  wall("Boundary west", {kWest - t * 0.5f, wallH * 0.5f, 0}, {t, wallH, kNorth - kSouth + 2 * t});
  // north, south and east reach down to the sea floor, so nothing swims out either
  const float midY = (wallH + kSeaFloor) * 0.5f, tall = wallH - kSeaFloor;
  wall("Boundary north", {midX, midY, kNorth + t * 0.5f}, {len, tall, t});
  wall("Boundary south", {midX, midY, kSouth - t * 0.5f}, {len, tall, t});
  wall("Boundary east", {eastX + t * 0.5f, midY, 0}, {t, tall, kNorth - kSouth + 2 * t});
}

// pavements between the outer avenues and the walls
void Builder::edgePavements() {
  const float road = kRoad * 0.5f;
  pavement(kWest, kSouth, kX.front() - road, kNorth);
  pavement(kX.front() - road, kSouth, kX.back() + road, kZ.front() - road);
  pavement(kX.front() - road, kZ.back() + road, kX.back() + road, kNorth);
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
  col.box("Ground", "Ground", "Sea floor", {(kSlopeEnd + kSeaEast) * 0.5f, kSeaFloor - 0.5f, 0}, {(kSeaEast - kSlopeEnd) * 0.5f, 0.5f, (kNorth - kSouth) * 0.5f});
  flat("SeaFloor", {(kSlopeEnd + kSeaEast) * 0.5f, kSeaFloor + 0.01f, 0}, kSeaEast - kSlopeEnd, kNorth - kSouth, 20, 20);
  // a jump ramp on the beach, pointing out to sea
  const Vec3 jump{kBeachEnd - 7.0f, 0.0f, 30.0f};
  batch.add("Ramp", ramp(6, 1.6f, 9), at(jump, 90));
  col.hull("Ramps", "Road", "Beach jump", rampHull(6, 1.6f, 9), jump, 90);
}

// water to the horizon (one renderer of its own, not batched by district)
void Builder::water() {
  GameObject& sea = scene.create("Sea", &root);
  sea.tag = "Sea";
  auto* r = sea.AddComponent<MeshRenderer>();
  r->mesh = std::make_shared<render::Mesh>(render::plane(2400.0f, 2400.0f), "Sea");
  r->sharedMaterials = {materials.at("Water")};
  r->castShadows = false;
  sea.transform.localPosition = {kBeachEnd - 6.0f + 1200.0f, kSeaLevel, 0};
  ++out.renderers;
  col.trigger(sea, "Sea", {(kBeachEnd + 6.0f + kSeaEast) * 0.5f, (kSeaLevel - 0.3f + kSeaFloor - 3.0f) * 0.5f, 0},
              {(kSeaEast - kBeachEnd - 6.0f) * 0.5f, (kSeaLevel - 0.3f - kSeaFloor + 3.0f) * 0.5f, (kNorth - kSouth) * 0.5f});
}

// the land beyond the walls, so the world does not end at the fence
void Builder::hinterland() {
  GameObject& land = scene.create("Land", &root);
  auto* g = land.AddComponent<MeshRenderer>();
  auto groundMesh = render::plane(1600.0f, 1600.0f);
  for (auto& uv : groundMesh.uvs) uv *= 160.0f;
  g->mesh = std::make_shared<render::Mesh>(std::move(groundMesh), "Ground");
  g->sharedMaterials = {materials.at("Grass")};
  g->castShadows = false;
  land.transform.localPosition = {kX.back() + kRoad * 0.5f - 800.0f, -0.01f, 0};  // ends under the promenade
  ++out.renderers;
  col.plane("Ground", "Ground", "Ground plane", 0.0f);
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

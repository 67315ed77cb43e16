/*
 * Supplies what the city is built from: materials found by name, box and ramp meshes, and two
 * collectors that turn them into scene objects and collider records. A builder hands meshes to
 * Batcher under a material name, and nothing drawn this way reaches the scene until bake joins the
 * parts of one material and district into one object, taking its material from the map
 * cityMaterials returns. Colliders does not wait for bake: its calls append records to the layout
 * at once, and CityLayout's lookups search them. Picture and collider are given separately, so a
 * caller has to place both alike.
 */
#include "models/city/CityKit.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/graphics/Components.h"
#include "platform/render/TextureGen.h"
#include "platform/runtime/Scene.h"

namespace kb::city {
namespace {
using render::Material;
using render::Texture;

// Fills a picture by calling f(u, v, x, y) for each pixel: u and v for shapes that scale with the
// picture, x and y for noise tied to single pixels.
std::shared_ptr<Texture> paint(int w, int h, const auto& f) {
  auto t = std::make_shared<Texture>(w, h);
  t->edit([&](std::vector<uint8_t>& px) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        // The half pixel samples the middle of each pixel, so u and v never reach 0 or 1: at 64
        // wide, u runs from 0.0078 to 0.9922. The clamp has to come before the bytes are made,
        // since grain can push a colour out of range.
        const glm::vec4 c = glm::clamp(f((x + 0.5f) / w, (y + 0.5f) / h, x, y), 0.0f, 1.0f);
        uint8_t* p = &px[static_cast<size_t>((y * w + x) * 4)];
        // Adding 0.5 rounds to the nearest byte instead of cutting down: 0.5 becomes 128, and 1.0
        // stays 255.
        for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(c[i] * 255.0f + 0.5f);
      }
  });
  return t;
}

// A hash of the pixel and seed, not a random stream, so the same picture comes out each time. The
// arithmetic is unsigned because it is meant to wrap. The result lies between -0.5 and 0.5, so it
// leaves the average brightness about where it was.
float grain(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xFF) / 255.0f - 0.5f;
}

// Two lanes each way across u: white edge lines, a double yellow centre line, dashed lane lines.
// One repeat along v is 12 m of road.
std::shared_ptr<Texture> avenue() {
  return paint(256, 256, [](float u, float v, int x, int y) {
    glm::vec4 c(0.23f, 0.24f, 0.26f, 1);
    c += glm::vec4(glm::vec3(grain(x, y, 5) * 0.05f), 0);
    const bool edge = (u > 0.035f && u < 0.05f) || (u > 0.95f && u < 0.965f);
    const bool yellow = std::fabs(u - 0.488f) < 0.007f || std::fabs(u - 0.512f) < 0.007f;
    // Doubling v gives two dashes per repeat: with 12 m to a repeat, 3 m of paint and then 3 m of
    // gap.
    const bool dash = (std::fabs(u - 0.27f) < 0.006f || std::fabs(u - 0.73f) < 0.006f) && std::fmod(v * 2.0f, 1.0f) < 0.5f;
    if (edge || dash) c = {0.92f, 0.91f, 0.86f, 1};
    if (yellow) c = {0.93f, 0.74f, 0.18f, 1};
    return c;
  });
}

}  // namespace

// The keys are a contract with the builders: Batcher::bake leaves an object without a material
// when its name is not here, while the sea and the land fetch theirs with at(), which throws.
std::map<std::string, MaterialRef> cityMaterials() {
  std::map<std::string, MaterialRef> m;
  // The tint is white where the picture already holds the final colours, as here.
  auto road = render::litMaterial("Road", {1, 1, 1}, 0.25f, 0.25f);
  road->setMainTexture(avenue());
  m["Road"] = road;
  auto asphalt = render::litMaterial("Asphalt", {1, 1, 1}, 0.2f, 0.2f);
  asphalt->setMainTexture(render::texgen::noise(128, 21, {0.21f, 0.22f, 0.24f, 1}, {0.27f, 0.28f, 0.30f, 1}, 3));
  m["Asphalt"] = asphalt;
  m["RoadPaint"] = render::litMaterial("RoadPaint", {0.93f, 0.92f, 0.88f}, 0.3f, 0.2f);
  auto pave = render::litMaterial("Pavement", {1, 1, 1}, 0.1f, 0.1f);
  pave->setMainTexture(render::texgen::checker(64, 4, {0.74f, 0.72f, 0.68f, 1}, {0.68f, 0.66f, 0.62f, 1}));
  m["Pavement"] = pave;
  m["Kerb"] = render::litMaterial("Kerb", {0.55f, 0.55f, 0.55f}, 0.1f, 0.1f);

  // facades: one window per tile; the walls take the paint of their material
  auto facade = render::texgen::windows(64, 1, 1, {1, 1, 1, 1}, {0.30f, 0.36f, 0.44f, 1});
  // Wall0 to Wall5 carry their paint in the material itself and share one window picture. The
  // count must match the table in wallPaint, which would repeat its last colour for a higher
  // number.
  for (int i = 0; i < 6; ++i) {
    auto w = render::litMaterial("Wall" + std::to_string(i), glm::vec3(wallPaint(i)), 0.2f, 0.15f);
    w->setMainTexture(facade);
    m["Wall" + std::to_string(i)] = w;
  }
  // Plain Wall stays white because its paint comes with each part, as for the farmhouses; Leaves
  // and Container are white for the same reason.
  auto wall = render::litMaterial("Wall", {1, 1, 1}, 0.2f, 0.15f);
  wall->setMainTexture(facade);
  m["Wall"] = wall;
  auto shop = render::texgen::windows(64, 1, 1, {1, 1, 1, 1}, {0.20f, 0.28f, 0.34f, 1});
  auto shopMat = render::litMaterial("Shopfront", {0.95f, 0.95f, 0.93f}, 0.5f, 0.5f);
  shopMat->setMainTexture(shop);
  m["Shopfront"] = shopMat;
  m["Roof"] = render::litMaterial("Roof", {0.45f, 0.44f, 0.43f}, 0.1f, 0.1f);
  m["Tank"] = render::litMaterial("Tank", {0.80f, 0.82f, 0.84f}, 0.6f, 0.5f);
  m["Awning"] = render::litMaterial("Awning", {0.70f, 0.20f, 0.18f}, 0.3f, 0.2f);
  auto concrete = render::litMaterial("Concrete", {1, 1, 1}, 0.1f, 0.1f);
  concrete->setMainTexture(render::texgen::noise(64, 23, {0.60f, 0.59f, 0.56f, 1}, {0.70f, 0.69f, 0.66f, 1}, 3));
  m["Concrete"] = concrete;
  m["Bark"] = render::litMaterial("Bark", {0.42f, 0.30f, 0.20f}, 0.1f, 0.05f);
  m["Leaves"] = render::litMaterial("Leaves", {1, 1, 1}, 0.15f, 0.1f);
  m["Palm"] = render::litMaterial("Palm", {0.36f, 0.58f, 0.20f}, 0.2f, 0.1f);
  m["Metal"] = render::litMaterial("Metal", {0.22f, 0.23f, 0.25f}, 0.5f, 0.4f);
  auto bulb = std::make_shared<Material>("LampBulb", render::ShaderKind::Unlit);
  bulb->setMainColor({1.0f, 0.92f, 0.70f, 1});
  m["LampBulb"] = bulb;
  auto grass = render::litMaterial("Grass", {1, 1, 1}, 0.05f, 0.05f);
  grass->setMainTexture(render::texgen::noise(128, 11, {0.33f, 0.50f, 0.24f, 1}, {0.45f, 0.60f, 0.30f, 1}));
  m["Grass"] = grass;
  auto sand = render::litMaterial("Sand", {1, 1, 1}, 0.05f, 0.05f);
  sand->setMainTexture(render::texgen::noise(128, 13, {0.86f, 0.78f, 0.60f, 1}, {0.93f, 0.86f, 0.70f, 1}));
  m["Sand"] = sand;
  m["SeaFloor"] = render::litMaterial("SeaFloor", {0.52f, 0.50f, 0.40f}, 0.05f, 0.05f);
  auto water = std::make_shared<Material>("Water", render::ShaderKind::Transparent);
  water->setMainColor({0.12f, 0.38f, 0.52f, 0.78f});
  water->setFloat("_Smoothness", 0.95f);
  water->setColor("_SpecColor", {1, 1, 1, 1});
  m["Water"] = water;
  auto ramp = render::litMaterial("Ramp", {1, 1, 1}, 0.3f, 0.2f);
  // Four yellow and four dark stripes to one repeat of u; ramp() sets how many repeats a width
  // gets.
  ramp->setMainTexture(paint(64, 64, [](float u, float, int, int) {
    return std::fmod(u * 4.0f, 1.0f) < 0.5f ? glm::vec4(0.95f, 0.72f, 0.12f, 1) : glm::vec4(0.12f, 0.12f, 0.13f, 1);
  }));
  m["Ramp"] = ramp;
  m["Barrier"] = render::litMaterial("Barrier", {0.86f, 0.86f, 0.84f}, 0.15f, 0.1f);
  m["BarrierRed"] = render::litMaterial("BarrierRed", {0.78f, 0.16f, 0.12f}, 0.15f, 0.1f);
  m["Rail"] = render::litMaterial("Rail", {0.70f, 0.72f, 0.74f}, 0.6f, 0.5f);
  // the country beyond the fences
  const glm::vec4 crops[][2] = {{{0.80f, 0.68f, 0.36f, 1}, {0.88f, 0.76f, 0.42f, 1}},   // wheat
                                {{0.46f, 0.34f, 0.24f, 1}, {0.54f, 0.41f, 0.29f, 1}},   // ploughed
                                {{0.50f, 0.62f, 0.28f, 1}, {0.58f, 0.70f, 0.33f, 1}}};  // young crops
  // Each field has its own noise seed, 31 to 33, so the grain differs as well as the colour. The
  // names made here are also spelled out in the list of shadowless materials in bake.
  for (int i = 0; i < 3; ++i) {
    auto f = render::litMaterial("Field" + std::to_string(i), {1, 1, 1}, 0.05f, 0.05f);
    f->setMainTexture(render::texgen::noise(64, 31 + static_cast<uint32_t>(i), crops[i][0], crops[i][1]));
    m["Field" + std::to_string(i)] = f;
  }
  // the harbour
  auto shed = render::litMaterial("Warehouse", {1, 1, 1}, 0.3f, 0.2f);
  shed->setMainTexture(paint(64, 64, [](float u, float, int, int) {
    // With 64 pixels and eight ribs, one pixel column in eight falls under 0.15 and is darkened.
    const float rib = std::fmod(u * 8.0f, 1.0f) < 0.15f ? 0.85f : 1.0f;  // corrugated sheet
    return glm::vec4(glm::vec3(0.62f, 0.66f, 0.70f) * rib, 1);
  }));
  m["Warehouse"] = shed;
  m["Container"] = render::litMaterial("Container", {1, 1, 1}, 0.3f, 0.2f);
  m["Crane"] = render::litMaterial("Crane", {0.95f, 0.70f, 0.10f}, 0.4f, 0.3f);
  m["Hill"] = render::litMaterial("Hill", {0.42f, 0.52f, 0.30f}, 0.05f, 0.05f);
  m["HillDark"] = render::litMaterial("HillDark", {0.48f, 0.46f, 0.32f}, 0.05f, 0.05f);
  m["StationRed"] = render::litMaterial("StationRed", {0.78f, 0.12f, 0.12f}, 0.4f, 0.3f);
  m["StationWhite"] = render::litMaterial("StationWhite", {0.94f, 0.94f, 0.92f}, 0.4f, 0.3f);
  m["Wash"] = render::litMaterial("Wash", {0.15f, 0.45f, 0.80f}, 0.4f, 0.3f);
  m["Cone"] = render::litMaterial("Cone", {0.95f, 0.42f, 0.08f}, 0.3f, 0.2f);
  m["Bench"] = render::litMaterial("Bench", {0.45f, 0.30f, 0.18f}, 0.2f, 0.1f);
  return m;
}

glm::vec4 wallPaint(int i) {
  static const glm::vec4 paints[] = {{0.93f, 0.78f, 0.62f, 1}, {0.80f, 0.52f, 0.44f, 1}, {0.96f, 0.90f, 0.76f, 1},
                                     {0.55f, 0.70f, 0.72f, 1}, {0.86f, 0.70f, 0.55f, 1}, {0.74f, 0.74f, 0.78f, 1}};
  // A number outside the table takes the nearest end, so -1 gives the first paint and 9 the last.
  return paints[std::clamp(i, 0, 5)];
}

glm::vec4 leavesPaint(bool dark) { return dark ? glm::vec4(0.22f, 0.45f, 0.22f, 1) : glm::vec4(0.30f, 0.55f, 0.25f, 1); }

glm::vec4 containerPaint(int i) {
  static const glm::vec4 paints[] = {{0.66f, 0.18f, 0.14f, 1}, {0.16f, 0.32f, 0.60f, 1}, {0.20f, 0.48f, 0.30f, 1}, {0.88f, 0.50f, 0.14f, 1}};
  return paints[std::clamp(i, 0, 3)];
}

// Repeats the picture a whole number of times on each wall, so no window is cut at a corner; the
// tile size is only approximate. A 9 x 6 x 7 house with 3 x 3 tiles gets 3 windows across its 9 m
// walls, 2 across its 7 m walls (2.33 rounded) and 2 up. Neither side of the tile may be zero.
render::MeshData facadeBox(const glm::vec3& size, const glm::vec2& tile) {
  render::MeshData d = render::box(size);
  for (size_t i = 0; i < d.positions.size(); ++i) {
    const glm::vec3 n = d.normals[i];
    glm::vec2& uv = d.uvs[i];
    if (std::fabs(n.y) > 0.5f) {
      uv = {0.02f, 0.02f};  // roof and floor: the plain wall colour at the picture's corner
    } else {
      // A wall facing along X is as wide as the box is deep, hence size.z.
      const float across = std::fabs(n.x) > 0.5f ? size.z : size.x;
      uv = {uv.x * std::max(1.0f, std::round(across / tile.x)), uv.y * std::max(1.0f, std::round(size.y / tile.y))};
    }
  }
  return d;
}

// The ramp's origin is the middle of its base, with the low edge at -Z and the high edge at +Z. A
// yaw of 90 turns the high edge to +X, as the beach jump needs to point out to sea.
std::vector<glm::vec3> rampHull(float w, float h, float l) {
  const float x = w * 0.5f, z = l * 0.5f;
  return {{-x, 0, -z}, {x, 0, -z}, {-x, 0, z}, {x, 0, z}, {-x, h, z}, {x, h, z}};
}

render::MeshData ramp(float w, float h, float l) {
  render::MeshData d = render::wedge({w, h, l});
  // Lifts the wedge by half its height so that its base lies at y = 0 like rampHull's; without
  // this, picture and collider would part by h / 2 when placed at the same origin.
  for (auto& p : d.positions) p.y += h * 0.5f;
  // One repeat for about every 2 m of width keeps the stripes of similar size: a 6 m ramp gets 3.
  for (size_t i = 0; i < d.uvs.size(); ++i) d.uvs[i] *= glm::vec2(std::max(1.0f, std::round(w / 2.0f)), 1.0f);
  return d;
}

// [SECTION] batcher

int Batcher::district(const glm::mat4& where) const {
  // Only the part's origin decides its district, however far the mesh reaches beyond it.
  const glm::vec3 p(where[3]);
  // floor, not a plain cast, which would put both sides of zero into cell 0 and make it twice as
  // wide.
  const int ix = static_cast<int>(std::floor(p.x / size_)), iz = static_cast<int>(std::floor(p.z / size_));
  // Packs the cell into one number: ix = -2, iz = 3 gives 62067. Keys stay distinct while iz + 64
  // lies between 0 and 999.
  return (ix + 64) * 1000 + (iz + 64);
}

void Batcher::add(const std::string& material, render::MeshData mesh, const glm::mat4& where, std::optional<glm::vec4> paint) {
  // parts_ keeps the address of the pooled mesh, so pool_ must be a container that doesn't move
  // its elements as it grows.
  addShared(material, pool_.emplace_back(std::move(mesh)), where, paint);
}

// The mesh is not copied here: the caller must keep it alive and in place until bake. This suits
// shapes used many times, such as the containers' unit box.
void Batcher::addShared(const std::string& material, const render::MeshData& mesh, const glm::mat4& where, std::optional<glm::vec4> paint) {
  parts_[{material, district(where)}].push_back({&mesh, where, 0, paint});
}

int Batcher::bake(Scene& scene, GameObject& parent, const std::map<std::string, MaterialRef>& materials) {
  int made = 0;
  for (const auto& [key, parts] : parts_) {
    auto it = materials.find(key.first);
    GameObject& o = scene.create(key.first + " " + std::to_string(key.second), &parent);
    auto* r = o.AddComponent<MeshRenderer>();
    r->mesh = std::make_shared<render::Mesh>(render::combine(parts), o.name);
    if (it != materials.end()) r->sharedMaterials = {it->second};
    // flat things on the ground throw no shadow worth drawing
    static const char* flat[] = {"Road", "Asphalt", "RoadPaint", "Pavement", "Grass", "Sand", "SeaFloor", "Water", "Field0", "Field1", "Field2"};
    r->castShadows = std::none_of(std::begin(flat), std::end(flat), [&](const char* f) { return key.first == f; });
    ++made;
  }
  // Emptied only now, since combine reads the meshes through the pointers in parts_. A second bake
  // with nothing added makes no objects and returns 0.
  parts_.clear();
  pool_.clear();
  return made;
}

// [SECTION] colliders

GameObject& Colliders::group(const std::string& name, const std::string& tag) {
  // The tag counts only when the group is first made; later calls under that name get the same
  // object with its first tag. Each collider still carries the tag of its own call.
  auto it = groups_.find(name);
  if (it != groups_.end()) return *it->second;
  GameObject& g = scene_.create(name, &root_);
  g.tag = tag;
  groups_[name] = &g;
  return g;
}

// Takes half sizes, not full ones, and yaw in degrees about the vertical, where 90 turns +Z to +X.
// Roads use a half height of 0.26 with the centre 0.26 below the surface, which puts the top level
// with it.
void Colliders::box(const std::string& grp, const std::string& tag, const std::string& name, const Vec3& centre, const Vec3& half,
                    float yaw) {
  ColliderDesc c;
  c.name = name;
  c.owner = &group(grp, tag);
  c.tag = tag;
  c.shape = physics::Shape::box(half);
  c.position = centre;
  c.rotation = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0));
  out_.colliders.push_back(std::move(c));
}

// Points are relative to the origin and turn about it. The shape is their convex hull, so a hollow
// between them would be filled in.
void Colliders::hull(const std::string& grp, const std::string& tag, const std::string& name, std::vector<glm::vec3> points,
                     const Vec3& origin, float yaw) {
  ColliderDesc c;
  c.name = name;
  c.owner = &group(grp, tag);
  c.tag = tag;
  c.shape = physics::Shape::convexHull(std::move(points));
  c.position = origin;
  c.rotation = glm::angleAxis(glm::radians(yaw), Vec3(0, 1, 0));
  out_.colliders.push_back(std::move(c));
}

void Colliders::plane(const std::string& grp, const std::string& tag, const std::string& name, float height) {
  ColliderDesc c;
  c.name = name;
  c.owner = &group(grp, tag);
  c.tag = tag;
  c.shape = physics::Shape::plane({0, 1, 0}, height);
  out_.colliders.push_back(std::move(c));
}

// The owner comes from the caller instead of a group, and its tag is copied now, so it must be set
// before this call, as water() does for the sea.
void Colliders::trigger(GameObject& owner, const std::string& name, const Vec3& centre, const Vec3& half) {
  ColliderDesc c;
  c.name = name;
  c.owner = &owner;
  c.tag = owner.tag;
  c.shape = physics::Shape::box(half);
  c.position = centre;
  c.trigger = true;
  out_.colliders.push_back(std::move(c));
}

// [SECTION] layout lookups

const ColliderDesc* CityLayout::collider(const std::string& name) const {
  // The first match wins if a name occurs twice. The pointer leads into the layout's own list, so
  // it must not outlive the layout.
  for (const auto& c : colliders)
    if (c.name == name) return &c;
  return nullptr;
}

std::vector<const ColliderDesc*> CityLayout::withTag(const std::string& tag) const {
  std::vector<const ColliderDesc*> out;
  for (const auto& c : colliders)
    if (c.tag == tag) out.push_back(&c);
  // Matches keep the order in which they were added; an unknown tag gives an empty list.
  return out;
}

}  // namespace kb::city

#pragma once
// The city builder's tools: its materials and pictures, a batcher that merges static geometry per
// material and district, and the collider list with its group objects.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/Dice.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilders.h"
#include "models/city/CityLayout.h"

namespace kb {
class Scene;
}

namespace kb::city {

using MaterialRef = std::shared_ptr<render::Material>;

// Every material of the city by name ("Asphalt", "Road", "Pavement", "Wall0".."Wall5", ...).
// "Wall", "Leaves" and "Container" are white: their parts carry their paint as vertex colours.
std::map<std::string, MaterialRef> cityMaterials();
glm::vec4 wallPaint(int i);       // the paint of "Wall<i>", i in 0..5
glm::vec4 leavesPaint(bool dark);  // of "Leaves" and "LeavesDark"
glm::vec4 containerPaint(int i);  // i in 0..3

// A box whose side faces repeat uvs every `tile` metres (facades: one window per tile), top and
// bottom faces mapped to a plain corner of the picture.
render::MeshData facadeBox(const glm::vec3& size, const glm::vec2& tile);
// A ramp (wedge) with its base centred on the origin: full height h at +Z, edge on the ground at -Z.
render::MeshData ramp(float width, float height, float length);
std::vector<glm::vec3> rampHull(float width, float height, float length);  // the same as collider points

// Static geometry merged per material and district (a square of the city): one renderer each.
class Batcher {
 public:
  explicit Batcher(float districtSize) : size_(districtSize) {}
  // `paint`: the part's vertex colour (one material for many colours, one renderer for them all)
  void add(const std::string& material, render::MeshData mesh, const glm::mat4& where, std::optional<glm::vec4> paint = {});
  void addShared(const std::string& material, const render::MeshData& mesh, const glm::mat4& where, std::optional<glm::vec4> paint = {});
  // Makes the renderers under parent; returns how many.
  int bake(Scene& scene, GameObject& parent, const std::map<std::string, MaterialRef>& materials);

 private:
  int district(const glm::mat4& where) const;
  float size_;
  std::deque<render::MeshData> pool_;
  std::map<std::pair<std::string, int>, std::vector<render::MeshPart>> parts_;
};

// Colliders and their group objects.
class Colliders {
 public:
  Colliders(Scene& scene, GameObject& root, CityLayout& out) : scene_(scene), root_(root), out_(out) {}
  GameObject& group(const std::string& name, const std::string& tag);  // made on first use
  void box(const std::string& group, const std::string& tag, const std::string& name, const Vec3& centre, const Vec3& halfExtents,
           float yawDegrees = 0.0f);
  void hull(const std::string& group, const std::string& tag, const std::string& name, std::vector<glm::vec3> points, const Vec3& origin,
            float yawDegrees);
  void plane(const std::string& group, const std::string& tag, const std::string& name, float height);
  void trigger(GameObject& owner, const std::string& name, const Vec3& centre, const Vec3& halfExtents);

 private:
  Scene& scene_;
  GameObject& root_;
  CityLayout& out_;
  std::map<std::string, GameObject*> groups_;
};

// A small repeatable sequence, so the city is the same in every run.
using render::Dice;

}  // namespace kb::city

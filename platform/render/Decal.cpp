#include "platform/render/Decal.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kb::render {
namespace {

// A corner of a polygon being cut: where it lies in the box, and its world position and normal,
// which are carried along (the box is an affine image of the world, so cutting both alike is exact).
struct Corner {
  glm::vec3 box;
  glm::vec3 world;
  glm::vec3 normal;
};

Corner lerp(const Corner& a, const Corner& b, float t) {
  return {a.box + (b.box - a.box) * t, a.world + (b.world - a.world) * t, a.normal + (b.normal - a.normal) * t};
}

// Keeps the part of poly on the inner side of one face of the unit box: axis, and side +1 / -1.
void clipPlane(const std::vector<Corner>& in, std::vector<Corner>& out, int axis, float side) {
  out.clear();
  if (in.empty()) return;
  auto dist = [&](const Corner& c) { return 0.5f - side * c.box[axis]; };  // >= 0 inside
  for (size_t i = 0; i < in.size(); ++i) {
    const Corner& a = in[i];
    const Corner& b = in[(i + 1) % in.size()];
    const float da = dist(a), db = dist(b);
    if (da >= 0.0f) out.push_back(a);
    if ((da >= 0.0f) != (db >= 0.0f)) out.push_back(lerp(a, b, da / (da - db)));
  }
}

bool mirrored(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }

// The index range of the submeshes a surface asks for.
std::pair<uint32_t, uint32_t> indexRange(const MeshData& d, int submesh) {
  if (submesh < 0 || d.submeshes.empty()) return {0, static_cast<uint32_t>(d.indices.size())};
  if (static_cast<size_t>(submesh) >= d.submeshes.size()) return {0, 0};
  const SubMesh& s = d.submeshes[static_cast<size_t>(submesh)];
  const uint32_t end = std::min<uint32_t>(s.indexStart + s.indexCount, static_cast<uint32_t>(d.indices.size()));
  return {std::min(s.indexStart, end), end};
}

}  // namespace

MeshData buildDecal(const std::vector<DecalSurface>& surfaces, const glm::mat4& box, const glm::mat4& outFrame,
                    const DecalOptions& options) {
  MeshData out;
  if (std::abs(glm::determinant(glm::mat3(box))) < 1e-12f) return out;  // a flat box covers nothing
  const glm::mat4 worldToBox = glm::inverse(box);
  const glm::mat4 worldToOut = glm::inverse(outFrame);
  const glm::mat3 normalToOut = glm::transpose(glm::mat3(outFrame));
  const glm::vec3 towardsProjector = -glm::normalize(glm::vec3(box[2]));
  const float minFacing = std::cos(glm::radians(std::clamp(options.maxAngleDegrees, 0.0f, 180.0f)));
  const Bounds unit{glm::vec3(-0.5f), glm::vec3(0.5f)};

  std::vector<Corner> poly, cut;
  std::vector<glm::vec3> boxPos, worldPos;
  for (const DecalSurface& s : surfaces) {
    if (!s.mesh || s.mesh->positions.empty()) continue;
    const MeshData& d = *s.mesh;
    const glm::mat4 meshToBox = worldToBox * s.world;
    const Bounds b = d.bounds().transformed(meshToBox);
    if (b.max.x < unit.min.x || b.min.x > unit.max.x || b.max.y < unit.min.y || b.min.y > unit.max.y ||
        b.max.z < unit.min.z || b.min.z > unit.max.z)
      continue;
    const glm::mat3 normalToWorld = glm::transpose(glm::inverse(glm::mat3(s.world)));
    const bool flip = mirrored(s.world);
    boxPos.resize(d.positions.size());
    worldPos.resize(d.positions.size());
    for (size_t i = 0; i < d.positions.size(); ++i) {
      worldPos[i] = glm::vec3(s.world * glm::vec4(d.positions[i], 1.0f));
      boxPos[i] = glm::vec3(worldToBox * glm::vec4(worldPos[i], 1.0f));
    }
    const bool hasNormals = d.normals.size() == d.positions.size();
    const auto [from, to] = indexRange(d, s.submesh);
    for (uint32_t t = from; t + 3 <= to; t += 3) {
      const std::array<uint32_t, 3> id{d.indices[t], d.indices[t + 1], d.indices[t + 2]};
      if (id[0] >= d.positions.size() || id[1] >= d.positions.size() || id[2] >= d.positions.size()) continue;
      // whole triangle beyond one face of the box
      bool outside = false;
      for (int axis = 0; axis < 3 && !outside; ++axis) {
        const float a = boxPos[id[0]][axis], bb = boxPos[id[1]][axis], c = boxPos[id[2]][axis];
        outside = (a > 0.5f && bb > 0.5f && c > 0.5f) || (a < -0.5f && bb < -0.5f && c < -0.5f);
      }
      if (outside) continue;
      glm::vec3 face = glm::cross(worldPos[id[1]] - worldPos[id[0]], worldPos[id[2]] - worldPos[id[0]]);
      const float area = glm::length(face);
      if (area < 1e-12f) continue;
      face /= area;
      if (flip) face = -face;
      // a mesh wound the other way round (inward faces drawn double-sided) is read by its normals
      if (hasNormals && glm::dot(face, normalToWorld * (d.normals[id[0]] + d.normals[id[1]] + d.normals[id[2]])) < 0.0f) face = -face;
      if (glm::dot(face, towardsProjector) < minFacing) continue;  // turned away: the far side of a panel
      poly.clear();
      for (uint32_t k : id) {
        glm::vec3 n = hasNormals ? normalToWorld * d.normals[k] : face;
        const float len = glm::length(n);
        n = len > 1e-12f ? n / len : face;
        poly.push_back({boxPos[k], worldPos[k], n});
      }
      for (int axis = 0; axis < 3 && !poly.empty(); ++axis) {
        clipPlane(poly, cut, axis, 1.0f);
        clipPlane(cut, poly, axis, -1.0f);
      }
      // corners the cut left on top of each other would make slivers of no area
      cut.clear();
      for (const Corner& c : poly)
        if (cut.empty() || glm::distance(cut.back().box, c.box) > 1e-5f) cut.push_back(c);
      while (cut.size() > 1 && glm::distance(cut.front().box, cut.back().box) <= 1e-5f) cut.pop_back();
      poly.swap(cut);
      if (poly.size() < 3) continue;
      const auto base = static_cast<uint32_t>(out.positions.size());
      for (const Corner& c : poly) {
        glm::vec3 n = glm::length(c.normal) > 1e-12f ? glm::normalize(c.normal) : face;
        out.positions.push_back(glm::vec3(worldToOut * glm::vec4(c.world + n * options.lift, 1.0f)));
        glm::vec3 on = normalToOut * n;
        const float ol = glm::length(on);
        out.normals.push_back(ol > 1e-12f ? on / ol : on);
        out.uvs.push_back({std::clamp(c.box.x + 0.5f, 0.0f, 1.0f), std::clamp(c.box.y + 0.5f, 0.0f, 1.0f)});
      }
      // the cut polygon is convex: a fan, wound so that its front is the surface's outside (also
      // for meshes wound inwards) as seen in the output frame
      const bool inward = glm::dot(glm::cross(poly[1].world - poly[0].world, poly[2].world - poly[0].world), face) < 0.0f;
      const bool outFlip = mirrored(worldToOut) != inward;
      for (uint32_t k = 1; k + 1 < poly.size(); ++k) {
        out.indices.push_back(base);
        out.indices.push_back(base + (outFlip ? k + 1 : k));
        out.indices.push_back(base + (outFlip ? k : k + 1));
      }
    }
  }
  return out;
}

std::optional<SurfaceHit> raySurfaces(const std::vector<DecalSurface>& surfaces, const glm::vec3& origin,
                                      const glm::vec3& direction, float maxDistance) {
  const float len = glm::length(direction);
  if (len < 1e-12f || maxDistance <= 0.0f) return std::nullopt;
  const glm::vec3 dir = direction / len;
  std::optional<SurfaceHit> best;
  float bestT = maxDistance;
  for (size_t si = 0; si < surfaces.size(); ++si) {
    const DecalSurface& s = surfaces[si];
    if (!s.mesh || s.mesh->positions.empty()) continue;
    const MeshData& d = *s.mesh;
    // slab test against the mesh's world box first
    const Bounds wb = d.bounds().transformed(s.world);
    float t0 = 0.0f, t1 = bestT;
    bool miss = false;
    for (int a = 0; a < 3 && !miss; ++a) {
      if (std::abs(dir[a]) < 1e-12f) {
        miss = origin[a] < wb.min[a] || origin[a] > wb.max[a];
        continue;
      }
      float ta = (wb.min[a] - origin[a]) / dir[a], tb = (wb.max[a] - origin[a]) / dir[a];
      if (ta > tb) std::swap(ta, tb);
      t0 = std::max(t0, ta);
      t1 = std::min(t1, tb);
      miss = t0 > t1;
    }
    if (miss) continue;
    const glm::mat3 normalToWorld = glm::transpose(glm::inverse(glm::mat3(s.world)));
    const bool flip = mirrored(s.world);
    const bool hasNormals = d.normals.size() == d.positions.size();
    const auto [from, to] = indexRange(d, s.submesh);
    for (uint32_t t = from; t + 3 <= to; t += 3) {
      const uint32_t i0 = d.indices[t], i1 = d.indices[t + 1], i2 = d.indices[t + 2];
      if (i0 >= d.positions.size() || i1 >= d.positions.size() || i2 >= d.positions.size()) continue;
      const glm::vec3 p0 = glm::vec3(s.world * glm::vec4(d.positions[i0], 1.0f));
      const glm::vec3 e1 = glm::vec3(s.world * glm::vec4(d.positions[i1], 1.0f)) - p0;
      const glm::vec3 e2 = glm::vec3(s.world * glm::vec4(d.positions[i2], 1.0f)) - p0;
      // Möller–Trumbore
      const glm::vec3 pv = glm::cross(dir, e2);
      const float det = glm::dot(e1, pv);
      if (std::abs(det) < 1e-12f) continue;
      const float inv = 1.0f / det;
      const glm::vec3 tv = origin - p0;
      const float u = glm::dot(tv, pv) * inv;
      if (u < 0.0f || u > 1.0f) continue;
      const glm::vec3 qv = glm::cross(tv, e1);
      const float v = glm::dot(dir, qv) * inv;
      if (v < 0.0f || u + v > 1.0f) continue;
      const float dist = glm::dot(e2, qv) * inv;
      if (dist < 0.0f || dist > bestT) continue;
      // only the outsides count: a ray through a window passes the inside of the far panel
      glm::vec3 n = glm::normalize(glm::cross(e1, e2));
      if (flip) n = -n;
      if (hasNormals && glm::dot(n, normalToWorld * (d.normals[i0] + d.normals[i1] + d.normals[i2])) < 0.0f) n = -n;
      if (glm::dot(n, dir) >= 0.0f) continue;
      bestT = dist;
      best = SurfaceHit{dist, origin + dir * dist, n, si};
    }
  }
  return best;
}

}  // namespace kb::render

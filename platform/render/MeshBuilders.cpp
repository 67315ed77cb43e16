/*
 * Builds shapes face by face: a builder collects the corners of a flat face and a rough outward
 * direction, and addPolygon works out normal, winding, uvs and triangles. That is why the corner
 * lists may be in any order. plane writes its grid directly instead, and box is a rounded box
 * without a bevel. A cylinder is built along Y and then turned if another axis is asked for.
 * combine joins finished pieces into one mesh, grouped by submesh number.
 */
#include "platform/render/MeshBuilders.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace kb::render {
namespace {

// Each face is projected on the two axes it faces least, scaled so it spans 0..1 of the shape.
glm::vec2 boxUv(const glm::vec3& p, const glm::vec3& n, const glm::vec3& size) {
  const glm::vec3 a = glm::abs(n);
  const glm::vec3 s = glm::max(size, glm::vec3(1e-6f));
  const glm::vec3 q = p / s + 0.5f;
  // The largest normal component picks the plane, with ties going to x, then y. One coordinate is
  // flipped on the sides that would otherwise show the picture mirrored from outside.
  if (a.x >= a.y && a.x >= a.z) return {n.x > 0 ? 1.0f - q.z : q.z, q.y};
  if (a.y >= a.z) return {q.x, n.y > 0 ? 1.0f - q.z : q.z};
  return {n.z > 0 ? q.x : 1.0f - q.x, q.y};
}

// Adds one flat convex polygon. The corners may come in any order; they are sorted around the
// face so the winding is counter-clockwise seen from the side outward points to.
void addPolygon(MeshData& m, std::vector<glm::vec3> pts, const glm::vec3& outward, const glm::vec3& uvSize) {
  if (pts.size() < 3) return;
  glm::vec3 c(0.0f);
  for (const auto& p : pts) c += p;
  c /= static_cast<float>(pts.size());
  glm::vec3 n(0.0f);  // Newell's normal is robust for any corner order once sorted; start from a fan estimate
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    const glm::vec3 t = glm::cross(pts[i] - pts[0], pts[i + 1] - pts[0]);
    // Unsorted corners can give fan triangles of either winding; turning each towards outward
    // keeps them from cancelling. Only the side outward lies on matters, not its length.
    n += glm::dot(t, outward) < 0 ? -t : t;
  }
  if (glm::length(n) < 1e-12f) return;  // degenerate face
  n = glm::normalize(n);
  const glm::vec3 u = glm::normalize(pts[0] - c);
  // u, v and n form a right-handed frame, so the angle grows counter-clockwise seen from outside.
  const glm::vec3 v = glm::cross(n, u);
  std::sort(pts.begin(), pts.end(), [&](const glm::vec3& a, const glm::vec3& b) {
    return std::atan2(glm::dot(a - c, v), glm::dot(a - c, u)) < std::atan2(glm::dot(b - c, v), glm::dot(b - c, u));
  });
  const auto base = static_cast<uint32_t>(m.positions.size());
  for (const auto& p : pts) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(boxUv(p, n, uvSize));
  }
  // A fan from the first corner, which is why the polygon must be convex: four corners give (0, 1,
  // 2) and (0, 2, 3).
  for (uint32_t i = 1; i + 1 < pts.size(); ++i) {
    m.indices.insert(m.indices.end(), {base, base + i, base + i + 1});
  }
}

// Turns a shape built along +Y: X sends +Y to +X, Z sends +Y to +Z.
glm::mat4 axisRotation(Axis axis) {
  if (axis == Axis::X) return glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 0, 1));
  if (axis == Axis::Z) return glm::rotate(glm::mat4(1.0f), glm::half_pi<float>(), glm::vec3(1, 0, 0));
  return glm::mat4(1.0f);
}

}  // namespace

MeshData box(const glm::vec3& size) { return roundedBox(size, 0.0f); }

MeshData roundedBox(const glm::vec3& size, float bevel) {
  const glm::vec3 h = glm::abs(size) * 0.5f;
  // A larger bevel would make in negative and push the points past the centre.
  bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}));
  const glm::vec3 in = h - bevel;
  MeshData m;
  // Every corner of the box is cut into three points, each pushed out along one axis. A face
  // (main, edge chamfer or corner triangle) with direction d takes the points pushed along an
  // axis d uses, from the corners on d's side. With no bevel only the six main faces remain.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy)
      for (int dz = -1; dz <= 1; ++dz) {
        const glm::ivec3 d(dx, dy, dz);
        const int used = (dx != 0) + (dy != 0) + (dz != 0);
        // d has one nonzero part for a main face, two for a chamfer, three for a corner triangle:
        // 6 + 12 + 8 = 26 faces with a bevel.
        if (used == 0 || (bevel <= 0.0f && used > 1)) continue;
        std::vector<glm::vec3> pts;
        for (int corner = 0; corner < 8; ++corner) {
          const glm::ivec3 s((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
          // A face keeps the corners that match d where d is nonzero: four for (1, 0, 0), two for
          // (1, 1, 0), one for (1, 1, 1).
          if ((dx && s.x != dx) || (dy && s.y != dy) || (dz && s.z != dz)) continue;
          for (int k = 0; k < 3; ++k) {
            if (d[k] == 0) continue;
            glm::vec3 p = in * glm::vec3(s);
            // With size 2 and bevel 0.25, h is 1 and in is 0.75, so corner (1, 1, 1) pushed along
            // x is (1, 0.75, 0.75).
            p[k] = h[k] * static_cast<float>(s[k]);
            // At the largest bevel in is zero on an axis, and corners of both signs meet in one
            // point.
            if (std::find(pts.begin(), pts.end(), p) == pts.end()) pts.push_back(p);
          }
        }
        addPolygon(m, pts, glm::vec3(d), h * 2.0f);
      }
  return m;
}

MeshData cylinder(float radius, float height, int segments, Axis axis, bool caps) {
  segments = std::max(segments, 3);
  const float hh = height * 0.5f;
  const glm::vec3 size(radius * 2, height, radius * 2);
  MeshData m;
  auto ring = [&](int i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
    return glm::vec2(std::cos(a), std::sin(a)) * radius;
  };
  for (int i = 0; i < segments; ++i) {
    const glm::vec2 a = ring(i), b = ring(i + 1);
    const glm::vec2 mid = (a + b) * 0.5f;
    addPolygon(m, {{a.x, -hh, a.y}, {b.x, -hh, b.y}, {b.x, hh, b.y}, {a.x, hh, a.y}}, {mid.x, 0, mid.y}, size);
  }
  if (caps) {
    std::vector<glm::vec3> top, bottom;
    for (int i = 0; i < segments; ++i) {
      const glm::vec2 a = ring(i);
      top.push_back({a.x, hh, a.y});
      bottom.push_back({a.x, -hh, a.y});
    }
    addPolygon(m, top, {0, 1, 0}, size);
    addPolygon(m, bottom, {0, -1, 0}, size);
  }
  if (axis != Axis::Y) {
    MeshData turned;
    turned.append(m, axisRotation(axis), false);
    return turned;
  }
  return m;
}

MeshData plane(float width, float depth, int cellsX, int cellsZ, float uvTiling) {
  cellsX = std::max(cellsX, 1);
  cellsZ = std::max(cellsZ, 1);
  MeshData m;
  const auto stride = static_cast<uint32_t>(cellsX + 1);
  for (int z = 0; z <= cellsZ; ++z)
    for (int x = 0; x <= cellsX; ++x) {
      const float fx = static_cast<float>(x) / static_cast<float>(cellsX);
      const float fz = static_cast<float>(z) / static_cast<float>(cellsZ);
      m.positions.push_back({(fx - 0.5f) * width, 0.0f, (fz - 0.5f) * depth});
      m.normals.push_back({0, 1, 0});
      m.uvs.push_back(glm::vec2(fx, fz) * uvTiling);
    }
  // A flat grid shares its vertices: every face has the same normal anyway.
  for (int z = 0; z < cellsZ; ++z)
    for (int x = 0; x < cellsX; ++x) {
      const uint32_t i = static_cast<uint32_t>(z) * stride + static_cast<uint32_t>(x);
      // Both triangles face +Y. With cellsX = 2, stride is 3 and the cell at x = 1, z = 0 gives
      // (1, 4, 5) and (1, 5, 2).
      m.indices.insert(m.indices.end(), {i, i + stride, i + stride + 1, i, i + stride + 1, i + 1});
    }
  return m;
}

MeshData sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  auto point = [&](int r, int s) {
    const float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    const float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    return glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) * radius;
  };
  MeshData m;
  const glm::vec3 size(radius * 2);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      std::vector<glm::vec3> pts{point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
      // Both upper corners fall on the pole here, as both lower ones do in the last ring. Having
      // at least two rings means no face touches both poles.
      if (r == 0) pts.erase(pts.begin() + 3);          // the pole: a triangle
      else if (r == rings - 1) pts.erase(pts.begin() + 1);
      glm::vec3 c(0.0f);
      for (const auto& p : pts) c += p;
      addPolygon(m, pts, c, size);
    }
  return m;
}

MeshData wedge(const glm::vec3& size) {
  const glm::vec3 h = glm::abs(size) * 0.5f;
  const glm::vec3 b0(-h.x, -h.y, -h.z), b1(h.x, -h.y, -h.z), b2(h.x, -h.y, h.z), b3(-h.x, -h.y, h.z);
  const glm::vec3 t2(h.x, h.y, h.z), t3(-h.x, h.y, h.z);
  const glm::vec3 full = h * 2.0f;
  MeshData m;
  addPolygon(m, {b0, b1, b2, b3}, {0, -1, 0}, full);
  addPolygon(m, {b2, b3, t3, t2}, {0, 0, 1}, full);
  // Perpendicular to the rise (0, size.y, size.z): size (1, 2, 4) rises along (0, 2, 4) and gives
  // (0, 4, -2).
  addPolygon(m, {b0, b1, t2, t3}, glm::vec3(0, size.z, -size.y), full);  // the slope
  addPolygon(m, {b1, b2, t2}, {1, 0, 0}, full);
  addPolygon(m, {b0, b3, t3}, {-1, 0, 0}, full);
  return m;
}

MeshData combine(const std::vector<MeshPart>& parts) {
  std::map<int, std::vector<const MeshPart*>> bySubmesh;
  int highest = -1;
  for (const auto& p : parts) {
    if (!p.mesh) continue;
    const int s = std::max(p.submesh, 0);
    bySubmesh[s].push_back(&p);
    highest = std::max(highest, s);
  }
  const bool anyColor = std::any_of(parts.begin(), parts.end(),
                                    [](const MeshPart& p) { return p.color.has_value() || (p.mesh && !p.mesh->colors.empty()); });
  MeshData out;
  for (int s = 0; s <= highest; ++s) {
    // Pushed even when no part has number s, so that the numbering holds: parts 0 and 2 leave an
    // empty submesh 1 between them.
    out.submeshes.push_back({static_cast<uint32_t>(out.indices.size()), 0});
    for (const MeshPart* p : bySubmesh[s]) {
      // A copy, since painting must not reach the caller's mesh.
      MeshData piece = *p->mesh;
      if (p->color) piece.setColor(*p->color);
      else if (anyColor && piece.colors.empty()) piece.setColor(glm::vec4(1.0f));
      const auto before = out.indices.size();
      std::vector<SubMesh> keep;
      // append extends the last submesh if it finds one. Hiding the list leaves the counting to
      // the line after the second swap; otherwise these indices would count twice.
      keep.swap(out.submeshes);
      out.append(piece, p->transform, false);
      keep.swap(out.submeshes);
      out.submeshes.back().indexCount += static_cast<uint32_t>(out.indices.size() - before);
    }
  }
  return out;
}

}  // namespace kb::render

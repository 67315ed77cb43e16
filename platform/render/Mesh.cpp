/*
 * Maintains mesh streams together with the values derived from them. Bounds grow from an inverted
 * box, append merges one set of streams into another, and Mesh wraps the result so that set and
 * edit both end in changed(), which refreshes the box and the version together.
 */
#include "platform/render/Mesh.h"

#include <atomic>
#include <limits>

namespace kb::render {

void Bounds::include(const glm::vec3& p) {
  min = glm::min(min, p);
  max = glm::max(max, p);
}

Bounds Bounds::none() {
  // Reversed on purpose: min above max reads as empty, and the first include() sets both to its
  // point.
  const float big = std::numeric_limits<float>::max();
  return {glm::vec3(big), glm::vec3(-big)};
}

Bounds Bounds::transformed(const glm::mat4& m) const {
  // The inverted corners would otherwise turn into a huge box that no longer reads as empty.
  if (empty()) return *this;
  Bounds out = none();
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the corner: 5 is binary 101, so max x, min y, max z.
    const glm::vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
    out.include(glm::vec3(m * glm::vec4(corner, 1.0f)));
  }
  return out;
}

Bounds MeshData::bounds() const {
  Bounds b = Bounds::none();
  for (const auto& p : positions) b.include(p);
  return b;
}

void MeshData::append(const MeshData& other, const glm::mat4& transform, bool asNewSubmesh) {
  const auto base = static_cast<uint32_t>(positions.size());
  const auto firstIndex = static_cast<uint32_t>(indices.size());
  // Normals go through the inverse transpose so that scaled parts keep them perpendicular.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // A mirroring transform turns the winding inside out; swapping two indices turns it back.
  const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
  const size_t n = other.positions.size();
  const bool hadColors = !colors.empty() || !other.colors.empty();
  // Existing vertices get white first, so the colours added below line up with their positions.
  if (hadColors && colors.size() < positions.size()) colors.resize(positions.size(), glm::vec4(1.0f));
  for (size_t i = 0; i < n; ++i) {
    positions.push_back(glm::vec3(transform * glm::vec4(other.positions[i], 1.0f)));
    normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : glm::vec3(0, 1, 0));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : glm::vec2(0.0f));
    if (hadColors) colors.push_back(i < other.colors.size() ? other.colors[i] : glm::vec4(1.0f));
  }
  // The submeshes of other are not read: its triangles become a single run.
  for (size_t t = 0; t + 2 < other.indices.size(); t += 3) {
    const uint32_t a = other.indices[t] + base, b = other.indices[t + 1] + base, c = other.indices[t + 2] + base;
    indices.push_back(a);
    indices.push_back(mirrored ? c : b);
    indices.push_back(mirrored ? b : c);
  }
  const auto added = static_cast<uint32_t>(indices.size()) - firstIndex;
  if (asNewSubmesh) {
    // Makes the implied submesh explicit: 36 existing indices become {0, 36} before the new run
    // starts at 36.
    if (submeshes.empty() && firstIndex > 0) submeshes.push_back({0, firstIndex});
    submeshes.push_back({firstIndex, added});
  } else if (!submeshes.empty()) {
    submeshes.back().indexCount += added;
  }
}

void MeshData::setColor(const glm::vec4& c) { colors.assign(positions.size(), c); }

Mesh::Mesh(MeshData data, std::string name) : data_(std::move(data)), name_(std::move(name)) { bounds_ = data_.bounds(); }

void Mesh::set(MeshData data) {
  data_ = std::move(data);
  changed();
}

void Mesh::edit(const std::function<void(MeshData&)>& change) {
  change(data_);
  changed();
}

void Mesh::changed() {
  bounds_ = data_.bounds();
  ++version_;
}

SubMesh Mesh::submesh(size_t i) const {
  // Here i is ignored; below, an index past the end gives an empty run.
  if (data_.submeshes.empty()) return {0, static_cast<uint32_t>(data_.indices.size())};
  return i < data_.submeshes.size() ? data_.submeshes[i] : SubMesh{0, 0};
}

uint64_t Mesh::nextId() {
  static std::atomic<uint64_t> counter{1};
  return counter.fetch_add(1);
}

}  // namespace kb::render

/*
 * Sorts one frame's scene into draw lists that all index a single array of world matrices. build()
 * first settles the lights and the shadow matrix, because casters are culled against it, then
 * makes one pass over the items to gather solid, blended, caster and receiver entries. Those are
 * flattened into instances in turn, each batch noting its start before its matrices are appended.
 * The plan keeps pointers to the scene's lights, projectors, meshes and materials, so these must
 * outlive it.
 */
#include "platform/render/DrawPlan.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

namespace kb::render {
namespace {
bool overlaps(const Bounds& a, const Bounds& b) {
  return a.min.x <= b.max.x && a.max.x >= b.min.x && a.min.y <= b.max.y && a.max.y >= b.min.y && a.min.z <= b.max.z && a.max.z >= b.min.z;
}
// An odd number of negative axes turns the winding round: scale (-1, 1, 1) gives determinant -1,
// while (-1, -1, 1) gives +1 and needs no flip.
bool isMirrored(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }
}  // namespace

// The six planes are sums and differences of the matrix's rows, taken as columns after the
// transpose. Dividing by len turns the plane value into a world distance to compare with the
// radius. The sphere encloses the box, so a visible box is not dropped, but one just outside may
// be kept.
bool inView(const glm::mat4& viewProj, const Bounds& b) {
  const glm::mat4 t = glm::transpose(viewProj);
  const std::array<glm::vec4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
  const glm::vec3 c = b.center();
  const float r = glm::length(b.size()) * 0.5f;
  for (const auto& p : planes) {
    const float len = glm::length(glm::vec3(p));
    if (len > 0.0f && (glm::dot(glm::vec3(p), c) + p.w) / len < -r) return false;
  }
  return true;
}

// With reach 100 the centre lies 40 ahead of the camera and the radius is 60, so along the view
// direction it spans 20 behind to 100 ahead. The light's eye stands three radii (180) back and the
// far plane is at 360, leaving room for casters between the sun and the area.
glm::mat4 sunShadowMatrix(const CameraView& camera, const glm::vec3& sunDir, float reach, int mapSize, float* depthRange) {
  const glm::vec3 dir = glm::normalize(sunDir);
  const glm::mat4 invView = glm::inverse(camera.view);
  const glm::vec3 forward = glm::normalize(glm::vec3(invView * glm::vec4(0, 0, -1, 0)));
  reach = std::max(reach, 1.0f);
  // The area sits mostly ahead of the camera, where the player looks.
  const glm::vec3 centre = camera.position + forward * (reach * 0.4f);
  const float radius = reach * 0.6f;
  // A nearly vertical sun would be parallel to the Y axis, and lookAt could not build a sideways
  // axis from it.
  const glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAt(centre - dir * radius * 3.0f, centre, up);
  const float texel = 2.0f * radius / static_cast<float>(std::max(mapSize, 1));
  const glm::vec4 c = lightView * glm::vec4(centre, 1.0f);
  lightView = glm::translate(glm::mat4(1.0f), glm::vec3(std::round(c.x / texel) * texel - c.x, std::round(c.y / texel) * texel - c.y, 0.0f)) * lightView;
  const float depth = radius * 6.0f;
  if (depthRange) *depthRange = depth;
  return glm::ortho(-radius, radius, -radius, radius, 0.1f, depth) * lightView;
}

void DrawPlan::build(const FrameScene& scene, const glm::mat4& viewProj, int shadowMapSize) {
  instances.clear();
  opaque.clear();
  transparent.clear();
  shadowCasters.clear();
  projectors.clear();
  lamps.clear();
  sun = nullptr;
  shadows = false;
  shadowMatrix = glm::mat4(1.0f);
  shadowDepthRange = 1.0f;
  const glm::vec3 eye = scene.camera.position;

  // [SECTION] lights
  const Light* wantedSun = scene.settings ? scene.settings->sun : nullptr;
  for (const auto& l : scene.lights) {
    if (!l.light || !l.light->enabled) continue;
    if (l.light->type == LightType::Directional) {
      // When the settings name a sun, only that light qualifies; if it is disabled, sun stays null
      // and no other directional light steps in.
      if (wantedSun ? l.light == wantedSun : sun == nullptr) sun = &l;
    } else if (l.light->intensity > 0.0f) {
      lamps.push_back(&l);
    }
  }
  // the lamps nearest the camera win when there are more than the shader takes
  std::stable_sort(lamps.begin(), lamps.end(), [&](const LightItem* a, const LightItem* b) {
    // Distance is measured to the edge of the lamp's range: one 30 away with range 25 scores 5 and
    // beats one 10 away with range 2, which scores 8.
    return glm::length(a->position - eye) - a->light->range < glm::length(b->position - eye) - b->light->range;
  });
  if (lamps.size() > kMaxLamps) lamps.resize(kMaxLamps);
  const bool sunShines = sun && sun->light->intensity > 0.0f && glm::length(glm::vec3(sun->light->color)) > 0.0f;
  const bool wantShadows = shadowMapSize > 0 && sunShines;
  if (wantShadows)
    shadowMatrix = sunShadowMatrix(scene.camera, sun->direction, scene.settings ? scene.settings->shadowDistance : RenderSettings{}.shadowDistance,
                                   shadowMapSize, &shadowDepthRange);

  // [SECTION] items into batches
  using Key = std::tuple<int, const Mesh*, uint32_t, const Material*, bool>;  // queue first, so queues draw in order
  std::map<Key, std::vector<glm::mat4>> solid;
  std::map<std::tuple<const Mesh*, uint32_t, bool>, std::vector<glm::mat4>> casters;
  struct Loose {
    PlannedBatch batch;
    glm::mat4 world;
    float distance;
    int queue;
  };
  std::vector<Loose> blended;
  struct Receiver {
    const Mesh* mesh;
    SubMesh sub;
    glm::mat4 world;
    Bounds bounds;
  };
  std::vector<Receiver> receivers;
  for (const auto& item : scene.items) {
    if (!item.mesh || !item.material || item.material->kind() == ShaderKind::Sky || item.mesh->data().indices.empty()) continue;
    const Bounds wb = item.mesh->bounds().transformed(item.world);
    const bool seen = inView(viewProj, wb);
    const bool isBlended = item.material->isTransparent();
    const bool mirrored = isMirrored(item.world);
    // Tested apart from seen, since an object outside the picture can still throw a shadow into
    // it.
    const bool casts = wantShadows && item.castShadows && !isBlended && inView(shadowMatrix, wb);
    const size_t subs = item.mesh->submeshCount();
    const size_t from = item.submesh < 0 ? 0 : static_cast<size_t>(item.submesh);
    // A submesh index past the end leaves from above to, so the loop does not run and the item
    // draws nothing.
    const size_t to = item.submesh < 0 ? subs : std::min(from + 1, subs);
    for (size_t s = from; s < to; ++s) {
      const SubMesh sub = item.mesh->submesh(s);
      if (sub.indexCount == 0) continue;
      const auto si = static_cast<uint32_t>(s);
      if (casts) casters[{item.mesh, si, mirrored}].push_back(item.world);
      if (!seen) continue;
      if (isBlended) {
        // The first index, 0 here, is filled in after sorting, when the matrix gets its place in
        // instances.
        blended.push_back({{item.mesh, sub, item.material, mirrored, 0, 1}, item.world, glm::length(wb.center() - eye), item.material->renderQueue()});
      } else {
        solid[{item.material->renderQueue(), item.mesh, si, item.material, mirrored}].push_back(item.world);
        if (!scene.projectors.empty()) receivers.push_back({item.mesh, sub, item.world, wb});
      }
    }
  }

  for (auto& [key, mats] : solid) {
    const Mesh* mesh = std::get<1>(key);
    opaque.push_back({mesh, mesh->submesh(std::get<2>(key)), std::get<3>(key), std::get<4>(key), instances.size(), mats.size()});
    instances.insert(instances.end(), mats.begin(), mats.end());
  }
  // queues in order (decals over the glass they lie on), far to near within a queue
  std::stable_sort(blended.begin(), blended.end(), [](const Loose& a, const Loose& b) {
    return a.queue != b.queue ? a.queue < b.queue : a.distance > b.distance;
  });
  for (auto& b : blended) {
    b.batch.first = instances.size();
    instances.push_back(b.world);
    transparent.push_back(b.batch);
  }
  for (auto& [key, mats] : casters) {
    const Mesh* mesh = std::get<0>(key);
    shadowCasters.push_back({mesh, mesh->submesh(std::get<1>(key)), nullptr, std::get<2>(key), instances.size(), mats.size()});
    instances.insert(instances.end(), mats.begin(), mats.end());
  }
  shadows = !shadowCasters.empty();

  // [SECTION] projectors and the surfaces in their boxes
  for (const auto& p : scene.projectors) {
    if (!p.projector || !p.projector->enabled || !p.projector->material) continue;
    const Projector& pr = *p.projector;
    ProjectorPlan plan;
    plan.item = &p;
    // Unit axes take out the object's scale, so the projector's size and clip distances count in
    // world units.
    for (int k = 0; k < 3; ++k) plan.pose[k] = glm::vec4(glm::normalize(glm::vec3(p.world[k])), 0.0f);
    plan.pose[3] = p.world[3];
    // The overlap test below uses the world-aligned bounds of the turned box, so a receiver may be
    // listed although it only comes near the projector.
    const Bounds box = Bounds{{-pr.size.x * 0.5f, -pr.size.y * 0.5f, pr.nearClip}, {pr.size.x * 0.5f, pr.size.y * 0.5f, pr.farClip}}.transformed(plan.pose);
    if (!inView(viewProj, box)) continue;
    for (const auto& r : receivers)
      if (overlaps(r.bounds, box)) {
        // The matrix is appended again for each projector, because the opaque batches group theirs
        // by material and cannot be addressed per receiver here.
        plan.receivers.push_back({r.mesh, r.sub, nullptr, isMirrored(r.world), instances.size(), 1});
        instances.push_back(r.world);
      }
    if (!plan.receivers.empty()) projectors.push_back(std::move(plan));
  }
}

}  // namespace kb::render

/*
 * Gathers what one frame draws from the scene into a FrameScene: camera, quality, settings, mesh
 * items, lights, particles and projectors. The order of steps matters: the camera and the
 * quality's draw distance fix the far plane, and the settings fix the shadow reach, before the
 * renderers are culled against both. The result holds pointers to meshes, materials, lights and
 * settings owned elsewhere, so it must not outlive them.
 */
#include "platform/graphics/Collect.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/graphics/Components.h"
#include "platform/graphics/Quality.h"
#include "platform/runtime/Engine.h"

namespace kb {

namespace {

// Planes of the view volume as (normal, distance) with normals pointing inwards.
struct Frustum {
  std::array<glm::vec4, 6> planes;

  static Frustum of(const glm::mat4& viewProj) {
    Frustum f;
    const glm::mat4 m = glm::transpose(viewProj);  // rows of viewProj as columns
    // A point is in view when -w <= x <= w in clip space, and likewise for y and z; each side
    // becomes one plane, such as row 3 + row 0 for x >= -w.
    f.planes = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
    // With unit normals the dot product below is a distance in world units, comparable to a
    // radius.
    for (auto& p : f.planes) p /= glm::length(glm::vec3(p));
    return f;
  }
  bool touchesSphere(const glm::vec3& c, float r) const {
    for (const auto& p : planes)
      if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

void addRenderer(const MeshRenderer& r, const glm::mat4& world, render::FrameScene& out) {
  const render::Mesh& mesh = *r.mesh;
  const std::size_t subs = mesh.submeshCount();
  auto materialAt = [&](std::size_t i) -> const render::Material* {
    if (r.sharedMaterials.empty()) return &fallbackMaterial();
    // Submeshes past the end of the list reuse its last material: 3 submeshes with 2 materials get
    // 0, 1, 1.
    const auto& m = r.sharedMaterials[std::min(i, r.sharedMaterials.size() - 1)];
    return m ? m.get() : &fallbackMaterial();
  };
  if (subs == 1) {
    out.items.push_back({&mesh, materialAt(0), world, -1, r.castShadows});
    return;
  }
  for (std::size_t i = 0; i < subs; ++i)
    out.items.push_back({&mesh, materialAt(i), world, static_cast<int>(i), r.castShadows});
}

}  // namespace

const render::Material& fallbackMaterial() {
  static const render::Material m = [] {
    render::Material mat("Fallback", render::ShaderKind::Lit);
    mat.setMainColor({0.78f, 0.78f, 0.80f, 1.0f});
    return mat;
  }();
  return m;
}

glm::mat4 poseOf(const GameObject& o) {
  glm::mat4 pose = glm::mat4_cast(glm::normalize(o.transform.rotation()));
  pose[3] = glm::vec4(o.transform.position(), 1.0f);
  return pose;
}

Camera* activeCamera(const Scene& scene) {
  Camera* best = nullptr;
  // The highest depth wins; among equals, the first one found stays.
  for (Camera* c : scene.findObjectsOfType<Camera>())
    if (c->enabled() && (!best || c->depth > best->depth)) best = c;
  return best;
}

bool collectFrameScene(Scene& scene, float aspect, render::FrameScene& out) {
  out.clear();
  out.camera = render::CameraView{};
  out.settings = nullptr;

  Camera* cam = activeCamera(scene);
  if (cam) out.camera = render::CameraView::fromPose(cam->lens, poseOf(cam->gameObject()));
  // The quality's draw distance pulls the far plane in, so the culling below drops what lies beyond.
  if (const auto* q = scene.engine().findService<GraphicsQuality>()) out.quality = q->current();
  else out.quality = {};
  if (out.quality.drawDistance > 0.0f) {
    float& far = out.camera.camera.farClip;
    // Held at twice the near distance or more, so the far plane stays beyond the near one: near
    // 0.3, far 1000 and draw distance 200 give 200, while draw distance 0.1 gives 0.6.
    far = std::max(out.camera.camera.nearClip * 2.0f, std::min(far, out.quality.drawDistance));
  }

  if (auto* holder = scene.findObjectOfType<RenderSettingsHolder>(); holder && holder->enabled()) {
    holder->settings.sun = holder->sun && holder->sun->isOn() ? &holder->sun->light : nullptr;
    out.settings = &holder->settings;
  }

  // Out-of-view renderers are dropped only when they cannot cast a shadow into the view either:
  // shadow casters farther from the camera than the sun's shadow reach.
  const float shadowReach = out.settings ? out.settings->shadowDistance : render::RenderSettings{}.shadowDistance;
  // Without a camera, or with an aspect that is zero, negative or not finite, there is no usable
  // view volume, so every enabled renderer with a mesh is kept.
  const bool cull = cam && aspect > 0.0f && std::isfinite(aspect);
  const Frustum frustum = Frustum::of(out.camera.camera.projection(cull ? aspect : 1.0f) * out.camera.view);

  for (MeshRenderer* r : scene.findObjectsOfType<MeshRenderer>()) {
    if (!r->enabled() || !r->mesh) continue;
    const glm::mat4 world = r->gameObject().transform.localToWorld();
    if (cull && !r->mesh->bounds().empty()) {
      const render::Bounds b = r->mesh->bounds().transformed(world);
      const float radius = glm::length(b.size()) * 0.5f;
      if (!frustum.touchesSphere(b.center(), radius)) {
        // Distance to the nearest point of the sphere: a centre 60 away with radius 5 gives 55, so
        // a shadow reach of 50 drops it.
        const float distance = glm::length(b.center() - out.camera.position) - radius;
        if (!r->castShadows || distance > shadowReach) continue;
      }
    }
    addRenderer(*r, world, out);
  }

  for (Light* l : scene.findObjectsOfType<Light>()) {
    if (!l->isOn()) continue;
    const GameObject& o = l->gameObject();
    out.lights.push_back({&l->light, o.transform.position(), glm::normalize(o.transform.forward())});
  }

  // No fallback here: a system without a material is passed on with a null one.
  for (ParticleSystemComponent* p : scene.findObjectsOfType<ParticleSystemComponent>())
    if (p->enabled()) out.particles.push_back({&p->system, p->material.get()});

  for (ProjectorComponent* p : scene.findObjectsOfType<ProjectorComponent>())
    if (p->enabled() && p->projector.enabled) out.projectors.push_back({&p->projector, poseOf(p->gameObject())});

  return cam != nullptr;
}

render::FrameScene collectFrameScene(Scene& scene, float aspect) {
  render::FrameScene out;
  collectFrameScene(scene, aspect, out);
  return out;
}

}  // namespace kb

/*
 * Gathers the meshes on chosen layers below a root and uses them in two ways: DecalProjector
 * builds its decal mesh from them, and raycastRenderers finds the renderer a ray hits. A decal
 * prepares its own renderer and mesh in awake; after that lateUpdate rebuilds when its box has
 * moved relative to the surface root or the mask has changed.
 */
#include "platform/graphics/Decal.h"

#include "platform/graphics/Collect.h"
#include "platform/runtime/GameObject.h"

namespace kb {
namespace {

const GameObject& topmost(const GameObject& o) {
  const GameObject* t = &o;
  while (t->parent()) t = t->parent();
  return *t;
}

}  // namespace

// The surfaces point into the meshes' data without owning it, so use them while those meshes live.
std::vector<render::DecalSurface> layerSurfaces(const GameObject& root, uint32_t mask,
                                                std::vector<const MeshRenderer*>* renderers) {
  std::vector<render::DecalSurface> out;
  if (renderers) renderers->clear();
  for (const MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
    if (!(r->layers & mask) || !r->mesh || !r->isActiveAndEnabled()) continue;
    out.push_back({&r->mesh->data(), r->gameObject().transform.localToWorld(), -1});
    // Filled in step with out: the same index names the same renderer in both.
    if (renderers) renderers->push_back(r);
  }
  return out;
}

void DecalProjector::awake() {
  renderer_ = gameObject().GetComponent<MeshRenderer>();
  if (!renderer_) renderer_ = gameObject().AddComponent<MeshRenderer>();
  renderer_->layers = 0;  // a decal is nothing another decal or a placement ray lands on
  renderer_->castShadows = false;
  mesh_ = std::make_shared<render::Mesh>(render::MeshData{}, "Decal");
  renderer_->mesh = mesh_;
  if (material) renderer_->setSharedMaterial(material);
}

const GameObject& DecalProjector::surfaceRoot() const { return surfaces ? *surfaces : topmost(gameObject()); }

glm::mat4 DecalProjector::boxInRoot() const {
  // the chain of local poses up to the root: exactly the same figures however the root stands
  const GameObject& root = surfaceRoot();
  glm::mat4 m(1.0f);
  for (const GameObject* t = &gameObject(); t; t = t->parent()) {
    if (t == &root) return m;
    // Parents multiply from the left. The root's own matrix is left out, so moving the root with
    // its decal changes nothing here.
    m = t->transform.localMatrix() * m;
  }
  return glm::inverse(root.transform.localToWorld()) * gameObject().transform.localToWorld();  // not below it
}

void DecalProjector::Rebuild() { rebuildOn(layerSurfaces(surfaceRoot(), layerMask)); }

void DecalProjector::rebuildOn(const std::vector<render::DecalSurface>& layers) {
  // Nothing to fill until awake has made the mesh.
  if (!mesh_) return;
  const glm::mat4 box = gameObject().transform.localToWorld();
  mesh_->set(render::buildDecal(layers, box, box, options));
  if (renderer_ && material && renderer_->sharedMaterial() != material) renderer_->setSharedMaterial(material);
  lastBox_ = boxInRoot();
  lastMask_ = layerMask;
}

void DecalProjector::lateUpdate() {
  if (!on_) return;
  // Changes to options or to a surface's mesh are not noticed here; they need a call to Rebuild.
  if (boxInRoot() != lastBox_ || layerMask != lastMask_) Rebuild();
}

WorldRay screenRay(const Camera& camera, Vec2 pixel, Vec2 screenSize) {
  // At least one pixel each way, so an empty screen does not divide by zero.
  const float w = std::max(screenSize.x, 1.0f), h = std::max(screenSize.y, 1.0f);
  const glm::mat4 pose = poseOf(camera.gameObject());
  const glm::mat4 inv = glm::inverse(camera.lens.projection(w / h) * render::viewFromPose(pose));
  // Pixel y runs down and clip y runs up: on 800 by 600, pixel (400, 150) gives (0, 0.5).
  const float x = pixel.x / w * 2.0f - 1.0f, y = 1.0f - pixel.y / h * 2.0f;
  glm::vec4 n = inv * glm::vec4(x, y, -1.0f, 1.0f), f = inv * glm::vec4(x, y, 1.0f, 1.0f);
  const Vec3 near = Vec3(n) / n.w, far = Vec3(f) / f.w;
  return {near, glm::normalize(far - near)};
}

std::optional<RendererHit> raycastRenderers(const GameObject& root, const WorldRay& ray, float maxDistance, uint32_t mask) {
  std::vector<const MeshRenderer*> renderers;
  const auto surfaces = layerSurfaces(root, mask, &renderers);
  const auto hit = render::raySurfaces(surfaces, ray.origin, ray.direction, maxDistance);
  if (!hit) return std::nullopt;
  // hit->surface indexes surfaces, and so renderers as well.
  return RendererHit{*hit, renderers[hit->surface]};
}

}  // namespace kb

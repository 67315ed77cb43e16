#pragma once
// The decal projector on an object: while it is on, it lays its picture onto the surfaces of the
// chosen renderer layers inside its box (the object's own transform: the unit cube scaled by the
// object, looking along +Z) and rebuilds the decal whenever the box moves against those surfaces
// (a car turning on the turntable or driving off carries its decals along unchanged); switched
// off, the decal stays where it was laid. The decal is drawn by a MeshRenderer on the same object,
// so it rides along with whatever the object hangs from.
//
// Also the rays that place a decal: from a camera through a screen point, against the renderers
// of a layer mask (their drawn triangles, not their colliders).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/graphics/Components.h"
#include "platform/render/Decal.h"

namespace kb {

class DecalProjector : public Component {
 public:
  MaterialPtr material;            // the picture ("_BaseMap", alpha-blended)
  uint32_t layerMask = ~0u;        // renderer layers it lands on
  GameObject* surfaces = nullptr;  // the renderers on this object and below are the candidates; null: the topmost ancestor
  render::DecalOptions options;

  bool isOn() const { return on_; }
  void SetOn(bool on) { on_ = on; }
  void Rebuild();                  // lays the decal now, whatever moved
  // The same onto surfaces the caller gathered (layerSurfaces of surfaceRoot() and layerMask), so
  // that many decals laid at once walk the renderers once.
  void rebuildOn(const std::vector<render::DecalSurface>& layers);
  const GameObject& surfaceRoot() const;  // surfaces, else the topmost ancestor
  const render::Mesh* decalMesh() const { return mesh_.get(); }
  int32_t triangles() const { return mesh_ ? static_cast<int32_t>(mesh_->data().triangleCount()) : 0; }  // of the decal laid now

  void awake() override;
  void lateUpdate() override;      // while on: rebuilds when the box or its mask changed

 private:
  bool on_ = true;
  std::shared_ptr<render::Mesh> mesh_;
  MeshRenderer* renderer_ = nullptr;
  glm::mat4 boxInRoot() const;     // the box in the space of surfaceRoot()
  glm::mat4 lastBox_{0.0f};        // boxInRoot() when last laid
  uint32_t lastMask_ = 0;
};

// The renderers below root that are on a layer of mask (active and enabled), as decal surfaces.
// out[i] is drawn by renderers[i].
std::vector<render::DecalSurface> layerSurfaces(const GameObject& root, uint32_t mask,
                                                std::vector<const MeshRenderer*>* renderers = nullptr);

// A world ray through a point of the screen (pixels from the top-left corner) of the camera.
struct WorldRay {
  Vec3 origin{0.0f};
  Vec3 direction{0, 0, 1};  // unit
};
WorldRay screenRay(const Camera& camera, Vec2 pixel, Vec2 screenSize);

struct RendererHit {
  render::SurfaceHit hit;
  const MeshRenderer* renderer = nullptr;
};
std::optional<RendererHit> raycastRenderers(const GameObject& root, const WorldRay& ray, float maxDistance, uint32_t mask);

}  // namespace kb

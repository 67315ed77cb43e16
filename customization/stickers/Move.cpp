#include "customization/stickers/Move.h"

#include <cmath>

#include "customization/stickers/Sticker.h"
#include "platform/graphics/Collect.h"
#include "platform/graphics/Decal.h"
#include "platform/input/Input.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/DrivingControls.h"
#include "platform/ui/Layout.h"

namespace kb {
namespace {

// A rotation whose +Z is forward and whose +Y leans towards up.
Quat facing(const Vec3& forward, const Vec3& up) {
  const Vec3 z = glm::normalize(forward);
  Vec3 x = glm::cross(up, z);
  if (glm::length(x) < 1e-4f) x = glm::cross(Vec3(0, 0, 1), z);
  if (glm::length(x) < 1e-4f) x = Vec3(1, 0, 0);
  x = glm::normalize(x);
  const Vec3 y = glm::cross(z, x);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Sticker* stickerOf(GameObject* holder) { return holder ? holder->GetComponent<Sticker>() : nullptr; }

}  // namespace

void Move::onEnable() {
  if (!started_) {
    started_ = true;
    if (!_camera) _camera = activeCamera(gameObject().scene());
    if (!_sticker) {
      // the holder of this car, else the scene's first
      if (auto* s = carRootOf(gameObject()).GetComponentInChildren<Sticker>(true)) _sticker = &s->gameObject();
      else _sticker = gameObject().scene().findWithTag("Sticker");
    }
    if (!_decal)
      if (GameObject* d = gameObject().findChild("Decal")) _decal = d->GetComponent<DecalProjector>();
  }
  if (_decal) _decal->layerMask = static_cast<uint32_t>(_mask);
  placed_ = gameObject().transform.localRotation;
  angle_ = 0;
}

void Move::Rescale(float get) {
  if (_decal) _decal->gameObject().transform.localScale = Vec3(get);
  if (auto* s = stickerOf(_sticker)) s->SetLoaded();
}

void Move::Rotate(float get) {
  angle_ = get;
  gameObject().transform.localRotation = placed_ * glm::angleAxis(glm::radians(get), Vec3(0, 0, 1));
  if (auto* s = stickerOf(_sticker)) s->SetLoaded();
}

bool Move::PlaceAt(Vec2 pixel, Vec2 screenSize) {
  Camera* cam = _camera ? _camera : activeCamera(gameObject().scene());
  if (!cam) return false;
  const WorldRay ray = screenRay(*cam, pixel, screenSize);
  GameObject& car = carRootOf(_sticker ? *_sticker : gameObject());
  // The ray stops at whatever of the car it meets first: a body sticker cannot be put through a
  // window onto the far door, nor behind a wheel.
  const auto hit = raycastRenderers(car, ray, maxDistance, ~0u);
  if (!hit || !(hit->renderer->layers & static_cast<uint32_t>(_mask))) return false;  // the sticker stays where it is
  Transform& t = gameObject().transform;
  t.setPosition(hit->hit.point);
  // facing into the surface, the picture upright as the camera sees it
  t.setRotation(facing(-hit->hit.normal, cam->gameObject().transform.up()));
  placed_ = t.localRotation;
  t.localRotation = placed_ * glm::angleAxis(glm::radians(angle_), Vec3(0, 0, 1));
  return true;
}

void Move::update() {
  if (_decal) _decal->SetOn(true);
  const input::Pointer& p = input::of(engine()).pointer();
  if (!p.down) return;
  const Vec2 screen = controlScreenSize();
  for (GameObject* b : blockers)
    if (b && b->activeInHierarchy() && ui::rectOf(*b, screen).contains(p.position)) return;
  auto* s = stickerOf(_sticker);
  if (s) s->SetLoaded();
  if (PlaceAt(p.position, screen) && s) s->SetLoaded();
}

// [SECTION] registration

void registerMove(Registry& r) {
  r.add<Move>("Move")
      .field("_camera", &Move::_camera)
      .field("_mask", &Move::_mask)
      .field("_sticker", &Move::_sticker)
      .field("_decal", &Move::_decal)
      .op("Rescale", &Move::Rescale)
      .op("Rotate", &Move::Rotate);
}

}  // namespace kb

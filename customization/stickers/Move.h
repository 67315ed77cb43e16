#pragma once
// Placement of a sticker by touch: while it is on, the sticker's projector follows it and, as long
// as the pointer is held on the car (not on the shop's panels), a ray from the camera through the
// pointer puts the sticker where it first meets the car's drawn surfaces, facing into them, when
// that surface is on one of its layers.
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.h"
#include "platform/runtime/Math.h"

namespace kb {

class Registry;

class Camera;
class DecalProjector;

class Move : public Component {
 public:
  Camera* _camera = nullptr;          // the main camera, taken when first switched on
  int32_t _mask = 0;                  // layers for placement rays and the decal
  GameObject* _sticker = nullptr;     // the object tagged "Sticker" (the car's Sticker)
  DecalProjector* _decal = nullptr;   // on the child "Decal"
  std::vector<GameObject*> blockers;  // panels whose rectangles keep the pointer from placing
  float maxDistance = 100.0f;         // m, reach of a placement ray

  void Rescale(float get);            // the decal's local scale := (get, get, get)
  void Rotate(float get);             // turns the sticker about its facing axis, degrees from its placed pose
  // A placement ray through a screen point (pixels); true on a hit, which moves the sticker.
  bool PlaceAt(Vec2 pixel, Vec2 screenSize);

  void onEnable() override;
  void update() override;

 private:
  bool started_ = false;
  float angle_ = 0;                   // the Rotate value now
  Quat placed_{1, 0, 0, 0};           // local rotation at the last placement, before the turn
  bool havePlaced_ = false;
};

void registerMove(Registry& r);  // the registered names of the types above

}  // namespace kb

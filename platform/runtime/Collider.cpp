/*
 * Uses the object's transform position as a collider's default centre.
 */
#include "platform/runtime/Collider.h"

#include "platform/runtime/GameObject.h"

namespace kb {

Vec3 Collider::boundsCenter() const { return gameObject().transform.position(); }

}  // namespace kb

#pragma once
// Turning a scene into one frame's draw list. Only active objects with enabled components are
// gathered; poses come from Transform::localToWorld, so children follow their parents.
#include "platform/render/FrameScene.h"
#include "platform/runtime/Scene.h"

namespace kb {

class Camera;

// The camera that draws: of the enabled cameras on active objects, the one with the highest
// depth; the first created wins a tie. nullptr when there is none.
Camera* activeCamera(const Scene& scene);

// Fills out (cleared first) with what the scene draws this frame. aspect is the picture's width
// over its height: renderers that are out of view and cannot throw a shadow into it are left out.
// Returns false when the scene has no active camera (out.camera then keeps the default lens at
// the origin, for a caller that places its own).
bool collectFrameScene(Scene& scene, float aspect, render::FrameScene& out);
render::FrameScene collectFrameScene(Scene& scene, float aspect);

// The pose a camera or light is drawn from: the object's world position and rotation, no scale.
glm::mat4 poseOf(const GameObject& o);

// Used for renderers that have a mesh but no material: a plain light grey, so nothing vanishes.
const render::Material& fallbackMaterial();

}  // namespace kb

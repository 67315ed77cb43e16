/*
 * Builds a camera view from a pose and empties the four lists; camera, settings and quality stay
 * set.
 */
#include "platform/render/FrameScene.h"

namespace kb::render {

CameraView CameraView::fromPose(const Camera& c, const glm::mat4& pose) {
  CameraView v;
  v.camera = c;
  v.view = viewFromPose(pose);
  v.position = glm::vec3(pose[3]);
  return v;
}

void FrameScene::clear() {
  lights.clear();
  items.clear();
  particles.clear();
  projectors.clear();
}

}  // namespace kb::render

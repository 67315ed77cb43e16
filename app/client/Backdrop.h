#pragma once
// The showroom drawn behind a scene that has no camera of its own (the garage before its 3D
// content exists, menus): a glossy floor, a turntable with a glowing rim and a display car on
// it, a back wall with light strips, warm and cool lamps, a dark evening sky.
#include <memory>
#include <vector>

#include "platform/render/FrameScene.h"

namespace kb::client {

class Backdrop {
 public:
  Backdrop();
  // Adds the showroom to frame: its camera and lights, its settings unless the scene has its
  // own, and its meshes next to whatever the scene draws. seconds turns the turntable.
  void fill(render::FrameScene& frame, double seconds) const;

 private:
  struct Piece {
    std::shared_ptr<render::Mesh> mesh;
    std::shared_ptr<render::Material> material;
    glm::mat4 world{1.0f};
    int submesh = -1;
    bool turns = false;  // rides on the turntable
  };
  void add(std::shared_ptr<render::Mesh> mesh, std::shared_ptr<render::Material> m, const glm::mat4& world,
           int submesh = -1, bool turns = false);
  std::vector<Piece> pieces_;
  render::RenderSettings settings_;
  render::Light sun_, warm_, cool_, front_;
  render::Camera camera_;
  glm::mat4 pose_{1.0f};
};

}  // namespace kb::client

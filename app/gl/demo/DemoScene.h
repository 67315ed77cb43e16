#pragma once
// The renderer's test scene: a street with a road, buildings, trees, a lamp post, a car with
// glass, wheels, exhaust smoke and under-glow, under a late-afternoon sky with fog and shadows.
// It owns every mesh, material and texture and fills a FrameScene each frame.
#include <array>
#include <memory>
#include <vector>

#include "platform/render/FrameScene.h"

namespace kb::demo {

class DemoScene {
 public:
  // extraInstances: boxes of 20 materials added to load the batcher; night: the sun off, windows
  // and street lamps glowing
  explicit DemoScene(int extraInstances = 0, bool night = false);
  void update(float dt);                        // seconds; moves the smoke
  void fill(render::FrameScene& frame) const;    // the draw list of this frame

 private:
  struct Placed {
    std::shared_ptr<render::Mesh> mesh;
    std::shared_ptr<render::Material> material;
    glm::mat4 world;
    int submesh = -1;
    bool castShadows = true;
  };
  void add(const std::shared_ptr<render::Mesh>& mesh, const std::shared_ptr<render::Material>& material, const glm::mat4& world,
           int submesh = -1, bool castShadows = true);
  void buildStreet(bool night);
  void buildCar(const glm::mat4& pose, const std::shared_ptr<render::Material>& paint, bool smoke, bool glow);
  void buildLamp(const glm::vec3& base, float facing);
  void buildCrowd(int count);

  std::vector<Placed> placed_;
  std::vector<std::shared_ptr<render::Material>> keep_;
  std::shared_ptr<render::Mesh> carMesh_;
  std::array<std::shared_ptr<render::Material>, 5> carParts_;  // tyre, rim, lamps, trim, glass
  struct {
    std::shared_ptr<render::Mesh> pole, arm, head;
    std::shared_ptr<render::Material> metal, bulb;
  } lampParts_;
  render::RenderSettings settings_;
  render::Light sun_;
  std::vector<std::pair<std::unique_ptr<render::Light>, glm::vec3>> lamps_;
  std::unique_ptr<render::ParticleSystem> smoke_;
  glm::mat4 exhaust_{1.0f};
  std::shared_ptr<render::Material> smokeMat_;
  std::unique_ptr<render::Projector> glow_;
  glm::mat4 glowPose_{1.0f};
  glm::mat4 cameraPose_{1.0f};
  render::Camera camera_;
};

}  // namespace kb::demo

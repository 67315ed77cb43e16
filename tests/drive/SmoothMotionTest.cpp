// The car as the player sees it at speed: drawn between the last two physics steps, it advances
// in every frame at any frame rate by an even amount, the chase camera keeps it still on screen,
// and the logic keeps the physics step's pose.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/graphics/Collect.h"
#include "platform/graphics/Components.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/PhysicsSystem.h"
#include "tests/drive/CityRig.h"

namespace kb::testing {
namespace {

class SmoothMotionTest : public CityFixture {};

// Where the car's object stood after each of the last two physics steps, as the logic sees it.
struct StepLog : EngineSystem {
  VehicleController* car = nullptr;
  Vec3 before{0.0f}, last{0.0f};
  void fixedStep(Engine&, float) override {
    before = last;
    last = car->originPosition();
  }
};

struct Frames {
  std::vector<float> advances;   // m, drawn car, frame to frame
  std::vector<float> camera;     // m, how far the camera's distance to the drawn car changed
  int betweenFails = 0;          // drawn poses outside the segment of the last two steps
};

TEST_F(SmoothMotionTest, TheDrawnCarAdvancesEvenlyInEveryFrameAtAnyFrameRate) {
  for (const int fps : {30, 60, 120, 144}) {
    openCity(1, 1.5f);
    VehicleController& car = *vehicle();
    car.setScriptInputs(1, 0, 0, 0);
    const double frame = 1.0 / fps;
    for (int i = 0; i < fps * 3; ++i) engine().frame(frame);  // under way
    ASSERT_GT(car.speed(), 25.0f) << fps;
    Camera* cam = activeCamera(scene());
    ASSERT_NE(cam, nullptr);
    Frames r;
    Vec3 before{0.0f};
    float lastGap = -1.0f;
    StepLog log;
    log.car = &car;
    log.before = log.last = car.originPosition();
    engine().addSystem(&log);  // after the physics: it reads each step's result
    for (int i = 0; i < fps * 2; ++i) {
      engine().frame(frame);
      const Vec3 stepBefore = log.before, stepLast = log.last;
      Vec3 drawn{0.0f};
      {
        const DrawnPoseScope scope(engine());  // as the renderer gathers the frame
        drawn = car.gameObject().transform.position();
        const float gap = glm::length(cam->gameObject().transform.position() - drawn);
        if (lastGap >= 0.0f) r.camera.push_back(std::abs(gap - lastGap));
        lastGap = gap;
      }
      EXPECT_EQ(car.gameObject().transform.position(), car.originPosition()) << "the logic keeps the step's pose";
      // the drawn pose lies on the way from the step before the last to the last
      const Vec3 seg = stepLast - stepBefore;
      const float along = glm::dot(drawn - stepBefore, seg) / std::max(glm::dot(seg, seg), 1e-9f);
      if (i > 2 && (along < -0.001f || along > 1.001f)) ++r.betweenFails;
      if (i > 0) r.advances.push_back(glm::length(drawn - before));
      before = drawn;
    }
    engine().removeSystem(&log);
    std::vector<float> sorted = r.advances;
    std::sort(sorted.begin(), sorted.end());
    const float median = sorted[sorted.size() / 2];
    const float least = sorted.front(), most = sorted.back();
    const int still = static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [](float a) { return a < 1e-4f; }));
    std::printf("%d fps at %.0f km/h: drawn advance median %.4f m, least %.4f, most %.4f (%.2fx the median), %d still frames of %zu\n",
                fps, car.speed(), median, least, most, most / median, still, sorted.size());
    EXPECT_EQ(still, 0) << fps << " fps: frames without motion";
    EXPECT_LE(most, 1.5f * median) << fps << " fps";
    EXPECT_GE(least, 0.5f * median) << fps << " fps";
    EXPECT_EQ(r.betweenFails, 0) << fps << " fps: drawn poses off the way between the last two steps";
    // the camera follows the drawn car: its distance to it drifts, it does not jump frame to frame
    EXPECT_LT(*std::max_element(r.camera.begin(), r.camera.end()), 0.5f * median + 0.02f) << fps << " fps";
  }
}

}  // namespace
}  // namespace kb::testing

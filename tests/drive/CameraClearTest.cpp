// The chase camera on drives in the real city past trees, lamp posts and walls: it never ends
// inside anything solid, nothing but a slender trunk or post stands between it and the car, and
// it comes back out to its distance once the way is clear. The interior view is left alone.
#include <algorithm>
#include <vector>

#include "platform/graphics/Collect.h"
#include "platform/graphics/Components.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/simulation/Colliders.h"
#include "platform/simulation/PhysicsSystem.h"
#include "tests/drive/CityRig.h"

namespace kb::testing {
namespace {

namespace Layer = physics::Layer;

class CameraClearTest : public CityFixture {
 protected:
  physics::World& world() { return *PhysicsSystem::of(engine()).findWorld(scene()); }

  // The parts of the city body on the object `group`, in the world, each with its half size.
  struct Part {
    Vec3 centre;
    Vec3 half;
    Quat rotation;
  };
  std::vector<Part> parts(const std::string& group) {
    std::vector<Part> out;
    GameObject* g = scene().find(group);
    if (!g) return out;
    for (ShapeCollider* c : g->GetComponents<ShapeCollider>())
      for (const physics::ShapeChild& p : c->parts)
        if (p.shape.type == physics::ShapeType::Box)
          out.push_back({g->transform.transformPoint(p.position), p.shape.halfExtents, g->transform.rotation() * p.rotation});
    return out;
  }

  // The car put `gap` m beyond the part on one of its sides, its back to it, on free ground.
  bool placeBackTo(const Part& p, float gap) {
    VehicleController& car = *vehicle();
    const vehicle::VehicleFigures& f = car.model()->figures();
    for (int side = 0; side < 8; ++side) {
      const float a = glm::radians(45.0f * static_cast<float>(side));
      const Vec3 away = p.rotation * Vec3(std::sin(a), 0, std::cos(a));
      const float reach = std::max(p.half.x, p.half.z) * (side % 2 ? 1.42f : 1.0f) + gap + f.dimensions.z * 0.5f;
      Vec3 at = p.centre + away * reach;
      const physics::RayHit ground = world().rayCast(at + Vec3(0, 6, 0), at - Vec3(0, 8, 0), Layer::Static, car.model()->body());
      if (!ground.hit || ground.normal.y < 0.9f) continue;
      at.y = ground.point.y + 0.7f;
      const Quat facing = glm::quatLookAt(-away, Vec3(0, 1, 0)) * glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));
      const physics::Shape box = physics::Shape::box(f.dimensions * 0.5f + Vec3(0.2f));
      if (world().overlap(box, at + Vec3(0, 0.5f, 0), facing, Layer::Static | Layer::Slender | Layer::Vehicle, car.model()->body()) !=
          physics::kNoBody)
        continue;
      car.placeAt(at, facing);
      return true;
    }
    return false;
  }
};

TEST_F(CameraClearTest, NeverEndsInsideTreesPostsOrWallsOnADrivePastThem) {
  openCity(1, 1.5f);
  VehicleController& car = *vehicle();
  Camera* lens = activeCamera(scene());
  ASSERT_NE(lens, nullptr);
  auto* chase = lens->gameObject().GetComponent<ChaseCamera>();
  ASSERT_NE(chase, nullptr);
  ASSERT_FALSE(chase->interiorView());

  std::vector<Part> spots;
  const std::vector<Part> props = parts("Props"), walls = parts("Walls");
  ASSERT_GE(props.size(), 6u) << "the city has trees and lamp posts";
  ASSERT_GE(walls.size(), 6u);
  // the trunks and posts nearest the spawn point, and walls of every size
  const Vec3 spawn = car.originPosition();
  std::vector<Part> near = props;
  std::sort(near.begin(), near.end(), [&](const Part& a, const Part& b) { return glm::length(a.centre - spawn) < glm::length(b.centre - spawn); });
  for (size_t i = 0; i < 6; ++i) spots.push_back(near[i]);
  for (size_t i = 0; i < walls.size(); i += std::max<size_t>(1, walls.size() / 6)) spots.push_back(walls[i]);

  int placed = 0, frames = 0, pulledIn = 0, jumps = 0;
  for (const Part& spot : spots) {
    for (const float gap : {0.6f, 2.5f}) {
      if (!placeBackTo(spot, gap)) continue;
      ++placed;
      chase->Snap();
      float lastReach = -1.0f;
      // away from it with a swerve, then backing into it, then a handbrake turn beside it
      struct Leg {
        float throttle, brake, steer, handbrake, seconds;
      };
      for (const Leg& leg : {Leg{0.6f, 0, 0.4f, 0, 1.5f}, Leg{0, 1, -0.3f, 0, 2.5f}, Leg{0.8f, 0, -1, 1, 1.5f}}) {
        car.setScriptInputs(leg.throttle, leg.brake, leg.steer, leg.handbrake);
        for (int i = 0; i < static_cast<int>(leg.seconds * 60); ++i) {
          engine().frame();
          ++frames;
          const Vec3 eye = lens->gameObject().transform.position();
          const Vec3 pivot = chase->pose().target;
          EXPECT_EQ(world().overlap(physics::Shape::sphere(0.05f), eye, Quat(1, 0, 0, 0), Layer::Static | Layer::Slender,
                                    car.model()->body()),
                    physics::kNoBody)
              << "the camera is inside something at " << eye.x << ", " << eye.y << ", " << eye.z;
          const physics::RayHit between = world().rayCast(pivot, eye, Layer::Static, car.model()->body());
          EXPECT_FALSE(between.hit) << "a wall between the camera and the car at " << eye.x << ", " << eye.z;
          if (chase->pulledIn() < 0.95f) ++pulledIn;
          // how far it is from the point it looks at: it eases in and out rather than snapping
          const float reach = glm::length(eye - pivot);
          if (lastReach >= 0.0f && std::abs(reach - lastReach) > 1.5f) ++jumps;  // a cut, not a move
          lastReach = reach;
          if (::testing::Test::HasFailure()) return;
        }
      }
    }
  }
  EXPECT_GE(placed, 10) << "the drives were set up";
  EXPECT_GT(pulledIn, frames / 20) << "the walls made the camera come in";
  std::printf("%d drives, %d frames, the camera pulled in for %d of them, jumped over 1.5 m in %d\n", placed, frames, pulledIn, jumps);
  EXPECT_LT(jumps, frames / 500) << "the camera snaps in and out";

  // with the way clear it goes back out to its full distance
  car.setScriptInputs(0, 1, 0, 1);
  openCity(1, 1.5f);
  chase = activeCamera(scene())->gameObject().GetComponent<ChaseCamera>();
  EXPECT_GT(chase->pulledIn(), 0.99f) << "at the spawn point nothing stands behind the car";
}

}  // namespace
}  // namespace kb::testing

// The car's look follows its vehicle model: lamps, tyre smoke, exhaust flames, siren and dents,
// on a bare car carrying only the named parts the look searches for.
#include "platform/graphics/Components.h"
#include "platform/simulation/VehicleLook.h"
#include "tests/simulation/SimFixture.h"

namespace kb::test {
namespace {

// A bare car is given only lamps, lens materials and two marker objects, and VehicleLook is then
// watched as it follows the vehicle model. The tests change the model or the inputs, run a few
// frames so that the look can catch up, and read lights, materials, particles and decals. They
// keep shared pointers to the lens materials, so the glow is read from the same objects that the
// renderers use.
class VehicleLookTest : public SimFixture {
 protected:
  // A lens renderer on a lamp group with two lamps under it, as the car builder lays them out.
  GameObject& lampGroup(GameObject& root, const char* group, const char* left, const char* right,
                        std::shared_ptr<render::Material> lens) {
    GameObject& g = scene().create(group, &root);
    auto* r = g.AddComponent<MeshRenderer>();
    // The renderer shares this material with the test. Were the look to write to a copy, the glow
    // read through front or back would not change.
    r->sharedMaterials = {std::move(lens)};
    for (const char* name : {left, right}) {
      auto* l = scene().create(name, &g).AddComponent<Light>();
      l->light.intensity = 2.0f;
      l->light.range = 30.0f;
      // Lamps start switched off, so an enabled one later has been turned on by the look.
      l->light.enabled = false;
    }
    return g;
  }

  VehicleLook& spawnLookedCar(Vec3 position = {0, 1.0f, 0}) {
    // Nothing wakes until this guard leaves scope, so the lamp groups and markers are in place
    // when the look searches for them by name.
    SceneBuild wiring(scene());
    GameObject& o = scene().create("Car(Clone)");
    o.tag = "Player";
    o.transform.localPosition = position;
    auto* vc = o.AddComponent<VehicleController>();
    vc->initialFigures = vehicle::midCar();
    front = std::make_shared<render::Material>("FrontLightMat");
    back = std::make_shared<render::Material>("BackLightMat");
    lampGroup(o, "FrontLights", "HeadLight (L)", "HeadLight (R)", front);
    lampGroup(o, "BackLights", "BackLight (L)", "BackLight (R)", back);
    scene().create("Smoke", &o).transform.localPosition = {0, 0.15f, -1.6f};
    scene().create("ExhaustPos", &o).transform.localPosition = {0.4f, 0.3f, -2.2f};
    car = vc;
    return *o.AddComponent<VehicleLook>();
  }

  // Side 0 is left and any other value is right. A car must have been spawned first, and the lamp
  // names must match those given to lampGroup().
  Light& head(int side) {
    return *car->gameObject().findDeep(side == 0 ? "HeadLight (L)" : "HeadLight (R)")->GetComponent<Light>();
  }
  // The red channel alone serves as the measure of brightness.
  static float glow(const render::Material& m) { return m.color("_EmissionColor").r; }

  VehicleController* car = nullptr;
  std::shared_ptr<render::Material> front, back;
};

TEST_F(VehicleLookTest, LampsFollowTheBeamsAndTheBrake) {
  VehicleLook& look = spawnLookedCar();
  run(0.5);
  auto& lamps = car->model()->lamps();
  struct Case {
    bool low, high, daytime;
    bool lightOn;
    float minGlow, maxGlow;  // front lens emission (red channel)
  };
  // The order matters: the low beam case stores its intensity and range, and the high beam case
  // after it must exceed both.
  const Case cases[] = {
      {false, false, false, false, 0.0f, 0.0f},
      {false, false, true, false, 0.1f, 0.6f},   // daytime: a faint glow, no beam
      {true, false, false, true, 0.9f, 1.1f},
      {true, true, false, true, 1.2f, 3.0f},
  };
  float lowIntensity = 0, lowRange = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "low " << c.low << " high " << c.high << " daytime " << c.daytime);
    lamps.lowBeam = c.low;
    lamps.highBeam = c.high;
    lamps.daytimeLowBeam = c.daytime;
    // Three frames pass before the lamps are read.
    run(0.05);
    EXPECT_EQ(look.headlightsOn(), c.lightOn);
    EXPECT_EQ(head(1).light.enabled, c.lightOn);
    EXPECT_GE(glow(*front), c.minGlow);
    EXPECT_LE(glow(*front), c.maxGlow);
    EXPECT_TRUE(front->isKeywordEnabled("_EMISSION"));
    if (c.low && !c.high) lowIntensity = head(0).light.intensity, lowRange = head(0).light.range;
    if (c.high) {
      EXPECT_GT(head(0).light.intensity, lowIntensity);
      EXPECT_GT(head(0).light.range, lowRange);
    }
  }

  // rear lenses: dim with the low beam, bright on the brake or the handbrake, dark otherwise
  lamps.lowBeam = true;
  lamps.highBeam = false;
  run(0.05);
  // The low beam's dim glow is kept as the yardstick, and braking must more than double it.
  const float tail = glow(*back);
  EXPECT_GT(tail, 0.0f);
  car->setScriptInputs(0, 1, 0, 0);
  run(0.1);
  EXPECT_TRUE(look.brakeLightsOn());
  EXPECT_GT(glow(*back), tail * 2);
  // The brake is released and only the handbrake pulled, so the lights have to react to it on its
  // own.
  car->setScriptInputs(0, 0, 0, 1);
  run(0.1);
  EXPECT_TRUE(look.brakeLightsOn());
  // With the beams off as well as both brakes, nothing lights the rear lenses, so exactly 0 can be
  // expected.
  lamps.LightsOff();
  car->setScriptInputs(0, 0, 0, 0);
  run(0.1);
  EXPECT_FALSE(look.brakeLightsOn());
  EXPECT_EQ(glow(*back), 0.0f);
}

TEST_F(VehicleLookTest, RearTyresSmokeInAHandbrakeTurnNotDrivingStraight) {
  VehicleLook& look = spawnLookedCar();
  car->model()->setSmokeColor({0.2f, 0.4f, 1.0f, 1.0f});
  run(0.5);
  car->setScriptInputs(0.5f, 0, 0, 0);  // a brisk start without a burnout
  bool smokedStraight = false;
  for (int i = 0; i < 240; ++i) {  // four seconds of straight acceleration
    // This steps exactly one frame, as run() takes off a tiny amount before rounding up. Smoke is
    // thus looked for in every frame, and the flag keeps even a short puff.
    run(1.0 / 60.0);
    smokedStraight = smokedStraight || look.rearSmoking(0) || look.rearSmoking(1);
  }
  EXPECT_FALSE(smokedStraight);
  // No particles may be alive on either side, which also catches puffs sent out without the
  // smoking flag.
  EXPECT_EQ(look.tyreSmoke(0)->system.count() + look.tyreSmoke(1)->system.count(), 0u);
  // The handbrake turn needs this speed to make the rear tyres slide, so the test stops here if
  // the car is too slow.
  ASSERT_GT(car->speed(), 30.0f);

  car->setScriptInputs(0, 0, 1, 1);
  bool smoked = false;
  // Up to 90 frames, or 1.5 seconds, are allowed, and the loop ends at the first smoke so that the
  // checks below see it fresh.
  for (int i = 0; i < 90 && !smoked; ++i) {
    run(1.0 / 60.0);
    smoked = look.rearSmoking(0) || look.rearSmoking(1);
  }
  ASSERT_TRUE(smoked);
  // Twelve more frames let some puffs gather before they are counted.
  run(0.2);
  size_t puffs = 0;
  for (int side = 0; side < 2; ++side) {
    const auto& ps = look.tyreSmoke(side)->system;
    puffs += ps.count();
    // A turn may smoke on one side only, so colour and place are checked just for a side that is
    // smoking now.
    if (look.rearSmoking(side)) {
      EXPECT_FLOAT_EQ(ps.settings.startColor.b, 1.0f) << "the wheel's smoke colour";
      EXPECT_FLOAT_EQ(ps.settings.startColor.r, 0.2f);
      // the emitter sits near the road under its own side of the car
      const Vec3 local = car->gameObject().transform.inverseTransformPoint(look.tyreSmoke(side)->gameObject().transform.position());
      // The position is in the car's own space, because the car has turned and world axes no
      // longer tell its left from its right.
      EXPECT_LT(local.y, 0.0f);
      EXPECT_EQ(local.x < 0, side == 0) << "left wheel at -X";
      EXPECT_LT(local.z, 0.0f) << "behind the middle";
    }
  }
  EXPECT_GT(puffs, 0u);

  car->setScriptInputs(0, 1, 0, 0);  // brakes only: the car settles and stops smoking
  run(5.0);
  EXPECT_FALSE(look.rearSmoking(0));
  EXPECT_FALSE(look.rearSmoking(1));
}

TEST_F(VehicleLookTest, DentsAppearAfterAHardHitAndRepairClearsThem) {
  GameObject& wall = scene().create("Wall");
  wall.transform.localPosition = {0, 1.5f, 14};
  {
    SceneBuild b(scene());
    // The wall is 1 m thick around z = 14, so the car meets its face at 13.5.
    wall.AddComponent<BoxCollider>()->size = {12, 3, 1};
  }
  VehicleLook& look = spawnLookedCar();
  run(0.5);
  EXPECT_EQ(look.dentsShown(), 0);
  car->setScriptInputs(1, 0, 0, 0);
  run(3.0);
  // If the model had no dents, comparing the counts would pass with 0 on both sides, so the test
  // stops here first.
  ASSERT_FALSE(car->model()->damage().dents().empty()) << "the hit should have dented the body";
  EXPECT_EQ(look.dentsShown(), static_cast<int>(car->model()->damage().dents().size()));
  // the decals are on the front of the car, which hit the wall
  for (GameObject* c : car->gameObject().children()) {
    // Other children of the car and dents that are switched off are skipped, leaving the decals on
    // show.
    if (c->name != "Dent" || !c->activeSelf()) continue;
    EXPECT_GT(c->transform.localPosition.z, 0.5f);
  }

  car->Repair();
  run(0.05);
  EXPECT_EQ(look.dentsShown(), 0);
}

TEST_F(VehicleLookTest, FlamesAndSirenFollowTheModel) {
  VehicleLook& look = spawnLookedCar();
  run(0.5);
  EXPECT_FALSE(look.flamesOn());
  car->model()->setExhaustFlamePreview(true);
  run(0.2);
  EXPECT_TRUE(look.flamesOn());
  EXPECT_GT(look.flames()->system.count(), 0u);
  car->model()->setExhaustFlamePreview(false);
  run(0.05);
  EXPECT_FALSE(look.flamesOn());

  // without siren lamps of its own the car gets a light bar on the roof: small glows, red and blue
  // in turn, each lighting a few metres round it, while the headlights keep their beam
  car->model()->siren().setOn(true);
  bool red = false, blue = false, both = false;
  for (int i = 0; i < 60; ++i) {
    run(1.0 / 60.0);
    ASSERT_NE(look.sirenLamp(0), nullptr);
    const bool l = look.sirenLit(0), r = look.sirenLit(1);
    red = red || (l && look.sirenLamp(0)->light.color.r > 0.9f && look.sirenLamp(0)->light.color.b < 0.2f);
    blue = blue || (r && look.sirenLamp(1)->light.color.b > 0.9f && look.sirenLamp(1)->light.color.r < 0.2f);
    both = both || (l && r);
    for (int side = 0; side < 2; ++side) {
      EXPECT_LE(look.sirenLamp(side)->light.range, 4.0f) << "a lamp's glow, not a floodlight";
      EXPECT_LE(look.sirenLamp(side)->light.intensity, 2.0f);
      EXPECT_GT(look.sirenLamp(side)->gameObject().transform.localPosition.y, 1.0f) << "on the roof";
    }
    EXPECT_FALSE(look.headlightsOn()) << "the headlights are left as they were (off)";
  }
  EXPECT_TRUE(red);
  EXPECT_TRUE(blue);
  EXPECT_FALSE(both) << "they take turns";
  car->model()->siren().setOn(false);
  run(0.05);
  EXPECT_FALSE(look.sirenLit(0));
  EXPECT_FALSE(look.sirenLit(1));
  EXPECT_FALSE(look.headlightsOn());
}

}  // namespace
}  // namespace kb::test

// The car's look hub: dirt that grows per frame outside the garage and falls in the wash, the
// tiers it is drawn with, the dashboard lights on the light switch, the trunk, wheel spacers.
#include <gtest/gtest.h>

#include "content/Cars.h"
#include "core/GameFixture.h"
#include "core/StoredKeys.h"
#include "customization/CarCustom.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Scene.h"
#include "platform/simulation/VehicleController.h"
#include "platform/store/Prefs.h"
#include "scenes/CarTemplates.h"

namespace kb {
namespace {

const std::string kCar = "Car1(Clone)";  // the hatchback

class CarCustomTest : public testing::GameFixture {
 protected:
  CarCustomTest() { checkKeys = true; }
  // A bare scene (index 9, or the garage's index 1) with the car made from its template.
  CarCustom& makeCar(int buildIndex = 9, const std::string& templ = "Car1") {
    auto build = [](Scene& s) { ensureCarTemplates(s.engine().resources(), content::builtinCars()); };
    if (buildIndex == 9) {
      loadTestScene(build);
    } else {
      engine().registerScene(buildIndex, "Bare", build);
      engine().loadSceneNow(buildIndex);
    }
    return spawn(templ);
  }
  CarCustom& spawn(const std::string& templ = "Car1") {
    Scene& s = *engine().activeScene();
    GameObject* car = engine().resources().instantiate(s, templ);
    EXPECT_NE(car, nullptr);
    return *car->GetComponent<CarCustom>();
  }
  static float emission(const CarCustom::MaterialRef& m) { return m->color("_EmissionColor").r; }
};

TEST_F(CarCustomTest, DirtGrowsByAHundredthPerFrameScaledByGameSpeedUpToTheCap) {
  SecurePrefs::SetFloat(keys::dirtLevel(kCar), 5.0f);
  CarCustom& c = makeCar();
  EXPECT_FLOAT_EQ(c.DirtLvl, 5.0f);  // the stored level comes back with the car
  frames(1);
  const float before = c.DirtLvl;
  frames(10);
  EXPECT_NEAR(c.DirtLvl - before, 0.10f, 1e-4f);
  EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(keys::dirtLevel(kCar)), c.DirtLvl);

  engine().time().timeScale = 0.0f;  // paused
  const float paused = c.DirtLvl;
  frames(30);
  EXPECT_FLOAT_EQ(c.DirtLvl, paused);
  engine().time().timeScale = 1.0f;

  c.DirtLvl = 399.995f;
  frames(5);
  EXPECT_GE(c.DirtLvl, 400.0f);
  EXPECT_LT(c.DirtLvl, 400.01f);  // it stops once it reaches 400
}

TEST_F(CarCustomTest, TheGarageFreezesDirtEvenWhileCleaning) {
  SecurePrefs::SetFloat(keys::dirtLevel(kCar), 120.5f);
  CarCustom& c = makeCar(1);
  c.IsCleaning = true;
  frames(20);
  EXPECT_FLOAT_EQ(c.DirtLvl, 120.5f);
  EXPECT_TRUE(c.IsCleaning);
}

TEST_F(CarCustomTest, ACarTheComputerDrivesKeepsItsDirtFrozenAndLeavesThePlayersStore) {
  SecurePrefs::SetFloat(keys::dirtLevel(kCar), 50.0f);
  loadTestScene([](Scene& s) { ensureCarTemplates(s.engine().resources(), content::builtinCars()); });
  Scene& s = *engine().activeScene();
  GameObject* traffic = nullptr;
  {
    SceneBuild building(s);
    traffic = engine().resources().instantiate(s, "Car1");
    traffic->GetComponent<VehicleController>()->registerAsPlayer = false;
  }
  auto* c = traffic->GetComponent<CarCustom>();
  frames(10);
  EXPECT_FLOAT_EQ(c->DirtLvl, 0.0f);
  EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(keys::dirtLevel(kCar)), 50.0f);
}

TEST_F(CarCustomTest, TheTiersSetTheBodyTyreAndGlassDirtAndABoundChangesNothing) {
  CarCustom& c = makeCar();
  engine().time().timeScale = 0.0f;  // the levels stay as set
  struct Case {
    float level;
    float occlusion, tyres, glass, body;  // what the materials show afterwards
  };
  // in this order: each row starts from what the row before left
  const Case cases[] = {
      {10, 0.0f, 0.0f, 0.0f, 0.0f},   {45, 0.1f, 0.0f, 0.1f, 0.0f},   {60, 0.1f, 0.0f, 0.1f, 0.0f},  // exactly 60: as before
      {75, 0.2f, 0.2f, 0.2f, 0.0f},   {170, 0.5f, 0.2f, 0.5f, 0.0f},  // tyres keep the 0.2 of the tier before
      {210, 0.6f, 0.6f, 0.6f, 0.0f},  {300, 0.8f, 0.6f, 0.8f, 0.0f},  {340, 0.9f, 0.6f, 0.9f, 0.9f},
      {360, 0.9f, 0.6f, 0.9f, 0.9f},  {390, 1.0f, 0.6f, 1.0f, 1.0f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.level);
    c.DirtLvl = k.level;
    c.Dirt();
    EXPECT_FLOAT_EQ(c.BodyMat->getFloat("_Occlusion"), k.occlusion);
    EXPECT_FLOAT_EQ(emission(c.LasticMat), k.tyres);
    EXPECT_FLOAT_EQ(emission(c.GlassMat), k.glass);
    EXPECT_FLOAT_EQ(emission(c.GlassMatIn), k.glass);
    EXPECT_FLOAT_EQ(emission(c.BodyMat), k.body);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(keys::dirtLevel(kCar)), k.level);
  }
}

TEST_F(CarCustomTest, CleaningFrom300FallsByThreeAFrameAndCleanLeavesNoGlow) {
  CarCustom& c = makeCar();
  c.DirtLvl = 380.0f;  // the top tiers light the body
  c.Dirt();
  ASSERT_GT(emission(c.BodyMat), 0.0f);
  c.DirtLvl = 300.0f;
  c.IsCleaning = true;
  frames(1);
  EXPECT_FLOAT_EQ(c.DirtLvl, 297.0f);
  frames(98);
  EXPECT_FLOAT_EQ(c.DirtLvl, 3.0f);
  EXPECT_TRUE(c.IsCleaning);
  frames(1);  // under 1: the wash's work is done
  EXPECT_LT(c.DirtLvl, 1.0f);
  EXPECT_FALSE(c.IsCleaning);
  c.Clean();
  EXPECT_FLOAT_EQ(c.DirtLvl, 0.0f);
  EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(keys::dirtLevel(kCar)), 0.0f);
  EXPECT_FLOAT_EQ(c.BodyMat->getFloat("_Occlusion"), 0.0f);
  for (const auto& m : {c.BodyMat, c.LasticMat, c.GlassMat, c.GlassMatIn}) EXPECT_FLOAT_EQ(emission(m), 0.0f) << m->name();
}

TEST_F(CarCustomTest, TheDashboardLightsWithTheBeamsAndTheWireGlowsInItsOwnColour) {
  CarCustom& c = makeCar();
  frames(1);
  auto* vc = c.gameObject().GetComponent<VehicleController>();
  const glm::vec4 own = c.LWireMat->mainColor();
  auto lit = [&] { return c.Killometer->mainTexture() == c.KillometrOn.get(); };
  EXPECT_FALSE(lit());
  vc->CycleLights();  // low beams
  frames(1);
  EXPECT_TRUE(lit());
  EXPECT_EQ(c.LWireMat->color("_EmissionColor"), own);
  EXPECT_EQ(c.DashboardBtns->mainTexture(), c.DashboardOn.get());
  EXPECT_EQ(c.Killometer->texture("_EmissionMap"), c.KillometrOn.get());
  vc->CycleLights();  // high beams: still lit
  frames(1);
  EXPECT_TRUE(lit());
  vc->CycleLights();  // off
  frames(1);
  EXPECT_FALSE(lit());
  EXPECT_EQ(c.LWireMat->color("_EmissionColor"), glm::vec4(0, 0, 0, 1));
  EXPECT_EQ(c.DashboardBtns->mainTexture(), c.DashboardOff.get());
  EXPECT_EQ(c.Killometer->color("_EmissionColor"), glm::vec4(0, 0, 0, 1));
}

TEST_F(CarCustomTest, TheTrunkTakesItsPosesAndShowsItsSpace) {
  CarCustom& c = makeCar();
  frames(1);
  c.OpenTrunk();
  EXPECT_EQ(c.Trunk->transform.rotation(), c.TrunkOpen->transform.rotation());
  EXPECT_TRUE(c.TrunkScript->activeSelf());
  c.CloseTrunk();
  EXPECT_EQ(c.Trunk->transform.rotation(), c.TrunkClose->transform.rotation());
  EXPECT_FALSE(c.TrunkScript->activeSelf());
}

// The paid save keeps the left wheels' offsets; the next car object puts each on both wheels of
// its axle, and the wheels drawn and simulated move out by it.
TEST_F(CarCustomTest, SpacersAreStoredFromTheLeftWheelsAndAppliedToBothWheelsOfEachAxle) {
  // a wheel's offset on the model of the car it belongs to, read when asked (a scene change frees
  // the first car and its model)
  auto offset = [](CarCustom& on, VehicleWheel* w) -> float& {
    return on.gameObject().GetComponent<VehicleController>()->model()->figures().wheels[static_cast<std::size_t>(w->index)].offset;
  };
  CarCustom& c = makeCar();
  frames(1);
  auto& wheels = c.gameObject().GetComponent<VehicleController>()->model()->figures().wheels;
  wheels[static_cast<std::size_t>(c.FrontLeftWheel->index)].offset = 0.06f;
  wheels[static_cast<std::size_t>(c.FrontRightWheel->index)].offset = 0.01f;  // not what is stored
  wheels[static_cast<std::size_t>(c.RearLeftWheel->index)].offset = 0.04f;
  c.Save();
  EXPECT_FLOAT_EQ(c.sad, 0.06f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(kCar + "_FrontSpacer"), 0.06f);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(kCar + "_RearSpacer"), 0.04f);

  // the same model again, in a fresh scene, beside one without spacers
  CarCustom& again = makeCar();
  GameObject& car = again.gameObject();
  car.transform.setPosition({0, 2, 0});
  frames(1);
  for (VehicleWheel* w : {again.FrontLeftWheel, again.FrontRightWheel, again.RearLeftWheel})
    EXPECT_FLOAT_EQ(offset(again, w), 0.0f) << "nothing until Load, 0.3 s after the start";
  frames(30);
  for (VehicleWheel* w : {again.FrontLeftWheel, again.FrontRightWheel})
    EXPECT_FLOAT_EQ(offset(again, w), 0.06f);
  for (VehicleWheel* w : {again.RearLeftWheel, again.RearRightWheel})
    EXPECT_FLOAT_EQ(offset(again, w), 0.04f);
  // the drawn front-right wheel sits 6 cm further out than a stock car's (body frame, +X right)
  Prefs::SetFloat(kCar + "_FrontSpacer", 0.0f);
  CarCustom& stock = spawn();
  stock.gameObject().transform.setPosition({10, 2, 0});
  frames(30);
  auto wheelX = [](GameObject& root) { return root.transform.inverseTransformPoint(root.findDeep("Wheel FR")->transform.position()).x; };
  EXPECT_NEAR(wheelX(car) - wheelX(stock.gameObject()), 0.06f, 0.005f);
}

}  // namespace
}  // namespace kb

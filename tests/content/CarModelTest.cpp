// The procedural car models: every car of the table builds with the parts, markers and shared
// materials the look hub, the catalogue and the lamps look up by name.
#include <gtest/gtest.h>

#include <set>

#include "content/Cars.h"
#include "models/cars/CarBuilder.h"
#include "platform/graphics/Components.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"

using namespace kb;

namespace {

struct Stage {
  Engine engine;
  explicit Stage(int buildIndex = 1) {
    for (int i = 0; i <= 2; ++i) engine.registerScene(i, "S" + std::to_string(i), [](Scene&) {});
    cars::registerCarModel(engine.registry());
    cars::registerCarTemplates(engine.resources(), content::builtinCars());
    engine.loadSceneNow(buildIndex);
  }
  Scene& scene() { return *engine.activeScene(); }
};

std::set<const render::Material*> materialsUnder(const GameObject& root) {
  std::set<const render::Material*> out;
  for (auto* r : root.GetComponentsInChildren<MeshRenderer>(true))
    for (auto& m : r->sharedMaterials) out.insert(m.get());
  return out;
}

}  // namespace

TEST(CarModel, EveryTemplateBuildsWithItsNamedPartsMarkersAndMaterials) {
  Stage st;
  for (const content::CarInfo& car : content::builtinCars().realCars()) {
    SCOPED_TRACE(car.carName);
    GameObject* root = st.engine.resources().instantiate(st.scene(), car.templateName);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name, car.templateName + "(Clone)");
    EXPECT_EQ(root->tag, "Car");
    for (const char* name : cars::requiredPartNames()) EXPECT_NE(root->findDeep(name), nullptr) << name;
    for (const std::string& name : cars::mountNames()) EXPECT_NE(root->findDeep(name), nullptr) << name;

    auto* model = root->GetComponent<cars::CarModel>();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->visuals.carName, car.carName);
    EXPECT_EQ(model->Trunk, root->findDeep("TrunkN"));
    EXPECT_EQ(model->Interior, root->findDeep("Interior"));
    EXPECT_EQ(model->mount("ExhaustPos"), root->findDeep("ExhaustPos"));
    EXPECT_EQ(model->visuals.parts.wheels.size(), static_cast<size_t>(car.wheelCount()));

    // the look hub's eleven materials exist, are distinct, carry the car's name and are the
    // very ones the renderers draw with (painting one paints the car)
    const cars::CarMaterials& m = model->visuals.materials;
    const auto all = m.all();
    std::set<const render::Material*> distinct;
    for (const auto& mat : all) {
      ASSERT_NE(mat, nullptr);
      distinct.insert(mat.get());
      EXPECT_EQ(mat->name().rfind(car.carName + "_", 0), 0u) << mat->name();
    }
    EXPECT_EQ(distinct.size(), all.size());
    const auto drawn = materialsUnder(*root);
    for (const auto& mat : all) EXPECT_TRUE(drawn.count(mat.get())) << mat->name() << " is on no renderer";
    EXPECT_TRUE(m.GlassMat->isTransparent());
    EXPECT_TRUE(m.GlassMatIn->isTransparent());
    EXPECT_FALSE(m.BodyMat->isTransparent());
    EXPECT_EQ(m.Killometer->texture("_BaseMap"), model->visuals.textures.KillometrOff.get());
    EXPECT_EQ(m.BodyMat->texture("_EmissionMap"), model->visuals.textures.DirtBody.get());
  }
}

TEST(CarModel, StartsWithLampsOffLowInteriorAndTrunkShut) {
  Stage st;
  GameObject* root = st.engine.resources().instantiate(st.scene(), "Car1");
  ASSERT_NE(root, nullptr);
  for (const char* name : {"HeadLight (L)", "HeadLight (R)", "BackLight (L)", "BackLight (R)"}) {
    auto* l = root->findDeep(name)->GetComponent<Light>();
    ASSERT_NE(l, nullptr) << name;
    EXPECT_FALSE(l->isOn()) << name;
  }
  EXPECT_EQ(root->findDeep("HeadLight (L)")->GetComponent<Light>()->light.type, render::LightType::Spot);
  auto* model = root->GetComponent<cars::CarModel>();
  EXPECT_FALSE(model->Interior->activeSelf());
  EXPECT_TRUE(model->InteriorLow->activeSelf());
  EXPECT_FALSE(model->TrunkScript->activeSelf());
  EXPECT_EQ(model->Trunk->transform.localPosition, model->TrunkClose->transform.localPosition);
  EXPECT_NE(model->TrunkOpen->transform.localRotation, model->TrunkClose->transform.localRotation);
  EXPECT_FALSE(model->Smoke->GetComponent<ParticleSystemComponent>()->isEmitting());
}

TEST(CarModel, FacesForwardWithWheelsWhereTheFiguresPutThem) {
  Stage st;
  for (const content::CarInfo& car : content::builtinCars().realCars()) {
    SCOPED_TRACE(car.carName);
    GameObject* root = st.engine.resources().instantiate(st.scene(), car.templateName);
    const Vec3 fl = root->findDeep("Wheel FL")->transform.localPosition;
    const Vec3 fr = root->findDeep("Wheel FR")->transform.localPosition;
    const Vec3 rl = root->findDeep("Wheel RL")->transform.localPosition;
    // +Z forward, +X right (left wheels at -X), resting on the ground
    EXPECT_NEAR(fl.z - rl.z, car.wheelbase, 1e-4f);
    EXPECT_GT(fl.z, 0.0f);
    EXPECT_NEAR(fr.x - fl.x, car.track, 1e-4f);
    EXPECT_LT(fl.x, 0.0f);
    EXPECT_GT(glm::dot(fr - fl, root->transform.right()), 0.0f);
    EXPECT_NEAR(fl.y, car.wheelRadius, 1e-4f);
    EXPECT_GT(root->findDeep("HeadLight (L)")->transform.position().z, car.length() * 0.45f);
    EXPECT_LT(root->findDeep("BackLight (L)")->transform.position().z, -car.length() * 0.45f);
    EXPECT_LT(root->findDeep("HeadLight (L)")->transform.position().x, 0.0f);
    // the painted body spans the car's length and width and stays under its height
    const auto& bounds = root->findDeep("Body")->GetComponent<MeshRenderer>()->mesh->bounds();
    EXPECT_NEAR(bounds.size().z, car.length(), 0.35f);
    EXPECT_NEAR(bounds.size().x, car.width(), 0.45f);  // mirrors stand out
    EXPECT_LE(bounds.max.y, car.height() + 0.1f);
    EXPECT_GT(root->GetComponent<cars::CarModel>()->visuals.hullCentre.y, 0.0f);
  }
}

TEST(CarModel, CopiesOfOneTemplateShareMeshesButNotPaint) {
  Stage st;
  GameObject* a = st.engine.resources().instantiate(st.scene(), "Car2");
  GameObject* b = st.engine.resources().instantiate(st.scene(), "Car2");
  auto* ra = a->findDeep("Body")->GetComponent<MeshRenderer>();
  auto* rb = b->findDeep("Body")->GetComponent<MeshRenderer>();
  EXPECT_EQ(ra->mesh, rb->mesh);
  EXPECT_NE(ra->sharedMaterials[0], rb->sharedMaterials[0]);  // repainting the garage car leaves other copies alone
  EXPECT_EQ(ra->sharedMaterials[0]->name(), rb->sharedMaterials[0]->name());  // but both keep the same saved paint
}

TEST(CarModel, TaggedPlayerInTheCity) {
  Stage st(2);
  GameObject* root = st.engine.resources().instantiate(st.scene(), "Car1");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->tag, "Player");
  EXPECT_EQ(st.scene().findWithTag("Player"), root);
  // the look hub finds the model through the registry like any other component
  ASSERT_NE(st.engine.registry().find("CarModel"), nullptr);
  EXPECT_EQ(root->componentByTypeName("CarModel"), root->GetComponent<cars::CarModel>());
}

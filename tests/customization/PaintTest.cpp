// The car's paint: the first-start defaults, what is stored and put back in the garage, after a
// restart and on the car the city spawns, the transparency that was never set, the effects of
// fitted catalogue entries on the car's materials, and the random body colour.
#include "customization/catalogue/BodyVinyl.h"
#include "customization/catalogue/Killometr.h"
#include "customization/catalogue/UnderLight.h"
#include "customization/paint/ColorPreview.h"
#include "customization/paint/GetClr.h"
#include "customization/paint/RandomColors.h"
#include "customization/workshop/CustomizePanel.h"
#include "drive/Loadplayer.h"
#include "models/cars/CarModel.h"
#include "platform/graphics/Components.h"
#include "tests/drive/CityRig.h"
#include "tests/garage/GarageRig.h"

namespace kb::testing {
namespace {

class PaintTest : public GarageFixture {
 protected:
  GameObject& car() { return *roster().SpawnedCar; }
  ColorPreview& preview() { return *car().GetComponent<ColorPreview>(); }
  cars::CarMaterials& mats() { return car().GetComponent<cars::CarModel>()->visuals.materials; }
  ui::ColorPicker& picker() { return *scene().findObjectOfType<CustomizePanel>(true)->BC; }
  void openWorkshop() {
    menu().Btn_CarCustom();
    run(0.5f);
  }
  // Paints material i through the workshop as the player does.
  void paint(int i, Color c) {
    scene().findObjectOfType<CustomizePanel>(true)->ChangePartColor(i);
    picker().setColor(c);
  }
};

TEST_F(PaintTest, FirstRunWritesTheModelsOwnColoursOnceAndTheShineDefaults) {
  ownAndSelect(1);
  const ColorPreview& p = preview();
  EXPECT_EQ(SecurePrefs::GetInt(p.firstStartKey()), 1);
  EXPECT_EQ(p.firstStartKey(), "Nasim_DashboardMat");
  const glm::vec4 body = mats().BodyMat->mainColor();
  EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("Nasim_BodyMat_Red"), body.r);
  EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("Nasim_BodyMat_Blue"), body.b);
  for (int i : {1, 2, 4, 6, 7}) EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(p.smoothnessKey(i)), defaultSmoothness(i)) << i;
  EXPECT_FLOAT_EQ(mats().BodyMat->getFloat("_Smoothness"), 0.9f);
  EXPECT_FLOAT_EQ(mats().RingMat->getFloat("_Smoothness"), 0.92f);
  EXPECT_FALSE(SecurePrefs::HasKey(p.Red[0])) << "the tyres get no default";
  // a second run keeps what the player chose
  SecurePrefs::SetFloat("Nasim_BodyMat_Red", 0.05f);
  restartGame();
  checkKeys = true;
  openGarage();
  EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("Nasim_BodyMat_Red"), 0.05f);
  EXPECT_FLOAT_EQ(mats().BodyMat->mainColor().r, 0.05f);
}

// Painted in the garage, the colours, the shine and the transparency are on the car again after a
// restart, in the garage and on the car the city spawns (traffic of the same model keeps its own).
TEST_F(PaintTest, PaintComesBackAfterARestartInTheGarageAndInTheCity) {
  ownAndSelect(1);
  openWorkshop();
  auto* cp = scene().findObjectOfType<CustomizePanel>(true);
  paint(1, {0.1f, 0.6f, 0.2f, 1});
  paint(0, {0.3f, 0.3f, 0.1f, 1});
  ui::Slider s;
  s.setValue(0.4f);
  cp->ChangeMatReflect(&s);  // the tyres' shine
  paint(6, {0.9f, 0.5f, 0.1f, 1});
  s.setValue(0.7f);
  cp->ChangeGlassCutoff(&s);  // the headlight lenses' transparency
  EXPECT_EQ(mats().FrontLightMat->mainColor().a, 0.7f);
  EXPECT_FLOAT_EQ(mats().FrontLightMat->color("_SpecColor").g, 0.5f) << "lenses are painted through their specular colour";

  auto check = [](const cars::CarMaterials& m, const char* where) {
    EXPECT_FLOAT_EQ(m.BodyMat->mainColor().g, 0.6f) << where;
    EXPECT_FLOAT_EQ(m.LasticMat->mainColor().r, 0.3f) << where << ": the tyres' colour";
    EXPECT_FLOAT_EQ(m.LasticMat->getFloat("_Smoothness"), 0.4f) << where << ": the tyres' shine";
    EXPECT_FLOAT_EQ(m.FrontLightMat->color("_SpecColor").r, 0.9f) << where;
    EXPECT_FLOAT_EQ(m.FrontLightMat->mainColor().a, 0.7f) << where;
  };
  restartGame();
  checkKeys = true;
  openGarage();
  check(mats(), "garage");

  SecurePrefs::SetInt("TrafficCarsNum", 6);
  engine().loadSceneNow(2);
  run(1.0f);
  GameObject* player = scene().findWithTag("Player");
  ASSERT_NE(player, nullptr);
  check(player->GetComponent<cars::CarModel>()->visuals.materials, "city");
  for (GameObject* t : scene().findAllWithTag("TrafficCar")) {
    if (auto* m = t->GetComponent<cars::CarModel>(); m && m->visuals.carName == "Nasim") {
      EXPECT_NE(m->visuals.materials.BodyMat->mainColor().g, 0.6f) << "a traffic car wears the player's paint";
    }
  }
}

// Outside the garage the car's preview listens to the loader's paint picker, when it has one.
TEST_F(PaintTest, InTheCityThePreviewListensToTheLoadersPicker) {
  ownAndSelect(1);
  engine().loadSceneNow(2);
  run(1.0f);
  GameObject* player = scene().findWithTag("Player");
  auto* loader = scene().findObjectOfType<Loadplayer>(true);
  ASSERT_TRUE(player && loader);
  auto* p = player->GetComponent<ColorPreview>();
  ASSERT_NE(p, nullptr);
  loader->BodyClr = scene().create("CityPicker").AddComponent<ui::ColorPicker>();
  p->listenToPicker();
  EXPECT_EQ(p->colorPicker, loader->BodyClr);
  loader->BodyClr = nullptr;
  p->listenToPicker();
  EXPECT_EQ(p->colorPicker, nullptr) << "no picker, nothing to listen to";
}

// A transparency never set would read 0 and make the glass vanish: only a stored one applies.
TEST_F(PaintTest, GlassKeepsItsLookUntilATransparencyIsStored) {
  ownAndSelect(1);
  const float factory = mats().GlassMat->mainColor().a;
  EXPECT_GT(factory, 0.2f);
  EXPECT_FALSE(SecurePrefs::HasKey(preview().transparencyKey(2)));
  preview().LoadClr();
  EXPECT_EQ(mats().GlassMat->mainColor().a, factory);
  SecurePrefs::SetFloat(preview().transparencyKey(2), 0.35f);
  preview().LoadClr();
  EXPECT_FLOAT_EQ(mats().GlassMat->mainColor().a, 0.35f);
}

TEST_F(PaintTest, ASpecularMaterialTakesThePickedColourOnlyInItsSpecularColour) {
  ownAndSelect(1);
  openWorkshop();
  const glm::vec4 main = mats().FrontLightMat->mainColor();
  const float bodyRed = SecurePrefs::GetFloat("Nasim_BodyMat_Red");
  paint(6, {0.2f, 0.4f, 0.8f, 1});
  EXPECT_EQ(mats().FrontLightMat->mainColor(), main);
  EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(preview().Blue[6]), 0.8f);
  EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("Nasim_BodyMat_Red"), bodyRed);
}

// Effects of fitted entries: a part wears the first flagged car material; the under-glow entry
// switches the car's projector on with its picture, the "none" entry off.
TEST_F(PaintTest, FittedEntriesWearTheCarsMaterialsAndSwitchTheUnderGlow) {
  ownAndSelect(1);
  GameObject& mount = *car().findDeep("Mounts");
  GameObject& part = scene().create("Part", &mount);
  auto* r = part.AddComponent<MeshRenderer>();
  r->sharedMaterials = {std::make_shared<render::Material>("PartOwn")};
  auto* clr = part.AddComponent<GetClr>();
  clr->Ring = true;
  clr->Body = true;
  GameObject& glow = scene().create("Glow", &mount);
  auto* ul = glow.AddComponent<UnderLight>();
  ul->UnderLightPic = std::make_shared<render::Texture>();
  run(0.5f);
  EXPECT_EQ(r->sharedMaterials[0], mats().RingMat) << "the rim material comes first";
  auto* projector = car().GetComponent<cars::CarModel>()->UnderLight->GetComponent<ProjectorComponent>();
  EXPECT_TRUE(projector->enabled() && projector->projector.enabled);
  EXPECT_EQ(projector->projector.material->texture("_ShadowTex"), ul->UnderLightPic.get());
  GameObject& none = scene().create("NoGlow", &mount);
  none.AddComponent<UnderLight>()->NoUnderLight = true;
  run(0.5f);
  EXPECT_FALSE(projector->enabled());

  // a body vinyl puts its picture on the body; a dial entry its pictures on the speedometer, unlit
  auto vinylMat = std::make_shared<render::Material>("Vinyl");
  vinylMat->setMainTexture(std::make_shared<render::Texture>());
  auto* vinyl = scene().create("Vinyl", &mount).AddComponent<BodyVinyl>();
  vinyl->MainMat = vinylMat;
  vinyl->Body = vinyl->Lastic = true;
  auto* dial = scene().create("Dial", &mount).AddComponent<Killometr>();
  dial->KillometrOff = std::make_shared<render::Texture>();
  dial->KillometrOn = std::make_shared<render::Texture>();
  run(0.2f);
  EXPECT_EQ(mats().BodyMat->mainTexture(), vinylMat->mainTexture());
  EXPECT_EQ(mats().LasticMat->mainTexture(), nullptr) << "only the first flag counts";
  EXPECT_EQ(mats().Killometer->mainTexture(), dial->KillometrOff.get());
}

TEST_F(PaintTest, RandomColoursPickOnlyFromTheirList) {
  render::Material body("Body");
  Random random(7);
  const std::vector<Color> list{{1, 0, 0, 1}, {0, 0, 1, 1}};
  bool red = false, blue = false;
  for (int i = 0; i < 40; ++i) {
    const Color c = paintRandomBody(body, random, list);
    EXPECT_EQ(body.mainColor(), glm::vec4(c.r, c.g, c.b, c.a));
    red = red || c == list[0];
    blue = blue || c == list[1];
    EXPECT_TRUE(c == list[0] || c == list[1]);
  }
  EXPECT_TRUE(red && blue);
}

}  // namespace
}  // namespace kb::testing

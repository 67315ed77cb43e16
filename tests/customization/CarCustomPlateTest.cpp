// Licence plates: the car's text on both plates, the rules a text must keep, plates that follow
// the fitted bumpers' markers of their own car, and the rear plate riding on an open trunk lid.
#include <gtest/gtest.h>

#include "content/Cars.h"
#include "core/GameFixture.h"
#include "core/StoredKeys.h"
#include "customization/CarCustom.h"
#include "customization/plates/Plak.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Scene.h"
#include "platform/store/Prefs.h"
#include "platform/ui/WorldText.h"
#include "scenes/CarTemplates.h"

namespace kb {
namespace {

class PlateTest : public testing::GameFixture {
 protected:
  PlateTest() { checkKeys = true; }
  void SetUp() override {
    GameFixture::SetUp();
    loadTestScene([](Scene& s) { ensureCarTemplates(s.engine().resources(), content::builtinCars()); });
  }
  CarCustom& spawn(const std::string& templ, Vec3 at) {
    GameObject* car = engine().resources().instantiate(*engine().activeScene(), templ);
    car->transform.setPosition(at);
    return *car->GetComponent<CarCustom>();
  }
  static Plak& plak(CarCustom& c) { return *c.gameObject().GetComponentInChildren<Plak>(true); }
  static float dist(GameObject* a, GameObject* b) { return glm::length(a->transform.position() - b->transform.position()); }
};

TEST(PlateText, KeepsToPersianAndLatinLettersDigitsAndSpacesUpToTwelve) {
  struct Case {
    const char* text;
    bool fits;
  };
  const Case cases[] = {
      {"", true},
      {"KB 2026", true},
      {"۱۲ ب ۳۴۵ ۶۷", true},                 // Persian digits and a letter
      {"ﺏ ﻼﭘ", true},                         // shaped forms, as the workshop hands them over
      {"ABCDEFGHIJKL", true},                 // twelve
      {"ABCDEFGHIJKLM", false},               // thirteen
      {"۱۲۳۴۵۶۷۸۹۰۱۲۳", false},              // thirteen Persian digits (two bytes each)
      {"AB/12", false},
      {"a<b>", false},
      {"AB\n12", false},
      {"\xff\xfe", false},                    // not UTF-8
      {"\xc1\x89", false},                    // an overlong 'I'
      {"\xe0\x81\x81", false},                // an overlong 'A' in three bytes
  };
  for (const Case& k : cases) EXPECT_EQ(CarCustom::plateTextFits(k.text), k.fits) << k.text;
}

TEST_F(PlateTest, TheStoredTextShowsOnBothPlatesAndANewTextIsStoredAndShownAtOnce) {
  SecurePrefs::SetString(keys::carPlate("Car2(Clone)"), "IR 42");
  CarCustom& c = spawn("Car2", {0, 0, 0});
  CarCustom& bare = spawn("Car1", {10, 0, 0});
  frames(70);
  Plak& p = plak(c);
  EXPECT_EQ(c.Platepos, &p.gameObject());
  EXPECT_EQ(p.PlateTxt->text, "IR 42");
  EXPECT_EQ(p.PlateTxtB->text, "IR 42");
  EXPECT_EQ(plak(bare).PlateTxt->text, "");  // nothing stored: empty plates

  c.setPlateText("ABC 123");
  EXPECT_EQ(SecurePrefs::GetString(keys::carPlate("Car2(Clone)")), "ABC 123");
  EXPECT_EQ(p.PlateTxt->text, "ABC 123");
  EXPECT_EQ(p.PlateTxtB->text, "ABC 123");
  c.setPlateText("ABC/123 with far too many");  // refused: the plate keeps its text
  EXPECT_EQ(c.CarPlate, "ABC 123");
  EXPECT_EQ(SecurePrefs::GetString(keys::carPlate("Car2(Clone)")), "ABC 123");
}

// Two cars of one model: each one's plates hang at its own markers, also after a bumper with
// its own marker is fitted to the second.
TEST_F(PlateTest, PlatesFollowTheMarkersOfTheirOwnCarAndOfAFittedBumper) {
  CarCustom& a = spawn("Car1", {0, 0, 0});
  CarCustom& b = spawn("Car1", {30, 0, 0});
  frames(70);
  for (CarCustom* c : {&a, &b}) {
    Plak& p = plak(*c);
    EXPECT_LT(dist(p.Plate, c->gameObject().findDeep("PlatePos Front")), 1e-4f);
    EXPECT_LT(dist(p.PlateB.get(), c->gameObject().findDeep("PlatePos Rear")), 1e-4f);
  }
  // a front bumper carrying its marker 10 cm lower and 5 cm further out
  Scene& s = *engine().activeScene();
  GameObject& bumper = s.create("FBump_2", &b.gameObject());
  GameObject& mark = s.create("PlatePos Front", &bumper);
  mark.transform.setPosition(b.gameObject().findDeep("PlatePos Front")->transform.position() + Vec3(0, -0.1f, 0.05f));
  b.setpos();
  frames(30);
  EXPECT_LT(dist(plak(b).Plate, &mark), 1e-4f);
  EXPECT_LT(dist(plak(a).Plate, a.gameObject().findDeep("PlatePos Front")), 1e-4f);  // the other car's stay
}

TEST_F(PlateTest, TheRearPlateRidesOnTheOpenLidAndComesBackAfterItCloses) {
  CarCustom& c = spawn("Car1", {0, 0, 0});  // a hatchback: its plate sits on the tailgate
  ASSERT_TRUE(c.TrunkPlate);
  frames(70);
  Plak& p = plak(c);
  const Vec3 closed = p.PlateB->transform.position();
  c.OpenTrunk();
  EXPECT_EQ(p.PlateB->parent(), c.Trunk);
  EXPECT_GT(glm::length(p.PlateB->transform.position() - closed), 0.2f);  // up with the lid
  p.SetPos();  // a catalogue step while it is open leaves it on the lid
  EXPECT_EQ(p.PlateB->parent(), c.Trunk);
  c.CloseTrunk();
  EXPECT_LT(glm::length(p.PlateB->transform.position() - closed), 1e-4f);
  EXPECT_EQ(p.PlateB->parent(), c.Trunk);  // still on the lid until 0.1 s later
  frames(8);
  EXPECT_EQ(p.PlateB->parent(), &p.gameObject());
}

TEST_F(PlateTest, APlateEntryReplacedWhileTheTrunkIsOpenTakesItsRearPlateOffTheLid) {
  CarCustom& c = spawn("Car1", {0, 0, 0});
  frames(70);
  c.OpenTrunk();
  engine().activeScene()->destroy(plak(c).gameObject());
  frames(2);
  EXPECT_EQ(c.Trunk->findChild("Plate Rear"), nullptr);
  EXPECT_EQ(c.Platepos, nullptr);
}

// A plate style from the catalogue: an entry with its own two plates and a Plak (made by name, as
// the catalogue does); the car's own plates step aside and the new ones carry the text.
TEST_F(PlateTest, AFittedPlateStyleTakesOverFromTheCarsOwnPlatesAndKeepsTheText) {
  // the black plate style of the catalogue, stored for this car before it is made
  SecurePrefs::SetInt(*keys::catalogueSlotKey("PlatePartsCar1(Clone)PlatePos Front"), 2);
  CarCustom& c = spawn("Car1", {0, 0, 0});
  c.setPlateText("KB 77");
  frames(70);
  ASSERT_NE(c.Platepos, nullptr);
  EXPECT_EQ(c.Platepos->name, "Plate2(Clone)");
  EXPECT_FALSE(c.gameObject().findChild("PlakDefault")->activeSelf());
  Plak& p = *c.Platepos->GetComponent<Plak>();
  ASSERT_NE(p.PlateTxtB, nullptr);
  EXPECT_EQ(p.PlateTxt->text, "KB 77");
  EXPECT_EQ(p.PlateTxtB->text, "KB 77");
  EXPECT_LT(dist(p.Plate, c.gameObject().findDeep("PlatePos Front")), 1e-4f);
  EXPECT_LT(dist(p.PlateB.get(), c.gameObject().findDeep("PlatePos Rear")), 1e-4f);
}

}  // namespace
}  // namespace kb

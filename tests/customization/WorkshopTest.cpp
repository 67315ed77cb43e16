// The workshop in the real garage: the slot buttons each car's flags allow, the paint panel's
// choice of material with its sliders and cameras, the paid saves, the spacer sliders, the plate
// text, the camera rig and the program-wide picker outliving its scene.
#include <tuple>

#include "customization/paint/ColorPreview.h"
#include "customization/plates/PlateChanger.h"
#include "customization/workshop/CameraMovment.h"
#include "customization/workshop/CustomizePanel.h"
#include "customization/workshop/WheelTransformSlider.h"
#include "platform/input/Input.h"
#include "platform/ui/ColorPicker.h"
#include "tests/garage/GarageRig.h"

namespace kb::testing {
namespace {

class WorkshopTest : public GarageFixture {
 protected:
  CustomizePanel& panel() { return *scene().findObjectOfType<CustomizePanel>(true); }
  void openWorkshop() {
    menu().Btn_CarCustom();
    run(0.5f);
  }
  void setGems(int gems) { wallet().setGem(gems); }
  ColorPreview& preview() { return *roster().SpawnedCar->GetComponent<ColorPreview>(); }
  bool shown(GameObject* o) { return o && o->activeSelf(); }
  std::vector<std::string> shownFlagButtons() {
    std::vector<std::string> out;
    for (const auto* slot : WorkshopSlots::buttonSlots())
      if (!slot->flag.empty() && shown(panel().slots.button(slot->button))) out.emplace_back(slot->button);
    return out;
  }
  std::vector<std::string> expectedButtons(const content::CarInfo& car) {
    std::vector<std::string> out;
    for (const auto* slot : WorkshopSlots::buttonSlots())
      if (!slot->flag.empty() && car.slots.has(slot->flag)) out.emplace_back(slot->button);
    return out;
  }
};

// Going through the whole roster: every car shows exactly the buttons of its flags as soon as the
// menu opens the workshop (the buttons of the car before it never linger), and still after the
// delayed second pass.
TEST_F(WorkshopTest, EachCarShowsTheSlotButtonsOfItsFlagsAtOnceAndAfterTheDelayedPass) {
  ownAndSelect(1);
  const content::CarTable& table = content::builtinCars();
  std::vector<std::string> seen;
  for (int i = 0; i < table.count(); ++i) {
    const content::CarInfo& car = *table.atRoster(roster().carnumber);
    seen.push_back(car.carName);
    menu().Btn_CarCustom();
    EXPECT_EQ(shownFlagButtons(), expectedButtons(car)) << car.carName << ", at once";
    run(0.3f);
    EXPECT_EQ(shownFlagButtons(), expectedButtons(car)) << car.carName << ", after the delayed pass";
    EXPECT_EQ(panel().Car, roster().SpawnedCar);
    menu().Btn_Back();
    roster().nextcar();
    run(0.2f);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), table.count());
  // the cars differ in their slots, so the check above saw buttons come and go
  EXPECT_NE(expectedButtons(*table.byCarName("Nasim")), expectedButtons(*table.byCarName("Karvan")));
}

// ChangePartColor by material: which slider shows and which camera. A number outside the eight
// leaves both where the case before put them; the picker then paints nothing.
TEST_F(WorkshopTest, ChangePartColorPicksSlidersAndCameraAndIgnoresNumbersOutsideTheEight) {
  ownAndSelect(1);
  openWorkshop();
  CustomizePanel& cp = panel();
  struct Case {
    int get;
    bool reflect, cutoff, interior;
  };
  const Case cases[] = {{0, true, false, false}, {3, false, false, true}, {1, true, false, false},
                        {2, false, true, false}, {9, false, true, false}, {5, true, false, false},
                        {4, false, false, false}, {3, false, false, true}, {8, false, false, true},
                        {6, false, true, false}, {7, false, true, false}};
  for (const Case& c : cases) {
    cp.ChangePartColor(c.get);
    EXPECT_EQ(preview().MatNum, c.get);
    EXPECT_EQ(shown(cp.BodyReflect), c.reflect) << "ChangePartColor(" << c.get << ")";
    EXPECT_EQ(shown(cp.WindowCutoff), c.cutoff) << "ChangePartColor(" << c.get << ")";
    EXPECT_EQ(cp.cameramode, c.interior) << "ChangePartColor(" << c.get << ")";
    EXPECT_EQ(shown(cp._interiorCamera), c.interior);
    EXPECT_EQ(shown(cp._tpsCamera), !c.interior);
    EXPECT_TRUE(shown(cp.ColorPnl));
  }
  run(0.5f);  // the preview is bound to the workshop's picker by now
  ASSERT_EQ(preview().colorPicker, cp.BC);
  cp.ChangePartColor(9);
  const std::string bodyRed = preview().Red[1];
  const float before = SecurePrefs::GetFloat(bodyRed);
  cp.BC->setColor({0.1f, 0.2f, 0.9f, 1});
  ui::Slider slider;
  cp.ChangeMatReflect(&slider);
  cp.ChangeGlassCutoff(&slider);
  EXPECT_EQ(SecurePrefs::GetFloat(bodyRed), before);
  for (int i = 0; i < ColorPreview::kMaterials; ++i) {
    EXPECT_FALSE(SecurePrefs::HasKey(preview().transparencyKey(i))) << i;
  }
  // back on a real material the picker paints again
  cp.ChangePartColor(1);
  cp.BC->setColor({0.3f, 0.2f, 0.9f, 1});
  EXPECT_FLOAT_EQ(SecurePrefs::GetFloat(bodyRed), 0.3f);
}

// The two saves cost 3 gems: 2 are refused with the funds notice, 3 are enough and leave 0.
TEST_F(WorkshopTest, SavesCostThreeGemsAndTwoAreRefused) {
  ownAndSelect(1);
  openWorkshop();
  CustomizePanel& cp = panel();
  using Save = void (CustomizePanel::*)();
  const std::tuple<const char*, Save, GameObject*> saves[] = {{"SaveSpacer", &CustomizePanel::SaveSpacer, cp._saveSpacer},
                                                              {"SaveSuspension", &CustomizePanel::SaveSuspension, cp._saveSuspension}};
  for (const auto& [name, save, button] : saves) {
    cp.OpenSuspensions();
    setGems(2);
    (cp.*save)();
    EXPECT_EQ(SecurePrefs::GetInt("RZG"), 2) << name;
    EXPECT_TRUE(shown(button)) << name;
    GameObject* notice = scene().find("Shop");
    ASSERT_TRUE(notice && notice->activeInHierarchy()) << name << ": the funds notice opens";
    notice->SetActive(false);
    EXPECT_EQ(wallet().TxtGem->text, "2");
    setGems(3);
    (cp.*save)();
    EXPECT_EQ(SecurePrefs::GetInt("RZG"), 0) << name;
    EXPECT_FALSE(shown(button)) << name;
    EXPECT_EQ(wallet().TxtGem->text, "0");
  }
  // the suspension save stored the set-up
  EXPECT_TRUE(Prefs::HasKey("Car1(Clone)_FrontSuspensionsDistance"));
}

// The spacer sliders move both wheels of their axle; going back keeps what is on screen.
TEST_F(WorkshopTest, SpacerSlidersMoveBothWheelsOfTheirAxle) {
  ownAndSelect(1);
  openWorkshop();
  CustomizePanel& cp = panel();
  cp.OpenSuspensions();
  WheelTransformSlider& wt = *cp.wheelTransform;
  ASSERT_NE(wt.FrontLeftWheel, nullptr);
  wt.frontSlider->setValue(0.08f);
  wt.rearSlider->setValue(0.05f);
  const auto& wheels = figures().wheels;
  EXPECT_FLOAT_EQ(wheels[0].offset, 0.08f);
  EXPECT_FLOAT_EQ(wheels[1].offset, 0.08f);
  EXPECT_FLOAT_EQ(wheels[2].offset, 0.05f);
  EXPECT_FLOAT_EQ(wheels[3].offset, 0.05f);
  cp.BackBtn();
  run(0.1f);
  EXPECT_FLOAT_EQ(figures().wheels[0].offset, 0.08f) << "the hydraulics revert, the spacers stay as shown";
  EXPECT_TRUE(shown(cp.MainButtons));
  EXPECT_FALSE(shown(cp.SuspensionPnl));
}

TEST_F(WorkshopTest, PlateTextHoldsTenLettersDigitsAndSpaces) {
  const std::pair<const char*, bool> cases[] = {
      {"12 ABC 34", true},   {"۱۲ ب ۳۴۵", true},     {"ایران ۲۲", true},    {"ﺍﯾﺮﺍﻥ", true},  // shaped text shown again
      {"", false},           {"   ", false},          {"ABCDEFGHIJK", false}, {"AB-12", false},
      {"<b>", false},        {"car\nplate", false},   {"ABCDEFGHIJ", true}};
  for (const auto& [text, ok] : cases) EXPECT_EQ(PlateChanger::validPlateText(text), ok) << '"' << text << '"';
}

TEST_F(WorkshopTest, APlateTextCostsItsPriceAndANonPlateTextCostsNothing) {
  ownAndSelect(1);
  openWorkshop();
  CustomizePanel& cp = panel();
  cp.OpenPlateChanger();
  EXPECT_TRUE(shown(cp.ChangePlatetxtPnl));
  PlateChanger& plate = *cp.PlateTxtPnl->GetComponent<PlateChanger>();
  setGems(plate.PlatePrice);
  plate.InputTxt->setText("AB-12");
  plate.ChangeText();
  EXPECT_EQ(SecurePrefs::GetInt("RZG"), plate.PlatePrice) << "a text no plate holds is refused before the charge";
  plate.InputTxt->setText("12 ب 345");
  setGems(plate.PlatePrice - 1);
  plate.ChangeText();
  EXPECT_EQ(SecurePrefs::GetInt("RZG"), plate.PlatePrice - 1);
  EXPECT_TRUE(plate.PlateTxt.empty());
  setGems(plate.PlatePrice);
  plate.ChangeText();
  EXPECT_EQ(SecurePrefs::GetInt("RZG"), 0);
  EXPECT_FALSE(plate.PlateTxt.empty());
}

// The rig keeps to its waypoints: still with no speed, and an index past the end means the last one.
TEST_F(WorkshopTest, CameraRigStaysAtItsFirstWaypointWithoutSpeedAndClampsItsIndex) {
  loadTestScene([](Scene& s) {
    GameObject& a = s.create("A");
    a.transform.localPosition = {0, 2, 0};
    GameObject& b = s.create("B");
    b.transform.localPosition = {10, 2, 0};
    auto* still = s.create("Still").AddComponent<CameraMovment>();
    still->CameraWaypoints = {&a, &b};
    still->CameraPositions = 1;
    still->LerpSpeed = 0;
    auto* past = s.create("Past").AddComponent<CameraMovment>();
    past->CameraWaypoints = {&a, &b};
    past->CameraPositions = 7;
    past->LerpSpeed = 100;
    auto* none = s.create("None").AddComponent<CameraMovment>();
    none->CameraPositions = 3;
  });
  frames(30);
  EXPECT_EQ(scene().find("Still")->transform.position(), Vec3(0, 2, 0));
  EXPECT_NEAR(scene().find("Past")->transform.position().x, 10.0f, 1e-3f);
  EXPECT_EQ(scene().find("None")->transform.position(), Vec3(0, 0, 0));
}

// The garage's picker is published program-wide; it must not outlive the garage.
TEST_F(WorkshopTest, TheProgramWidePickerGoesWithTheGarage) {
  ownAndSelect(1);
  openWorkshop();
  EXPECT_EQ(CustomizePanel::bodyClr(), panel().BC);
  engine().loadSceneNow(0);
  frames(2);
  EXPECT_EQ(CustomizePanel::bodyClr(), nullptr);
}

// The catalogue's slot panels are found by name under the workshop: opening one shows it alone
// with the catalogue's buttons, and the garage menu's back shows them all again.
TEST_F(WorkshopTest, ASlotPanelOpensAloneAndTheMenusBackShowsThemAll) {
  ownAndSelect(1);
  GameObject& shop = *menu().CustomShop;
  GameObject& spoiler = *shop.findDeep("SpoilerScript");
  GameObject& ring = *shop.findDeep("RingScript");
  GameObject& buttons = *shop.findDeep("CustomizeButtons");
  openWorkshop();
  CustomizePanel& cp = panel();
  EXPECT_EQ(cp.slots.panel("SpoilerScript"), &spoiler);
  EXPECT_EQ(cp.CustomizeButtons, &buttons);
  cp.slots.button("RingBtn")->GetComponent<ui::Button>()->onClick.fire();
  EXPECT_TRUE(ring.activeSelf());
  EXPECT_FALSE(spoiler.activeSelf());
  EXPECT_TRUE(buttons.activeSelf()) << "the catalogue's buttons come up over the slot";
  EXPECT_FALSE(shown(cp.MainButtons));
  EXPECT_TRUE(shown(cp.BackButton));
  menu().Btn_Back();
  EXPECT_TRUE(spoiler.activeSelf());
  EXPECT_TRUE(ring.activeSelf());
}

// Dragging on the car turns the camera round it and the wheel brings it nearer; a drag that
// starts on the interface, or any drag while the workshop is closed, leaves it alone.
TEST_F(WorkshopTest, DraggingOffTheInterfaceOrbitsTheCameraWhileTheWorkshopIsOpen) {
  ownAndSelect(1);
  CameraOrbit& orbit = *scene().findObjectOfType<CameraOrbit>(true);
  input::Input& in = input::of(engine());
  auto drag = [&](bool overUi) {
    const float yaw = orbit.yaw;
    in.beginFrame();
    in.setPointerOverUi(overUi);
    in.setPointerPosition({400, 400});
    in.setPointerDown(true);
    frames(1);
    for (int i = 1; i <= 5; ++i) {
      in.beginFrame();
      in.setPointerPosition({400.0f + 20.0f * i, 400});
      frames(1);
    }
    in.beginFrame();
    in.setPointerDown(false);
    frames(1);
    return orbit.yaw - yaw;
  };
  EXPECT_EQ(drag(false), 0.0f) << "the workshop is closed";
  openWorkshop();
  EXPECT_NEAR(drag(false), 100.0f * orbit.degreesPerPixel, 1e-3f);
  EXPECT_EQ(drag(true), 0.0f) << "the drag began on a button";
  const float distance = orbit.distance;
  in.beginFrame();
  in.setPointerOverUi(false);
  in.addScroll(2);
  frames(1);
  EXPECT_LT(orbit.distance, distance);
  for (int i = 0; i < 50; ++i) orbit.Zoom(1);
  EXPECT_EQ(orbit.distance, orbit.minDistance);
  in.reset();
}

}  // namespace
}  // namespace kb::testing

// The garage menu and the profile: the welcome flow, panel switching, the traffic setting, the
// drive start, name and avatar.
#include <algorithm>

#include "core/SceneLoading.h"
#include "core/StoredKeys.h"
#include "media/ScreenShot.h"
#include "platform/graphics/Collect.h"
#include "platform/graphics/Components.h"
#include "platform/simulation/ChaseCamera.h"
#include "platform/ui/Layout.h"
#include "scenes/garage/Garage.h"
#include "tests/garage/GarageRig.h"

namespace kb::testing {
namespace {

using MenuTest = GarageFixture;

TEST_F(MenuTest, NewPlayerGetsTheRosterAndWelcomeAndCannotLeaveWithoutACar) {
  openGarage();
  EXPECT_TRUE(visible("CarBuy"));
  EXPECT_TRUE(visible("Welcome"));
  EXPECT_FALSE(visible("MainMenu"));
  menu().Btn_Back();
  EXPECT_TRUE(visible("MostBuyCar"));
  EXPECT_TRUE(visible("CarBuy")) << "the notice opens on top of the roster";
}

// Photo mode from the garage menu: its own chase camera frames the car and the framing it opened
// with comes back on closing.
TEST_F(MenuTest, PhotoModeFramesTheCarWithItsOwnCameraAndClosingPutsTheFramingBack) {
  ownAndSelect(1);
  auto press = [&](const std::string& path) { obj(path).GetComponent<ui::Button>()->onClick.fire(); };
  ScreenShot& photo = *scene().findObjectOfType<ScreenShot>(true);
  ChaseCamera& chase = *photo.camera;
  const float distance = chase.distance;
  press("Btn_ScreenShot");
  EXPECT_TRUE(visible("ScreenShot"));
  EXPECT_TRUE(photo.cameraObject->activeSelf());
  EXPECT_EQ(activeCamera(scene()), photo.cameraObject->GetComponent<Camera>());
  run(0.5f);
  const Vec3 framed = photo.cameraObject->transform.position();
  EXPECT_LT(glm::length(framed - roster().SpawnedCar->transform.position()), distance + 2.0f) << "the camera stands by the car";
  photo.sliders[1]->setValue(11);  // distance
  EXPECT_EQ(chase.distance, 11);
  press("/Canvas/ScreenShot/Ui/Btn_Back");
  EXPECT_FALSE(visible("ScreenShot"));
  EXPECT_TRUE(visible("MainMenu"));
  EXPECT_FALSE(photo.cameraObject->activeSelf());
  EXPECT_EQ(chase.distance, distance);
}

TEST_F(MenuTest, PanelsOpenOneAtATimeAndBackReturnsToTheMainMenu) {
  ownAndSelect(1);
  EXPECT_TRUE(visible("MainMenu"));
  const char* panels[] = {"CarBuy", "CustomShop", "TuningShop", "AfterMarket", "ScreenShot", "StartGame"};
  void (UiManager::*opens[])() = {&UiManager::Btn_CarBuy, &UiManager::Btn_CarCustom, &UiManager::OpenTuningShop,
                                  &UiManager::OpenAfterMarket, &UiManager::OpenScreenShot, &UiManager::StartG};
  for (int i = 0; i < 6; ++i) {
    (menu().*opens[i])();
    for (int j = 0; j < 6; ++j) EXPECT_EQ(visible(panels[j]), i == j) << panels[i] << " open, " << panels[j];
    EXPECT_FALSE(visible("MainMenu"));
    menu().Btn_Back();
    EXPECT_TRUE(visible("MainMenu")) << panels[i];
    EXPECT_TRUE(visible("Header")) << panels[i];
    EXPECT_FALSE(menu()._customCamera->activeSelf()) << panels[i];
  }
  menu().OpenScreenShot();
  EXPECT_FALSE(visible("Header"));
  EXPECT_TRUE(menu()._customCamera->activeSelf());
}

TEST_F(MenuTest, TrafficSliderStoresWholeCars) {
  openGarage();
  for (auto [in, out] : {std::pair{7.9f, 7}, std::pair{0.2f, 0}, std::pair{12.0f, 12}}) {
    menu().SetTrafficNum(in);
    EXPECT_EQ(SecurePrefs::GetInt("TrafficCarsNum"), out) << in;
  }
}

TEST_F(MenuTest, DriveLoadsTheCityBehindTheLoadingBar) {
  ownAndSelect(1);
  menu().StartG();
  scene().find("Btn_City")->GetComponent<ui::Button>()->press();
  EXPECT_TRUE(menu().Loading->activeSelf());
  for (int i = 0; i < 120 && engine().activeSceneIndex() != 2; ++i) engine().frame();
  EXPECT_EQ(engine().activeSceneIndex(), 2);
}

TEST_F(MenuTest, WelcomeRefusesAnEmptyNameThenStoresNameAndAvatar) {
  openGarage();
  menu().setNameAvt();
  EXPECT_TRUE(menu().Errortxt->gameObject().activeSelf());
  EXPECT_TRUE(visible("Welcome"));
  EXPECT_EQ(SecurePrefs::GetInt("us"), 0);

  profile().NxtAvatar();
  profile().NxtAvatar();
  menu().UsernameB->setText("سارا");
  menu().setNameAvt();
  EXPECT_FALSE(visible("Welcome"));
  EXPECT_EQ(SecurePrefs::GetString("User_Name"), "سارا");
  EXPECT_EQ(SecurePrefs::GetInt("us"), 1);
  EXPECT_EQ(SecurePrefs::GetInt("ProfilePic"), 2);
  EXPECT_EQ(menu().UserName->text, "سارا");
  EXPECT_EQ(menu().Avatar->sprite, menu().Avatars[2]);
  // The typed name never enters a key: the per-user keys still end in the empty "UserName", so the
  // next garage's wallet finds its own grant flag and grants nothing again.
  EXPECT_EQ(keys::firstStart(), "FirstStart0");
  const int32_t coins = SecurePrefs::GetInt("RZC");
  openGarage(0.1f);
  EXPECT_EQ(SecurePrefs::GetInt("RZC"), coins) << "the name never enters a key";
}

TEST_F(MenuTest, ProfileShowsGuestBrowsesRoundAndStoresOnlyOnChange) {
  openGarage();
  EXPECT_EQ(profile().Username->text, "Guest Player");
  EXPECT_EQ(menu().UserName->text, "") << "the header has no guest name";
  const int n = static_cast<int>(profile().Avatars.size());
  ASSERT_GE(n, 6);
  profile().PrvAvatar();
  EXPECT_EQ(profile().AvatarNum, n - 1);
  EXPECT_EQ(profile().Avatar->sprite, profile().Avatars[n - 1]);
  profile().NxtAvatar();
  EXPECT_EQ(profile().AvatarNum, 0);
  profile().NxtAvatar();
  EXPECT_EQ(SecurePrefs::GetInt("ProfilePic"), 0) << "browsing stores nothing";
  profile().ChangeAvatar();
  EXPECT_EQ(SecurePrefs::GetInt("ProfilePic"), 1);
  EXPECT_EQ(menu().Avatar->sprite, menu().Avatars[1]);

  profile().UserName->setText("");
  profile().ChangeUserName();
  EXPECT_EQ(SecurePrefs::GetInt("us"), 1);
  EXPECT_EQ(profile().Username->text, "");
  openGarage(0.1f);
  EXPECT_EQ(profile().Username->text, "") << "an empty stored name is not the guest";
  EXPECT_EQ(profile().AvatarNum, 1);
}

// The welcome panel opens over the roster: the whole screen behind it dims (and takes the
// touches), its dialog is opaque, so the buy bar no longer shows through.
TEST_F(MenuTest, TheWelcomePanelDimsTheRosterBehindIt) {
  openGarage();
  const Vec2 screen{1280, 720};
  GameObject& w = obj("Welcome");
  GameObject& buy = obj("Btn_Buy");
  ASSERT_TRUE(visible("Btn_Buy"));
  GameObject& backdrop = obj("/Canvas/Welcome/Dim");
  EXPECT_TRUE(ui::rectOf(backdrop, screen).contains(ui::rectOf(buy, screen).center()));
  const auto* dim = backdrop.GetComponent<ui::Image>();
  ASSERT_NE(dim, nullptr);
  EXPECT_GE(dim->color.a, 0.5f);
  EXPECT_TRUE(dim->raycastTarget);
  EXPECT_FLOAT_EQ(obj("/Canvas/Welcome/Card").GetComponent<ui::Image>()->color.a, 1.0f);
  // drawn after the roster, so over it
  const auto& order = obj("Canvas").children();
  EXPECT_GT(std::find(order.begin(), order.end(), &w) - order.begin(), std::find(order.begin(), order.end(), &obj("CarBuy")) - order.begin());
}

// A name given in the welcome panel shows in the profile panel the next time it opens, in the
// same garage visit.
TEST_F(MenuTest, TheProfilePanelShowsTheNameGivenSinceTheGarageOpened) {
  openGarage();
  EXPECT_EQ(profile().Username->text, "Guest Player");
  profile().NxtAvatar();
  menu().UsernameB->setText("سارا");
  menu().setNameAvt();
  obj("/Canvas/Header/AvatarFrame").GetComponent<ui::Button>()->press();
  EXPECT_TRUE(visible("ProfilePanel"));
  EXPECT_EQ(profile().Username->text, "سارا");
  EXPECT_EQ(profile().Avatar->sprite, profile().Avatars[1]);
}

TEST_F(MenuTest, ThePowerBarsEndAtTheRostersFullyTunedBest) {
  openGarage();
  const build::garage::BarRanges r = build::garage::barRanges(content::builtinCars());
  EXPECT_FLOAT_EQ(tuning().MaxSpeed->maxValue(), r.speed);
  EXPECT_FLOAT_EQ(tuning().Braak->maxValue(), r.brake);
  EXPECT_FLOAT_EQ(tuning().EnginePower->maxValue(), r.engine);
  // and the shop stops each upgrade where the car table says
  const content::ShopPrices& shop = content::builtinCars().shop;
  EXPECT_EQ(tuning().EngineCap, shop.engineCap);
  EXPECT_EQ(tuning().BrakeCap, shop.brakeCap);
  EXPECT_EQ(tuning().SpeedCap, shop.speedCap);
}

}  // namespace
}  // namespace kb::testing

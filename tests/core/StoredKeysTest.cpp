// The list of stored keys: the texts it composes, which keys it holds, the check that refuses the
// others, and a store saved by an earlier build that must read the same through it.
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "app/runner/GameHooks.h"
#include "app/runner/Runner.h"
#include "core/StoredKeys.h"
#include "tests/garage/GarageRig.h"

using namespace kb;
namespace fs = std::filesystem;

namespace {

using content::AftermarketPart;
using keys::Store;
using keys::Type;

// Saved games hold these texts: a change to any of them loses the player's state.
TEST(StoredKeys, ComposedKeysKeepTheTextsSavedGamesHold) {
  const struct {
    std::string composed, text;
  } cases[] = {
      {keys::carOwned("Nasim"), "Nasim"},
      {keys::engineLevel("Nasim"), "EngineNasim"},
      {keys::brakeLevel("Nasim"), "BrakeNasim"},
      {keys::speedLevel("Nasim"), "SpeedNasim"},
      {keys::smokeKit("Nasim"), "SmokeNasim"},
      {keys::penumaticKit("Nasim"), "PenuNasim"},
      {keys::partLevel(AftermarketPart::Headers, "Sahel"), "HeadersSahel"},
      {keys::partLevel(AftermarketPart::KitMakesh, "Sahel"), "KitMakeshSahel"},
      {keys::partLevel(AftermarketPart::PortC, "Sahel"), "PortCSahel"},
      {keys::partLevel(AftermarketPart::ExhaustSystem, "Sahel"), "ExhaustSystemSahel"},
      {keys::vehicleKey("Car1(Clone)", keys::setup::FuelTank), "Car1(Clone)_FuelTank"},
      {keys::vehicleKey("Car1(Clone)", keys::setup::Nos), "Car1(Clone)NOS"},
      {keys::vehicleKey("Car1(Clone)", keys::setup::EngineInertia), "Car1(Clone)_EngineInteria"},
      {keys::firstStart(), "FirstStart0"},  // no store bound: the user suffix reads empty
      {keys::level(), "Level"},
      {keys::levelXp(), "LevelXp"},
      {keys::levelMaxXp(), "LevelMaxXp"},
      {std::string(keys::LevelStarted), "StartLevell"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.composed, c.text);
}

TEST(StoredKeys, TheListHoldsEachKeyInItsOwnStoreOnly) {
  const struct {
    Store store;
    std::string key;
    bool listed;
    Type type;
  } cases[] = {
      {Store::Secure, "RZC", true, Type::Int},
      {Store::Secure, "RZMS", true, Type::String},
      {Store::Secure, "User_Name", true, Type::String},
      {Store::Secure, "FirstStart0", true, Type::Int},
      {Store::Prefs, "Up4", true, Type::Int},
      {Store::Secure, "Karvan", true, Type::Int},  // ownership: a car name alone
      {Store::Secure, "PoliKarvan", true, Type::Int},
      {Store::Prefs, "Car7(Clone)RevLimiter", true, Type::Int},
      {Store::Prefs, "Car1(Clone)_MaxEngineRpm", true, Type::Float},
      {Store::Prefs, "Car1(Clone)_HeadlightsColor_a", true, Type::Colour},
      // not keys of the game
      {Store::Prefs, "CarN", false, {}},           // a SecurePrefs key asked of Prefs
      {Store::Secure, "Up4", false, {}},
      {Store::Secure, "EngineNobody", false, {}},  // no such car
      {Store::Secure, "Engine", false, {}},
      {Store::Secure, "FirstStart0Sara", false, {}},  // the stored user suffix is empty
      {Store::Prefs, "_FuelTank", false, {}},      // no vehicle name
      {Store::Prefs, "Car1(Clone)_HeadlightsColor", false, {}},  // a colour is kept in channels only
      {Store::Secure, "HeadersNasim", true, Type::Int},
      {Store::Prefs, "HeadersNasim", false, {}},
  };
  for (const auto& c : cases) {
    const keys::KeyInfo* k = keys::find(c.store, c.key);
    EXPECT_EQ(k != nullptr, c.listed) << keys::storeName(c.store) << " " << c.key;
    if (k && c.listed) {
      EXPECT_EQ(k->type, c.type) << c.key;
    }
  }
}

struct StoredKeysGame : kb::testing::GarageFixture {
  void SetUp() override {
    GarageFixture::SetUp();
    keys::clearUnlistedSeen();
  }
  // The game on a copy of the store fixture (the key check is on in every garage fixture).
  void startOnFixture() {
    game.reset();
    fs::remove_all(dir);
    fs::copy(KB_STORE_FIXTURE, dir, fs::copy_options::recursive);
    fs::remove(dir / "made-by.kbs");
    startGame();
  }
};

TEST_F(StoredKeysGame, TheCheckRefusesAnUnlistedKeyAndLetsListedOnesThrough) {
  EXPECT_THROW(SecurePrefs::SetInt("RZCoins", 5), std::logic_error);
  EXPECT_THROW(Prefs::GetFloat("CarN"), std::logic_error);
  EXPECT_NO_THROW(SecurePrefs::SetInt(keys::Coins, 5));
  EXPECT_EQ(keys::unlistedSeen(), (std::vector<std::string>{"Prefs: CarN", "SecurePrefs: RZCoins"}));
  game->secure().watchKeys({});
  EXPECT_FALSE(SecurePrefs::HasKey("RZCoins")) << "a refused set writes nothing";
}

// The garage and the city, played through the way a new player does: every key touched is listed.
TEST_F(StoredKeysGame, TheGarageAndCityFlowsTouchOnlyListedKeys) {
  engine().loadSceneNow(0);
  std::ostringstream out;
  Runner runner(engine(), game->prefs(), game->secure(), out, 60);
  runner.hooks = gameRunnerHooks(engine());
  EXPECT_EQ(runner.runFile(std::string(KB_STORE_FIXTURE) + "/made-by.kbs"), 0) << out.str();
  EXPECT_EQ(engine().activeSceneIndex(), 2);
  EXPECT_TRUE(keys::unlistedSeen().empty());
}

// A store an earlier build wrote (tests/core/fixtures/store, see made-by.kbs there) reads the same
// through the key list, and the garage restores the player's state from it.
TEST_F(StoredKeysGame, AStoreFromAnEarlierBuildReadsTheSame) {
  startOnFixture();
  // every key of the fixture is read below: nothing stored is left out
  EXPECT_EQ(game->secure().size(), 20u);
  EXPECT_EQ(game->prefs().size(), 34u);

  const struct {
    std::string key;
    int32_t value;
  } ints[] = {{std::string(keys::Coins), 152450}, {std::string(keys::Gems), 500},
              {keys::firstStart(), 1},              {std::string(keys::ProfileNamed), 1},
              {std::string(keys::ProfilePicture), 3}, {std::string(keys::SelectedCar), 1},
              {std::string(keys::TrafficCars), 9},  {keys::carOwned("Nasim"), 1},
              {keys::carOwned("Sahel"), 1},         {keys::engineLevel("Nasim"), 3},
              {keys::brakeLevel("Nasim"), 1},       {keys::speedLevel("Nasim"), 2},
              {keys::smokeKit("Nasim"), 1},         {keys::penumaticKit("Nasim"), 1},
              {keys::partLevel(AftermarketPart::Headers, "Nasim"), 2},
              {keys::partLevel(AftermarketPart::PortC, "Nasim"), 3},
              {keys::partLevel(AftermarketPart::Poli, "Nasim"), 1}};
  for (const auto& c : ints) EXPECT_EQ(SecurePrefs::GetInt(c.key), c.value) << c.key;
  EXPECT_EQ(SecurePrefs::GetString(keys::ProfileName), "سارا");
  EXPECT_EQ(SecurePrefs::GetString(keys::CoinsText), "0");
  EXPECT_EQ(SecurePrefs::GetString(keys::GemsText), "0");

  const std::string vehicle = "Car1(Clone)";
  namespace setup = keys::setup;
  for (auto suffix : {setup::Turbo, setup::Nos, setup::ExhaustFlame, setup::RevLimiter, setup::CounterSteering})
    EXPECT_EQ(Prefs::GetInt(keys::vehicleKey(vehicle, suffix), -1), 1) << suffix;
  EXPECT_EQ(Prefs::GetInt(keys::RosterMoved), 1);
  const struct {
    std::string_view suffix;
    float value;
  } floats[] = {{setup::MaximumSpeed, 185},  {setup::MaximumTorque, 480},       {setup::MaximumBrake, 1330},
                {setup::MaxEngineRpm, 6500}, {setup::FuelTank, 44.8016243f},    {setup::FrontCamber, 0},
                {setup::RearCamber, 0},      {setup::FrontSuspensionsDistance, 0.2f}, {setup::RearSuspensionsDistance, 0.2f},
                {setup::EngineInertia, 0.2f}};
  for (const auto& c : floats) EXPECT_FLOAT_EQ(Prefs::GetFloat(keys::vehicleKey(vehicle, c.suffix), -1), c.value) << c.suffix;
  for (auto suffix : {setup::GearShiftingThreshold, setup::ClutchingThreshold, setup::FrontSuspensionsSpring,
                      setup::RearSuspensionsSpring, setup::FrontSuspensionsDamper, setup::RearSuspensionsDamper})
    EXPECT_TRUE(Prefs::HasKey(keys::vehicleKey(vehicle, suffix))) << suffix;
  for (auto colour : {setup::WheelsSmokeColor, setup::HeadlightsColor, setup::DaylightsColor})
    for (auto channel : keys::kColourChannels)
      EXPECT_TRUE(Prefs::HasKey(keys::vehicleKey(vehicle, colour) + std::string(channel))) << colour << channel;

  // the game restores the player from it: the main menu, the name, the car with its levels and kits
  openGarage();
  EXPECT_TRUE(visible("/Canvas/MainMenu"));
  EXPECT_FALSE(visible("/Canvas/Welcome"));
  EXPECT_EQ(obj("/Canvas/Header/UserName").GetComponent<ui::Text>()->text, "سارا");
  EXPECT_EQ(obj("/Canvas/Header/AvatarFrame/Avatar").GetComponent<ui::Image>()->sprite, "Avatar3");
  EXPECT_EQ(wallet()._money, 152450);
  EXPECT_EQ(roster().carnumber, 1);
  EXPECT_TRUE(car().owned());
  EXPECT_EQ(car().EngineLevel, 3);
  EXPECT_EQ(car().PortC, 3);
  EXPECT_TRUE(car().Smoke);
  EXPECT_TRUE(car().Penumatic);
  EXPECT_TRUE(figures().turbo && figures().nos && figures().exhaustFlame);
  EXPECT_FLOAT_EQ(figures().maxSpeed, 185 + 2 + 3 + 1) << "the stored top speed plus the parts";
  EXPECT_FLOAT_EQ(figures().maxEngineTorque, 480);
  EXPECT_TRUE(keys::unlistedSeen().empty());
}

}  // namespace

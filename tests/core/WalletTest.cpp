// The wallet's starting grant, its copies and the write order of both balances; the price display;
// charges refused or paid whole, and every earning of the game stopping at the 32-bit ceiling.
#include <functional>
#include <limits>

#include "ads/RewardedScene.h"
#include "core/LevelXp.h"
#include "core/Load.h"
#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "missions/LevelsParking.h"
#include "missions/StreetRace.h"
#include "online/GetData.h"
#include "platform/audio/Generated.h"
#include "platform/simulation/VehicleController.h"
#include "tests/core/GameFixture.h"
#include "world/DriftManager.h"
#include "world/GasStation.h"
#include "world/Pickups.h"
#include "world/events/NearMiss.h"

using namespace kb;

namespace {

struct WalletTest : kb::testing::GameFixture {
  TCoin* addWallet(Scene& s, const std::string& name) {
    GameObject& o = s.create(name);
    auto* coin = s.create("Coins", &o).AddComponent<ui::Text>();
    auto* gem = s.create("Gems", &o).AddComponent<ui::Text>();
    auto* w = o.AddComponent<TCoin>();
    w->TxtCoin = coin;
    w->TxtGem = gem;
    return w;
  }
};

TEST_F(WalletTest, FreshStoreGrantsOnceAndShowsTheBalance) {
  TCoin* w = nullptr;
  loadTestScene([&](Scene& s) { w = addWallet(s, "Wallet"); });
  frames(1);
  EXPECT_EQ(SecurePrefs::GetInt("RZC"), 7500);
  EXPECT_EQ(SecurePrefs::GetInt("RZG"), 10);
  EXPECT_EQ(SecurePrefs::GetInt("FirstStart0"), 1);
  EXPECT_EQ(w->TxtCoin->text, "7500");
  EXPECT_EQ(w->TxtGem->text, "10");

  // the next scene's wallet, and the next run's, find the flag set
  SecurePrefs::SetInt("RZC", 100);
  loadTestScene([&](Scene& s) { w = addWallet(s, "Wallet"); });
  frames(1);
  EXPECT_EQ(SecurePrefs::GetInt("RZC"), 100);
  restartGame();
  loadTestScene([&](Scene& s) { w = addWallet(s, "Wallet"); });
  frames(1);
  EXPECT_EQ(SecurePrefs::GetInt("RZC"), 100);
  EXPECT_EQ(SecurePrefs::GetInt("RZG"), 10);
}

TEST_F(WalletTest, TheGrantAddsToAnExistingBalanceAndEndsAtTenGems) {
  // a store that already holds coins but was never granted: coins + 7500, gems end at 10
  SecurePrefs::SetInt("RZC", 500);
  SecurePrefs::SetInt("RZG", 3);
  loadTestScene([&](Scene& s) { addWallet(s, "Wallet"); });
  EXPECT_EQ(SecurePrefs::GetInt("RZC"), 8000);
  EXPECT_EQ(SecurePrefs::GetInt("RZG"), 10);  // the first write put the 0 copy, then 0 + 10
}

TEST_F(WalletTest, SettingOneBalanceRewritesTheOtherFromThisWalletsCopy) {
  TCoin *a = nullptr, *b = nullptr;
  loadTestScene([&](Scene& s) {
    a = addWallet(s, "A");
    b = addWallet(s, "B");
  });
  frames(1);
  // b pays gems; a's gem copy is now older than the store
  b->setGem(b->getGem() + 5);
  EXPECT_EQ(SecurePrefs::GetInt("RZG"), 15);
  a->RefreshData();
  EXPECT_EQ(a->TxtGem->text, "10");  // a shows its own old copy
  a->setMoney(a->getMoney() - 1000);
  EXPECT_EQ(SecurePrefs::GetInt("RZC"), 6500);
  EXPECT_EQ(SecurePrefs::GetInt("RZG"), 10);  // rewritten from a's older copy
}

TEST_F(WalletTest, PriceDisplayShowsIconsSoundsAndTheShop) {
  TextPrice* p = nullptr;
  AudioSource* player = nullptr;
  loadTestScene([&](Scene& s) {
    GameObject& o = s.create("Price");
    p = o.AddComponent<TextPrice>();
    p->Price = s.create("Figure", &o).AddComponent<ui::Text>();
    p->PriceType = s.create("Icon", &o).AddComponent<ui::Image>();
    p->Shop = &s.create("Shop", &o);
    p->Shop->SetActive(false);
    p->PriceBox = &s.create("Box", &o);
    player = o.AddComponent<AudioSource>();
    p->Player = player;
    p->BuySound = audio::makeCoin();
    p->BuyGemSound = audio::makeClick();
    p->FailSound = audio::makeFail();
  });
  p->ShowPrice(1200, true);
  EXPECT_EQ(p->Price->text, "1200");
  EXPECT_EQ(p->PriceType->sprite, p->GemPic);
  p->ShowPrice(90, false);
  EXPECT_EQ(p->PriceType->sprite, p->Dolar);
  p->ShowPriceBox(false);
  EXPECT_FALSE(p->PriceBox->activeSelf());
  p->OpenShop();
  EXPECT_TRUE(p->Shop->activeSelf());
  for (int code : {0, 1, 2, 3, -1}) p->PlaySound(code);
  ASSERT_EQ(player->oneShots().size(), 3u);  // 3 and -1 play nothing
  EXPECT_EQ(player->oneShots()[0], p->FailSound->name);
  EXPECT_EQ(player->oneShots()[1], p->BuySound->name);
  EXPECT_EQ(player->oneShots()[2], p->BuyGemSound->name);
}

// A charge is paid whole or refused with nothing written; an earning stops at the ceiling and
// lifts a balance that was below 0 no lower than 0.
TEST_F(WalletTest, ChargesAndEarningsKeepTheBalanceBetweenZeroAndTheCeiling) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  struct Case {
    const char* what;
    bool spend;
    int32_t balance, amount;
    bool paid;      // what trySpend answers
    int32_t after;  // the stored balance afterwards
  };
  const Case cases[] = {
      {"a charge the balance covers", true, 500, 200, true, 300},
      {"the whole balance", true, 500, 500, true, 0},
      {"one coin short", true, 500, 501, false, 500},
      {"a negative charge", true, 500, -100, false, 500},
      {"a charge on a balance below 0", true, -5, 0, false, -5},
      {"an earning", false, 500, 200, true, 700},
      {"two coins past the ceiling", false, kMax, 2, true, kMax},
      {"the largest earning on the largest balance", false, kMax, kMax, true, kMax},
      {"a negative earning", false, 500, -100, true, 500},
      {"an earning on a balance below 0", false, -50, 20, true, 0},
  };
  TCoin* w = nullptr;
  loadTestScene([&](Scene& s) { w = addWallet(s, "Wallet"); });
  frames(1);
  for (const Case& c : cases) {
    for (Currency cur : {Currency::Coins, Currency::Gems}) {
      const bool gems = cur == Currency::Gems;
      SCOPED_TRACE(std::string(c.what) + (gems ? " in gems" : " in coins"));
      SecurePrefs::SetInt(gems ? "RZG" : "RZC", c.balance);
      SecurePrefs::SetInt(gems ? "RZC" : "RZG", 77);
      w->getMoney();
      w->getGem();
      if (c.spend) EXPECT_EQ(w->trySpend(cur, c.amount), c.paid);
      else w->earn(cur, c.amount);
      EXPECT_EQ(SecurePrefs::GetInt(gems ? "RZG" : "RZC"), c.after);
      EXPECT_EQ(SecurePrefs::GetInt(gems ? "RZC" : "RZG"), 77) << "the other balance is kept";
      EXPECT_EQ(gems ? w->TxtGem->text : w->TxtCoin->text, std::to_string(c.spend && !c.paid ? 0 : c.after))
          << "a refused charge redraws nothing";
      w->_money = w->_gem = 0;
      w->RefreshData();
    }
  }
}

TEST_F(WalletTest, LoadOutsideTheStartSceneSnapshotsButLoadsNothing) {
  SecurePrefs::SetInt("RZC", 321);
  SecurePrefs::SetInt("RZG", -4);
  loadTestScene([&](Scene& s) { s.create("Loader").AddComponent<Load>(); });
  frames(30);
  EXPECT_EQ(SecurePrefs::GetString("RZMS"), "321");
  EXPECT_EQ(SecurePrefs::GetString("RZGS"), "-4");
  EXPECT_EQ(engine().activeSceneIndex(), 9);
}

// [SECTION] every earning of the game, through its own component

constexpr int32_t kCeiling = std::numeric_limits<int32_t>::max();

struct EarningPaths : kb::testing::GameFixture {
  EarningPaths() { checkKeys = true; }
  using GameFixture::engine;  // for the cases' steps
  using GameFixture::frames;
  Scene& open(int index) {
    SecurePrefs::SetInt(keys::SelectedCar, 1);
    engine().loadSceneNow(index);
    frames(3);
    return *engine().activeScene();
  }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

// Each path pays balances one short of the ceiling: they stop at 2147483647, and the same path
// paying again leaves them there instead of wrapping to a large negative figure.
TEST_F(EarningPaths, EveryEarningStopsAtTheCeilingAndTheNextOneDoesNotWrap) {
  enum Pays { Coins = 1, Gems = 2, Both = 3 };
  struct Case {
    const char* what;
    int scene;
    int pays;
    std::function<void(EarningPaths&, Scene&)> pay;
  };
  const auto player = [](EarningPaths& t) -> VehicleController& { return *activePlayerVehicle(t.engine()); };
  const auto drift = [](float tally) {
    return [tally](EarningPaths&, Scene& s) {
      auto* d = s.findObjectOfType<DriftManager>(true);
      d->MoneyDrift = tally;
      d->TakeMoney();
    };
  };
  const auto pickup = [player](bool gem) {
    return [player, gem](EarningPaths& t, Scene& s) {
      auto* r = s.create("Pickup").AddComponent<GetReward>();
      r->Gem = gem;
      r->onTriggerEnter(player(t));
    };
  };
  const auto advert = [](int reward) {
    return [reward](EarningPaths&, Scene& s) {
      auto* r = s.findObjectOfType<RewardedScene>(true);
      r->RewardNum = reward;
      r->Reward();
    };
  };
  const auto giftCode = [](bool gems) {
    return [gems](EarningPaths&, Scene& s) { s.findObjectOfType<GetData>(true)->gg(gems, 500); };
  };
  const Case cases[] = {
      {"drift payout", 2, Coins, drift(40.5f)},
      {"a pending drift tally too large for a balance", 2, Coins, drift(1e12f)},
      {"drift payout with no wallet left in the scene", 2, Coins,
       [drift](EarningPaths& t, Scene& s) {
         for (TCoin* w = s.findObjectOfType<TCoin>(true); w; w = s.findObjectOfType<TCoin>(true)) {
           s.destroy(w->gameObject());
           t.frames(1);
         }
         drift(40.5f)(t, s);
       }},
      {"coin bag", 2, Coins, pickup(false)},
      {"diamond", 2, Gems, pickup(true)},
      {"near miss", 2, Coins,
       [](EarningPaths&, Scene& s) {
         auto* n = s.findObjectOfType<NearMiss>(true);
         n->Pass(static_cast<float>(n->_speed + 50));
       }},
      {"parking mission", 2, Both, [](EarningPaths&, Scene& s) { s.findObjectOfType<ParkingsLevels>(true)->S3(); }},
      {"street race", 2, Both,
       [](EarningPaths& t, Scene& s) {
         auto* host = s.findObjectOfType<StreetRaceManager>(true);
         host->StartRace();
         t.frames(1);
         host->race()->EndRace();
         t.seconds(3.2f);  // the finished race is removed and the host offers the next
       }},
      {"advertisement, coins", 2, Coins, advert(2)},
      {"advertisement, gems", 2, Gems, advert(3)},
      {"fuel refund", 2, Coins,
       [player](EarningPaths& t, Scene& s) {
         // paid for 20 litres, the balance raised while the zone pours, the car drives off
         auto* g = s.findObjectOfType<GasStation>(true);
         player(t).model()->setFuelLevel(5);
         g->StartGasBtn();
         g->GasSlider->setValue(20);
         g->BuyGas();
         ASSERT_GT(g->Price, 2);
         g->PriceTXT->setMoney(kCeiling - 2);
         g->onTriggerExit(player(t));
       }},
      {"gift code, coins", 1, Coins, giftCode(false)},
      {"gift code, gems", 1, Gems, giftCode(true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restartGame();
    Scene& s = open(c.scene);
    TCoin* w = s.findObjectOfType<TCoin>(true);
    ASSERT_NE(w, nullptr);
    if (c.pays & Coins) w->setMoney(kCeiling - 1);
    if (c.pays & Gems) w->setGem(kCeiling - 1);
    for (const char* time : {"the first earning", "the next earning"}) {
      c.pay(*this, s);
      if (c.pays & Coins) {
        EXPECT_EQ(SecurePrefs::GetInt(keys::Coins), kCeiling) << time;
      }
      if (c.pays & Gems) {
        EXPECT_EQ(SecurePrefs::GetInt(keys::Gems), kCeiling) << time;
      }
    }
  }
}

// The experience that missions and races add stops at the ceiling, and so do the level and the
// threshold of a player at the top.
TEST_F(EarningPaths, ExperienceAndTheLevelStopAtTheCeiling) {
  Scene& s = open(2);
  SecurePrefs::SetInt(keys::level(), kCeiling);
  SecurePrefs::SetInt(keys::levelMaxXp(), kCeiling);
  SecurePrefs::SetInt(keys::levelXp(), kCeiling - 100);
  // + 200 points and the scene's level refreshed: the points reach the threshold instead of
  // wrapping below 0, and the level-up leaves the level and the threshold at the ceiling
  s.findObjectOfType<ParkingsLevels>(true)->S3();
  EXPECT_EQ(SecurePrefs::GetInt(keys::levelXp()), 0);
  EXPECT_EQ(SecurePrefs::GetInt(keys::level()), kCeiling);
  EXPECT_EQ(SecurePrefs::GetInt(keys::levelMaxXp()), kCeiling);
}

}  // namespace

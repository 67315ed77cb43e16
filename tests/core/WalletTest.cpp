// The wallet's starting grant, its copies and the write order of both balances; the price display.
#include "core/Load.h"
#include "core/TCoin.h"
#include "core/TextPrice.h"
#include "platform/audio/Generated.h"
#include "tests/core/GameFixture.h"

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

TEST_F(WalletTest, LoadOutsideTheStartSceneSnapshotsButLoadsNothing) {
  SecurePrefs::SetInt("RZC", 321);
  SecurePrefs::SetInt("RZG", -4);
  loadTestScene([&](Scene& s) { s.create("Loader").AddComponent<Load>(); });
  frames(30);
  EXPECT_EQ(SecurePrefs::GetString("RZMS"), "321");
  EXPECT_EQ(SecurePrefs::GetString("RZGS"), "-4");
  EXPECT_EQ(engine().activeSceneIndex(), 9);
}

}  // namespace

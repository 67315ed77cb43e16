#pragma once
// A headless game with a scene holding the wallet and the three online panels, over a web client
// of the test's choosing, and a link opener that records instead of opening.
#include <memory>
#include <string>
#include <vector>

#include "core/TCoin.h"
#include "online/Panels.h"
#include "platform/net/LinkOpener.h"
#include "platform/net/WebClient.h"
#include "platform/store/Prefs.h"
#include "tests/core/GameFixture.h"

namespace kb::testing {

struct RecordingOpener : net::LinkOpener {
  std::vector<std::string> opened;
  bool open(std::string_view url) override {
    opened.emplace_back(url);
    return true;
  }
};

// Counts the frames its scene ran: the frame loop keeps going while requests are out.
struct FrameCounter : Component {
  int updates = 0;
  void update() override { ++updates; }
};

class OnlineRig : public GameFixture {
 protected:
  OnlineRig() { checkKeys = true; }
  void SetUp() override {
    GameFixture::SetUp();
    keys::clearUnlistedSeen();
    net::setLinks(engine(), &opener);
  }
  void TearDown() override {
    net::setLinks(engine(), nullptr);
    net::setWeb(engine(), nullptr);
    if (client) engine().removeSystem(client.get());
    EXPECT_TRUE(keys::unlistedSeen().empty()) << "a key outside the key list was touched";
    GameFixture::TearDown();
    client.reset();
  }
  void useClient(std::unique_ptr<net::WebClient> c) {
    if (client) engine().removeSystem(client.get());
    client = std::move(c);
    engine().addSystem(client.get());
    net::setWeb(engine(), client.get());
  }
  // The scene: a canvas with the wallet and the panels (the message and social page start their
  // downloads as the scene starts).
  void openScene(const std::string& version = "1.0.0") {
    loadTestScene([this, version](Scene& s) {
      GameObject& canvas = s.create("Canvas");
      canvas.AddComponent<ui::Canvas>();
      counter = canvas.AddComponent<FrameCounter>();
      wallet = s.create("PriceShow", &canvas).AddComponent<TCoin>();
      gift = &online::buildGiftCodePanel(canvas, wallet);
      message = &online::buildSystemMessage(canvas, version);
      social = &online::buildSocialPage(canvas);
    });
    frames(1);
  }
  int settleWeb(int maxFrames = 600) { return net::settle(engine(), *client, maxFrames); }
  void redeem(const std::string& code) {
    gift->gcInput->setText(code);
    gift->gameObject().find("Btn_Redeem")->GetComponent<ui::Button>()->press();
  }
  bool shown(GameObject* o) { return o && o->activeInHierarchy(); }
  bool successShown() { return shown(gift->DetailsPnl) && gift->headerTxt->color.g == 1 && gift->headerTxt->color.r == 0; }
  bool errorShown() { return shown(gift->DetailsPnl) && gift->headerTxt->color.r == 1 && gift->headerTxt->color.g == 0; }
  int32_t coins() { return SecurePrefs::GetInt(keys::Coins); }
  int32_t gems() { return SecurePrefs::GetInt(keys::Gems); }

  RecordingOpener opener;
  std::unique_ptr<net::WebClient> client;
  FrameCounter* counter = nullptr;
  TCoin* wallet = nullptr;
  GetData* gift = nullptr;
  SystemMessage* message = nullptr;
  RewardSocial* social = nullptr;
};

}  // namespace kb::testing

// The gift-code panel, the server message and the social page over the scripted transport.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "platform/audio/Generated.h"
#include "platform/log/Log.h"
#include "platform/net/FakeTransport.h"
#include "platform/text/PersianText.h"
#include "tests/online/OnlineRig.h"

using namespace kb;
using namespace kb::testing;

namespace {

// Runs the online panels against a fake transport: a test sets the server's answer for a path,
// opens the scene, presses a button and lets the frames run until the requests are done, then
// reads the dialogs, the wallet, the stored keys and the requests sent. The message and social
// downloads start with the scene, so their answers have to be set before openScene, while a gift
// list is asked for by a press and can be changed between presses. Balances are compared with
// values read after the scene is open, because opening it can add the starting grant.
constexpr const char* kGiftList = "/velkaro/gcodes/gc.php";
constexpr const char* kReport = "/velkaro/gcodes/managegcode.php";
constexpr const char* kMessages = "/velkaro/system/message.php";
constexpr const char* kLinks = "/velkaro/mornex-social-Club/rz-sc.php";

class Online : public OnlineRig {
 protected:
  void SetUp() override {
    OnlineRig::SetUp();
    // The raw pointer is taken before the move: the client owns the transport from then on, and
    // the tests go on scripting it through `fake`.
    auto t = std::make_unique<net::FakeTransport>();
    fake = t.get();
    net::WebOptions o;
    o.baseUrl = "https://khiaban.example/";
    useClient(std::make_unique<net::WebClient>(o, std::move(t)));
  }
  // Compares the whole address, so list downloads and reports are counted apart. The base address
  // ends in a slash and the paths begin with one; a request counts only if the two were joined
  // with a single slash. The record keeps growing during a test, so loops compare with an earlier
  // count.
  std::vector<net::SentRequest> sentTo(const std::string& path) {
    std::vector<net::SentRequest> out;
    for (const auto& r : fake->sent())
      if (r.url == "https://khiaban.example" + path) out.push_back(r);
    return out;
  }
  // Not owned; valid as long as the client lives, which includes a restart, since the tests carry
  // the same client over.
  net::FakeTransport* fake = nullptr;
};

TEST_F(Online, AListedCodeIsRedeemedOnceAndReported) {
  fake->setAnswer(kGiftList, 200, "NOROOZ#0#500:GEM10#1#10:");
  // Holds the answer back so that the list is still out when the cover is checked.
  fake->setLatencyPolls(3);
  openScene();
  const int32_t coins0 = coins(), gems0 = gems();

  redeem("GEM10");
  EXPECT_TRUE(shown(gift->_loadingPnl)) << "the cover is up while the list downloads";
  settleWeb();
  EXPECT_FALSE(shown(gift->_loadingPnl));
  EXPECT_TRUE(successShown());
  EXPECT_EQ(gift->headerTxt->text, "!ﺪﺷ ﺪﯿﯾﺎﺗ ﻪﯾﺪﻫ ﺪﻛ");
  EXPECT_EQ(gift->dialogTxt->text, " ﺪﺷ ﻪﻓﺎﺿﺍ ﺎﻤﺷ ﺏﺎﺴﺣ ﻪﺑ ﺖﯿﻘﻓﻮﻣ ﺎﺑ ﻪﯾﺪﻫ");
  // The two texts above are stored as presentation forms in visual order, so they must be marked
  // as shaped; the connection text in ACodeTriedOfflineIsNotCalledWrong is logical and must not
  // be.
  EXPECT_TRUE(gift->headerTxt->alreadyShaped);
  EXPECT_EQ(gems(), gems0 + 10);
  EXPECT_EQ(coins(), coins0);
  EXPECT_EQ(gift->gcInput->text(), "");
  // The code itself is the key of its "spent" mark, which is why a code that equals one of the
  // game's own keys has to be refused.
  EXPECT_EQ(SecurePrefs::GetInt("GEM10"), 1);
  ASSERT_EQ(sentTo(kReport).size(), 1u);
  EXPECT_EQ(sentTo(kReport)[0].method, net::WebMethod::Post);
  EXPECT_EQ(sentTo(kReport)[0].form, "name=GEM10");

  // the same code again, after a restart too: refused, nothing paid, nothing reported
  gift->DetailsPnl->SetActive(false);
  redeem("GEM10");
  settleWeb();
  EXPECT_TRUE(errorShown());
  EXPECT_EQ(gift->headerTxt->text, "!ﺖﺳﺍ ﻩﺎﺒﺘﺷﺍ ﺎﯾ ﻩﺪﺷ ﯽﻀﻘﻨﻣ ﻪﯾﺪﻫ ﺪﻛ");
  EXPECT_EQ(gift->dialogTxt->text, "ﺪﯿﻨﻛ  ﺍﺪﯿﭘ ﻥﺎﻨﯿﻤﻃﺍ ﺪﻛ  ﻥﺩﻮﺑ ﺢﯿﺤﺻ ﺯﺍ ﺎﻔﻄﻟ");
  restartGame();
  // Moving the client into the parameter empties the member first, so useClient skips the removal
  // and attaches the same client to the engine again. The transport keeps its answers and its
  // record of requests, so the report count below spans the restart.
  useClient(std::move(client));
  openScene();
  redeem("GEM10");
  settleWeb();
  EXPECT_TRUE(errorShown());
  EXPECT_EQ(gems(), gems0 + 10);
  EXPECT_EQ(sentTo(kReport).size(), 1u);
}

TEST_F(Online, TwoPressesDuringOneDownloadGrantOnce) {
  fake->setAnswer(kGiftList, 200, "GEM10#1#10:");
  fake->setLatencyPolls(4);
  openScene();
  const int32_t gems0 = gems();
  redeem("GEM10");
  frames(1);
  redeem("GEM10");
  settleWeb();
  EXPECT_EQ(gems(), gems0 + 10);
  // Both presses download the list, and neither had paid when the second was made. The mark
  // therefore has to be looked at when an answer arrives, not just at the press.
  EXPECT_EQ(sentTo(kGiftList).size(), 2u);
  EXPECT_EQ(sentTo(kReport).size(), 1u);
}

TEST_F(Online, KindZeroPaysCoinsKindOneGemsAndTheWalletNeverOverflows) {
  fake->setAnswer(kGiftList, 200, "COINS#0#500:GEMS#1#3:HUGE#0#2147483647:");
  openScene();
  const int32_t coins0 = coins(), gems0 = gems();
  redeem("COINS");
  settleWeb();
  redeem("GEMS");
  settleWeb();
  EXPECT_EQ(coins(), coins0 + 500);
  EXPECT_EQ(gems(), gems0 + 3);
  // The amount is the largest int32 and the balance already holds the 500 from above, so a plain
  // addition would overflow; the balance has to stop at the maximum.
  redeem("HUGE");
  settleWeb();
  EXPECT_TRUE(successShown());
  EXPECT_EQ(coins(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(wallet->_money, std::numeric_limits<int32_t>::max());
}

// Everything that must end in the error dialog with the wallet and the player's keys untouched.
TEST_F(Online, BadCodesAndBadListsGrantNothing) {
  std::string longCode;  // 33 letters fit the field; their 66 bytes do not fit a key
  // The letter takes two bytes in UTF-8, so 33 of them make 66, two over the 64 bytes named in the
  // log line that HostileListsAreLoggedOnceAndKeepNothing expects.
  for (int i = 0; i < 33; ++i) longCode += "ک";
  const struct {
    const char* what;
    std::string body;  // empty: the server has no list (404)
    std::string typed;
    // Where this is false, the list does hold a well-formed entry for the typed code, so the
    // refusal must come from the typed text alone, before any request is sent.
    bool asked;        // the list is downloaded at all
  } cases[] = {
      {"not listed", "A#0#5:", "B", true},
      {"other case", "GEM10#1#10:", "gem10", true},
      {"trailing space", "GEM10#1#10:", "GEM10 ", true},
      {"last piece without ':'", "A#0#5:GEM10#1#10", "GEM10", true},
      {"no amount", "GEM10#1:", "GEM10", true},
      {"amount not a number", "GEM10#1#ten:", "GEM10", true},
      {"negative amount", "GEM10#0#-500:", "GEM10", true},
      {"zero amount", "GEM10#0#0:", "GEM10", true},
      {"amount too large", "GEM10#0#99999999999:", "GEM10", true},
      {"no list", "", "GEM10", true},
      {"empty code", "#0#500:", "", false},
      {"the coin balance's key", "RZC#0#1:", "RZC", false},
      {"the selected car's key", "CarN#0#5:", "CarN", false},
      {"a car's ownership key", "Karvan#0#1:", "Karvan", false},
      {"a tuning level key", "EngineNasim#0#6:", "EngineNasim", false},
      {"the first-start flag", "FirstStart0#0#1:", "FirstStart0", false},
      {"kind 7", "GEM10#7#10:", "GEM10", true},
      {"kind 2", "GEM10#2#10:", "GEM10", true},
      {"the code and its kind", "AAA#0#500:", "AAA#0", true},
      {"the whole entry", "AAA#0#500:", "AAA#0#500", true},
      {"the code and a '#'", "AAA#0#500:", "AAA#", true},
      {"a code too long to keep", longCode + "#0#500:", longCode, false},
      {"a list too long to read", [] {
         std::string l;
         // Gives 10,001 entries of 11 bytes, 110,011 in all. Each would pay on its own, so only
         // the size of the list can be the reason for the refusal.
         for (int i = 0; i <= 10000; ++i) l += "GEM10#1#10:";
         return l;
       }(), "GEM10", true},
  };
  openScene();
  const int32_t coins0 = coins(), gems0 = gems();
  const int32_t selected0 = SecurePrefs::GetInt(keys::SelectedCar);
  // Counting the keys catches a mark left under whatever name, without listing the names to look
  // for.
  const std::size_t keys0 = game->secure().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake->clearAnswers();
    if (!c.body.empty()) fake->setAnswer(kGiftList, 200, c.body);
    const std::size_t asked0 = sentTo(kGiftList).size();
    // The dialog of the previous case would still be open and red, and errorShown() would accept
    // it; closing it makes each case raise its own.
    gift->DetailsPnl->SetActive(false);
    redeem(c.typed);
    settleWeb();
    EXPECT_TRUE(errorShown());
    EXPECT_FALSE(shown(gift->_loadingPnl));
    EXPECT_EQ(sentTo(kGiftList).size(), asked0 + (c.asked ? 1 : 0));
    EXPECT_EQ(gift->gcInput->text(), c.typed) << "the field keeps a refused code";
  }
  EXPECT_EQ(coins(), coins0);
  EXPECT_EQ(gems(), gems0);
  EXPECT_EQ(SecurePrefs::GetInt(keys::SelectedCar), selected0);
  EXPECT_EQ(SecurePrefs::GetInt("Karvan"), 0);
  EXPECT_EQ(game->secure().size(), keys0) << "no refused code is marked";
  EXPECT_TRUE(sentTo(kReport).empty());
}

// Each code of the list pays once, whatever else of its entry is typed after it.
TEST_F(Online, ACodePaysOnceAndNoPieceOfItsEntryPaysAgain) {
  fake->setAnswer(kGiftList, 200, "AAA#0#500:");
  openScene();
  const int32_t coins0 = coins();
  // The longer pieces are tried before AAA is spent and again after it. If the typed text were
  // matched against the start of the entry instead of its first field, "AAA#0" would pay and be
  // marked under a name of its own, leaving "AAA" free to pay again.
  const struct {
    const char* typed;
    bool pays;
  } presses[] = {{"AAA#0", false}, {"AAA#0#500", false}, {"AAA", true}, {"AAA", false}, {"AAA#0#500", false}};
  for (const auto& p : presses) {
    SCOPED_TRACE(p.typed);
    gift->DetailsPnl->SetActive(false);
    redeem(p.typed);
    settleWeb();
    EXPECT_EQ(successShown(), p.pays);
  }
  EXPECT_EQ(coins(), coins0 + 500);
  EXPECT_EQ(SecurePrefs::HasKey("AAA#0"), false);
  EXPECT_EQ(SecurePrefs::HasKey("AAA#0#500"), false);
  EXPECT_EQ(sentTo(kReport).size(), 1u);
}

// A server fault is told once in the log, never once per entry, and nothing of it is paid or kept.
TEST_F(Online, HostileListsAreLoggedOnceAndKeepNothing) {
  std::string longCodes;
  // Each entry is 907 bytes, so the fifty make 45,350, less than half of the list refused for its
  // size above. The typed code is not in the list, so the search passes every long entry, and the
  // log must hold one line with the count, not fifty.
  for (int i = 0; i < 50; ++i) longCodes += std::string(900, 'a' + static_cast<char>(i % 26)) + "#0#500:";
  const struct {
    const char* what;
    std::string body, typed, line;
  } cases[] = {
      {"kind 7", "SEVEN#7#3:", "SEVEN", "pays kind 7, neither coins (0) nor gems (1)"},
      {"long codes", longCodes + "OK#0#1:", "NOPE", "skipped 50 entries whose code is longer than 64 bytes"},
  };
  openScene();
  const int32_t coins0 = coins(), gems0 = gems();
  const std::size_t keys0 = game->secure().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake->setAnswer(kGiftList, 200, c.body);
    log::clear();
    redeem(c.typed);
    settleWeb();
    EXPECT_TRUE(errorShown());
    // Counts every line logged since the clear, not only the expected one; the assertion also
    // guards the index below.
    ASSERT_EQ(log::lines().size(), 1u);
    EXPECT_NE(log::lines()[0].find(c.line), std::string::npos) << log::lines()[0];
  }
  EXPECT_EQ(coins(), coins0);
  EXPECT_EQ(gems(), gems0);
  EXPECT_EQ(game->secure().size(), keys0);

  // a message whose identifier is 900 KB is neither shown nor kept
  fake->setAnswer(kMessages, 200, "x#text#" + std::string(900'000, 'i') + ":");
  log::clear();
  openScene("build-long-id");
  settleWeb();
  EXPECT_FALSE(shown(message->_systemMessagepnl));
  EXPECT_EQ(game->secure().size(), keys0);
  // One copy, so that begin and end below belong to the same vector.
  const std::vector<std::string> lines = log::lines();
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.find("server message") != std::string::npos; }),
            1);
}

// No connection at all is not a wrong code: the dialog says so, and the code can be redeemed later.
TEST_F(Online, ACodeTriedOfflineIsNotCalledWrong) {
  fake->setAnswer(kGiftList, 200, "GEM10#1#10:");
  openScene();
  const int32_t gems0 = gems();
  fake->setOffline(true);
  redeem("GEM10");
  frames(1);  // offline, the request fails as it is sent; the routine resumes in the next frame
  EXPECT_TRUE(errorShown());
  EXPECT_FALSE(shown(gift->_loadingPnl));
  EXPECT_EQ(gift->headerTxt->text, "اتصال به اینترنت برقرار نیست");
  EXPECT_FALSE(gift->headerTxt->alreadyShaped) << "a logical text is shaped when drawn";
  EXPECT_EQ(gift->gcInput->text(), "GEM10");
  EXPECT_EQ(gems(), gems0);
  EXPECT_FALSE(SecurePrefs::HasKey("GEM10"));

  // a server that answers without the list has no such code: the usual refusal
  fake->setOffline(false);
  fake->clearAnswers();
  gift->DetailsPnl->SetActive(false);
  redeem("GEM10");
  settleWeb();
  EXPECT_EQ(gift->headerTxt->text, "!ﺖﺳﺍ ﻩﺎﺒﺘﺷﺍ ﺎﯾ ﻩﺪﺷ ﯽﻀﻘﻨﻣ ﻪﯾﺪﻫ ﺪﻛ");
  EXPECT_TRUE(gift->headerTxt->alreadyShaped);

  fake->setAnswer(kGiftList, 200, "GEM10#1#10:");
  // The dialog is left open from the refusal, but successShown() wants a green header, so the old
  // red one cannot pass for it. The code still pays because neither failed try left a mark.
  redeem("GEM10");
  settleWeb();
  EXPECT_TRUE(successShown());
  EXPECT_EQ(gems(), gems0 + 10);
}

TEST_F(Online, TheMessageShowsOncePerDeviceAndTheNoticeOncePerBuild) {
  // An entry is three fields parted by '#', the second the text and the third the identifier. The
  // last entry is the one shown, so m2 is expected here and m1 is passed over.
  fake->setAnswer(kMessages, 200, "x#سلام#m1:y#به‌روزرسانی تازه#m2:");
  openScene("1.0.0");
  EXPECT_TRUE(shown(message->_updatePnl)) << "the notice does not wait for the network";
  settleWeb();
  EXPECT_TRUE(shown(message->_systemMessagepnl));
  EXPECT_EQ(message->co, "به‌روزرسانی تازه");
  EXPECT_EQ(message->cp, "m2");
  EXPECT_EQ(message->_systemMessage->text, text::shape("به‌روزرسانی تازه"));
  EXPECT_EQ(SecurePrefs::GetInt("m2"), 1);

  // Restarts on the same stored keys with the same client, so what differs between calls is just
  // the version and the scripted answer.
  auto again = [this](const std::string& version) {
    restartGame();
    useClient(std::move(client));
    openScene(version);
    settleWeb();
  };
  again("1.0.0");
  EXPECT_FALSE(shown(message->_updatePnl));
  EXPECT_FALSE(shown(message->_systemMessagepnl));
  again("1.1.0");
  EXPECT_TRUE(shown(message->_updatePnl)) << "a new build shows its notice";
  EXPECT_FALSE(shown(message->_systemMessagepnl));
  fake->setAnswer(kMessages, 200, "x#سلام#m1:y#به‌روزرسانی تازه#m2:z#پیام نو#m3:");
  again("1.1.0");
  EXPECT_TRUE(shown(message->_systemMessagepnl)) << "a new identifier at the end is a new message";
}

TEST_F(Online, ABadMessageListShowsNothingAndTheNoticeStillShows) {
  const struct {
    const char* what;
    std::string body;  // empty: no list (404)
  } cases[] = {
      {"no list", ""},
      {"no ':'", "x#text#m1"},
      {"too few fields", "x#text:"},
      {"an earlier entry too short", "x:y#text#m1:"},
      {"empty identifier", "x#text#:"},
      {"identifier of the coin balance", "x#text#RZC:"},
      {"identifier of a car's ownership", "x#text#Karvan:"},
      {"a text no panel can show", "x#" + std::string(5000, 'a') + "#m9:"},
  };
  openScene("build-first");  // the wallet's starting grant
  const int32_t coins0 = coins();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fake->clearAnswers();
    if (!c.body.empty()) fake->setAnswer(kMessages, 200, c.body);
    // Each case gets a version of its own, build-0, build-1 and so on, because a notice already
    // shown for a build would stay hidden. Opening the scene also starts the download, so it comes
    // after the answer is set.
    openScene("build-" + std::to_string(n++));
    settleWeb();
    EXPECT_TRUE(shown(message->_updatePnl));
    EXPECT_FALSE(shown(message->_systemMessagepnl));
    EXPECT_EQ(coins(), coins0);
    EXPECT_EQ(SecurePrefs::GetInt("Karvan"), 0);
  }
}

TEST_F(Online, SocialButtonsOpenOnlyTrimmedHttpsLinksAndRecordTheVisitOnce) {
  // Links are parted by ';' and taken by position, the first for Btn_Tel and the second for
  // Btn_insta. The blank and the line break around the first must be gone when it is opened.
  fake->setAnswer(kLinks, 200, " https://t.me/khiaban\r\n;https://instagram.example/khiaban;https://third.example");
  fake->setLatencyPolls(5);
  openScene();
  const int32_t coins0 = coins(), gems0 = gems();
  social->Btn_Tel();  // before the links arrived
  EXPECT_TRUE(opener.opened.empty());
  settleWeb();
  EXPECT_EQ(social->Items.size(), 2u);  // the third piece is ignored

  social->Btn_Tel();
  social->Btn_Tel();
  social->Btn_insta();
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://t.me/khiaban", "https://t.me/khiaban",
                                                     "https://instagram.example/khiaban"}));
  // The visit is a flag, not a count: two presses opened the link twice and still leave 1.
  EXPECT_EQ(SecurePrefs::GetInt(keys::VisitedTelegram), 1);
  EXPECT_EQ(SecurePrefs::GetInt(keys::VisitedInstagram), 1);
  EXPECT_EQ(coins(), coins0);
  EXPECT_EQ(gems(), gems0);

  // the other buttons download again and open the link they already had
  fake->setAnswer(kLinks, 200, "https://t.me/new");
  opener.opened.clear();
  // Opens the link it holds before the new list arrives, hence the old address. The new list then
  // replaces the old one whole, so the earlier second link is gone as well.
  social->Tel();
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://t.me/khiaban"}));
  settleWeb();
  social->Insta();  // the new list has no second link
  EXPECT_EQ(opener.opened.size(), 1u);
}

TEST_F(Online, LinksThatAreNotHttpsAreNeverHandedOn) {
  fake->setAnswer(kLinks, 200, "http://t.me/khiaban;javascript:alert(1)");
  openScene();
  settleWeb();
  social->Btn_Tel();
  social->Btn_insta();
  fake->setAnswer(kLinks, 200, "https://a b;file:///etc/passwd");
  // Fetches the second list, and also tries the http link still held from the first.
  social->Tel();
  settleWeb();
  social->Btn_Tel();
  social->Btn_insta();
  // The recording opener accepts whatever it is given, so an empty record means the links were
  // refused before reaching it.
  EXPECT_TRUE(opener.opened.empty());
}

TEST_F(Online, TabsShowOnePanelWithAClick) {
  openScene();
  auto* source = social->gameObject().AddComponent<AudioSource>();
  social->Player = source;
  social->clickSound = audio::makeClick();
  // Pressed through the button found by name, so the wiring from tab to panel is tested too; the
  // direct call with 7 below covers an index outside the panels.
  social->gameObject().find("Tab_Instagram")->GetComponent<ui::Button>()->press();
  EXPECT_FALSE(shown(social->Panels[0]));
  EXPECT_TRUE(shown(social->Panels[1]));
  EXPECT_EQ(source->oneShots(), (std::vector<std::string>{social->clickSound->name}));
  social->Tab(7);  // no such tab: every panel hidden, nothing broken
  EXPECT_FALSE(shown(social->Panels[0]));
  EXPECT_FALSE(shown(social->Panels[1]));
}

}  // namespace

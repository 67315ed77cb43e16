// The online panels against the local HTTPS test server (127.0.0.1 only): a redemption once, a
// key-like code refused, the message once, https links only; and every way a server can fail,
// each ending in "no data" with nothing granted while the frames keep running.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/online/OnlineRig.h"
#include "tools/devserver/TestCa.h"
#include "tools/devserver/TestServer.h"

using namespace kb;
using namespace kb::testing;
using kb::devserver::RefusingPort;
using kb::devserver::TestCa;
using kb::devserver::TestServer;

namespace {

namespace fs = std::filesystem;

// Redeems gift codes, shows the server's message and opens social links through a real WebClient,
// with local test servers giving the answers. Each test calls connect() before openScene(), so
// that the scene's requests go to the chosen server, and then settleWeb() to run frames until they
// end. The servers and their record of posts last for the whole suite, so tests compare counts
// with a starting value. Failures are produced by changing only the base address.
class OnlineServer : public OnlineRig {
 protected:
  static void SetUpTestSuite() {
    root_ = fs::path(::testing::TempDir()) / ("kb_online_" + std::to_string(::getpid()));
    fs::remove_all(root_);
    // The folders mirror the request paths: answers/velkaro/gcodes/gc.php is what
    // /velkaro/gcodes/gc.php returns. The .php files hold plain text that is served as written.
    const fs::path answers = root_ / "answers" / "velkaro";
    fs::create_directories(answers / "gcodes");
    fs::create_directories(answers / "system");
    fs::create_directories(answers / "mornex-social-Club");
    // Entries end with a colon and their fields are split by #. GEM10#1#10 is the one that adds 10
    // gems in the tests, while RZC is listed to prove that being on the list is not enough.
    std::ofstream(answers / "gcodes" / "gc.php") << "NOROOZ#0#500:GEM10#1#10:RZC#0#100000:";
    std::ofstream(answers / "gcodes" / "managegcode.php") << "ok";
    // Two entries, of which the panel is expected to show the last.
    std::ofstream(answers / "system" / "message.php") << "x#سلام#m1:y#پیام تازه#m2:";
    // The first link is https and the second http, so one answer covers both an opened and a
    // refused button.
    std::ofstream(answers / "mornex-social-Club" / "rz-sc.php") << "https://t.me/khiaban;http://instagram.example/khiaban;";

    TestCa ca("Khiaban test authority");
    ca.writeCertificate(root_ / "ca.pem");
    // Its certificate is never written to ca.pem, so stranger_ fails on trust alone; the address
    // it is issued for is right.
    TestCa stranger("Some other authority");
    const auto good = ca.issue({"127.0.0.1"}, root_ / "good");
    const auto otherCa = stranger.issue({"127.0.0.1"}, root_ / "other-ca");
    server_ = new TestServer({root_ / "answers", good.cert, good.key, {}});
    stranger_ = new TestServer({root_ / "answers", otherCa.cert, otherCa.key, {}});
    ASSERT_TRUE(server_->start());
    ASSERT_TRUE(stranger_->start());
    refusing_ = new RefusingPort();  // connections refused: the server is down
    ASSERT_NE(refusing_->port(), 0);
    closedPort_ = refusing_->port();
  }
  static void TearDownTestSuite() {
    delete server_;
    delete stranger_;
    delete refusing_;
    fs::remove_all(root_);
  }
  // Can be called again within a test to switch servers, as the failure cases do. The size cap is
  // left at its default.
  void connect(const std::string& base) {
    net::WebOptions o;
    o.baseUrl = base;
    o.limits.caFile = (root_ / "ca.pem").string();
    o.limits.timeoutMs = 1500;
    o.limits.connectTimeoutMs = 1000;
    useClient(std::make_unique<net::WebClient>(o, net::makeNetworkTransport(o.limits)));
  }
  std::size_t reports() {
    std::size_t n = 0;
    // Adds 1 for each matching post. The total covers the whole suite, so only differences between
    // two calls mean anything.
    for (const auto& p : server_->posts()) n += p.path == "/velkaro/gcodes/managegcode.php";
    return n;
  }

  static inline fs::path root_;
  static inline TestServer* server_ = nullptr;
  static inline TestServer* stranger_ = nullptr;
  static inline RefusingPort* refusing_ = nullptr;
  static inline int closedPort_ = 0;
};

TEST_F(OnlineServer, ACodeIsRedeemedOnceAndAKeyLikeCodeNever) {
  connect(server_->baseUrl());
  openScene();
  const int32_t coins0 = coins(), gems0 = gems();
  const std::size_t reports0 = reports();
  redeem("GEM10");
  ASSERT_GE(settleWeb(), 0);
  EXPECT_TRUE(successShown());
  EXPECT_EQ(gems(), gems0 + 10);
  ASSERT_GE(settleWeb(), 0);  // the report
  EXPECT_EQ(reports(), reports0 + 1);
  // The report is the newest post, so back() finds it whatever was posted before.
  EXPECT_EQ(server_->posts().back().body, "name=GEM10");

  // The same code again: an error, no more gems and no second report.
  redeem("GEM10");
  ASSERT_GE(settleWeb(), 0);
  EXPECT_TRUE(errorShown());
  redeem("RZC");  // listed by the server, but it is the coin balance's key
  ASSERT_GE(settleWeb(), 0);
  EXPECT_TRUE(errorShown());
  EXPECT_EQ(gems(), gems0 + 10);
  EXPECT_EQ(coins(), coins0);
  // Three attempts, one report: refused codes are not reported to the server.
  EXPECT_EQ(reports(), reports0 + 1);
}

TEST_F(OnlineServer, TheMessageShowsOnceAndOnlyTheHttpsLinkOpens) {
  connect(server_->baseUrl());
  openScene();
  // Opening the scene is enough to start the requests for the message and the links; they must end
  // before the panels are read.
  ASSERT_GE(settleWeb(), 0);
  EXPECT_TRUE(shown(message->_systemMessagepnl));
  EXPECT_EQ(message->co, "پیام تازه");
  social->Btn_Tel();
  social->Btn_insta();  // its link is http://
  EXPECT_EQ(opener.opened, (std::vector<std::string>{"https://t.me/khiaban"}));

  // The server still gives the same answer, so the panel stays hidden only because the message was
  // remembered from the first scene.
  openScene();
  ASSERT_GE(settleWeb(), 0);
  EXPECT_FALSE(shown(message->_systemMessagepnl));
}

// The base address carries the misbehaviour: the test server answers /_test/... whatever follows
// in the query, so "…/_test/cut?p=" + "/velkaro/gcodes/gc.php" is a cut answer on the list's path.
TEST_F(OnlineServer, EveryServerFailureIsNoDataWithNothingGrantedAndTheFramesRunning) {
  const std::string local = "https://127.0.0.1:";
  const std::string server = server_->baseUrl();
  const struct {
    const char* what;
    std::string base;
    bool unreachable;  // the dialog blames the connection, not the code
  } cases[] = {
      {"down", local + std::to_string(closedPort_) + "/", true},
      {"slow", server + "_test/slow?ms=5000&p=", true},
      {"cut short", server + "_test/cut?p=", true},
      {"huge", server + "_test/huge?bytes=8000000&p=", false},
      {"huge without a length", server + "_test/huge?bytes=8000000&chunked=1&p=", false},
      {"error status", server + "_test/status?code=500&p=", false},
      {"redirect to http", server + "_test/redirect-http?p=", false},
      {"wrong certificate", stranger_->baseUrl(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    connect(c.base);
    openScene("build-" + std::string(c.what));
    const int32_t coins0 = coins(), gems0 = gems();
    const int frames0 = counter->updates;
    redeem("GEM10");
    EXPECT_GT(client->inFlight(), 0u);
    const int ran = settleWeb(2000);
    ASSERT_GE(ran, 0) << "every request ends";
    // the network has a thread of its own: a refused connection may be answered by the next
    // frame, a slow server only many frames later, and no frame waits for either
    EXPECT_GE(counter->updates - frames0, 1) << "frames ran while the requests were out";
    EXPECT_TRUE(errorShown());
    EXPECT_EQ(gift->headerTxt->text, c.unreachable ? "اتصال به اینترنت برقرار نیست" : "!ﺖﺳﺍ ﻩﺎﺒﺘﺷﺍ ﺎﯾ ﻩﺪﺷ ﯽﻀﻘﻨﻣ ﻪﯾﺪﻫ ﺪﻛ");
    EXPECT_FALSE(shown(gift->_loadingPnl));
    EXPECT_FALSE(shown(message->_systemMessagepnl));
    EXPECT_TRUE(shown(message->_updatePnl));
    EXPECT_TRUE(social->Items.empty());
    social->Btn_Tel();
    EXPECT_TRUE(opener.opened.empty());
    EXPECT_EQ(coins(), coins0);
    EXPECT_EQ(gems(), gems0);
    EXPECT_EQ(SecurePrefs::GetInt("GEM10"), 0);
  }
}

}  // namespace

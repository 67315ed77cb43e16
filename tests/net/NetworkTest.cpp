// The network transport against the local HTTPS test server (127.0.0.1 only): answers, POSTs,
// and everything a bad or hostile server can do, each of which must be "no data" while the frame
// keeps polling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/net/WebClient.h"
#include "tools/devserver/TestCa.h"
#include "tools/devserver/TestServer.h"

using namespace kb;
using namespace kb::net;
using kb::devserver::TestCa;
using kb::devserver::RefusingPort;
using kb::devserver::TestServer;

namespace {

namespace fs = std::filesystem;

// Drives real WebClient objects over the network transport against servers on the loopback
// address. The suite builds its answer files, certificates, three servers and a refusing port
// once, and the tests share them through static members. Each test starts its requests first, then
// polls through runFrames or settle until the clients are idle, and only then reads the results.
// The bodies expected from /hello and /gift are the files written during set-up. This time-out
// also serves as the yardstick for how long a single poll may take.
constexpr int kTimeoutMs = 1500;

class Network : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps two runs on one machine out of each other's folder; wiping it first
    // drops leftovers from an earlier process with the same id.
    dir_ = fs::path(testing::TempDir()) / ("kb_net_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "answers");
    std::ofstream(dir_ / "answers" / "hello") << "سلام";
    std::ofstream(dir_ / "answers" / "gift") << "1\nRZC\n500";

    TestCa ca("Khiaban test authority");
    ca.writeCertificate(dir_ / "ca.pem");
    TestCa stranger("Some other authority");
    const auto good = ca.issue({"127.0.0.1"}, dir_ / "good");
    const auto otherCa = stranger.issue({"127.0.0.1"}, dir_ / "other-ca");
    // Issued by the accepted authority for a name the clients don't connect to, so only the host
    // name check can reject it.
    const auto wrongHost = ca.issue({"wrong.example"}, dir_ / "wrong-host");

    server_ = new TestServer({dir_ / "answers", good.cert, good.key, {}});
    otherCaServer_ = new TestServer({dir_ / "answers", otherCa.cert, otherCa.key, {}});
    wrongHostServer_ = new TestServer({dir_ / "answers", wrongHost.cert, wrongHost.key, {}});
    ASSERT_TRUE(server_->start());
    ASSERT_TRUE(otherCaServer_->start());
    ASSERT_TRUE(wrongHostServer_->start());
    // Kept alive until tear-down, because closedPort_ is just a copy of its number.
    refusing_ = new RefusingPort();
    ASSERT_NE(refusing_->port(), 0);
    closedPort_ = refusing_->port();
  }

  static void TearDownTestSuite() {
    // If an assertion ended the set-up early, the later pointers are still null and deleting them
    // does nothing. The folder goes last, after the servers that were given it.
    delete server_;
    delete otherCaServer_;
    delete wrongHostServer_;
    delete refusing_;
    fs::remove_all(dir_);
  }

  // Builds a client with short limits. An empty caFile selects the suite's own ca.pem, so a test
  // passes a path only to break the trust on purpose.
  static std::unique_ptr<WebClient> client(std::string base, std::size_t maxBytes = 64 * 1024,
                                           std::string caFile = {}) {
    WebOptions o;
    o.baseUrl = std::move(base);
    o.limits.caFile = caFile.empty() ? (dir_ / "ca.pem").string() : caFile;
    o.limits.timeoutMs = kTimeoutMs;
    o.limits.connectTimeoutMs = 1000;
    o.limits.maxBytes = maxBytes;
    // The same limits go to the client's options and to the transport, so the two can't disagree
    // on the cap or the time-outs.
    return std::make_unique<WebClient>(o, makeNetworkTransport(o.limits));
  }

  // Polls like the frame loop, a frame's sleep apart, until all are idle; the longest single poll.
  static std::chrono::nanoseconds runFrames(const std::vector<std::unique_ptr<WebClient>>& clients) {
    std::chrono::nanoseconds longest{0};
    // A request that never ends stops the loop after 20 s instead of hanging the run. Nothing is
    // reported here, so callers have to check done() or the result themselves.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto busy = [&] {
      return std::any_of(clients.begin(), clients.end(), [](const auto& c) { return !c->idle(); });
    };
    while (busy() && std::chrono::steady_clock::now() < giveUp) {
      for (const auto& c : clients) {
        // Each poll is timed alone, not the pass over all clients: eleven polls of 1 ms give a
        // longest of 1 ms, not 11 ms.
        const auto t0 = std::chrono::steady_clock::now();
        c->poll();
        longest = std::max(longest, std::chrono::steady_clock::now() - t0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return longest;
  }
  // Lends the client to the vector version and takes it back. Only the pointer moves, so the
  // WebClient keeps its address and requests made from it are unaffected. The longest poll is
  // dropped.
  static void runFrames(std::unique_ptr<WebClient>& one) {
    std::vector<std::unique_ptr<WebClient>> clients;
    clients.push_back(std::move(one));
    runFrames(clients);
    one = std::move(clients.front());
  }

  static inline fs::path dir_;
  static inline TestServer* server_ = nullptr;
  static inline TestServer* otherCaServer_ = nullptr;
  static inline TestServer* wrongHostServer_ = nullptr;
  static inline RefusingPort* refusing_ = nullptr;  // connections refused: the server is down
  static inline int closedPort_ = 0;
};

}  // namespace

namespace kb::net {
// Has to sit in WebError's own namespace, where GoogleTest finds it by argument-dependent lookup;
// failed comparisons then print the error's name.
void PrintTo(WebError e, std::ostream* os) { *os << errorName(e); }
}  // namespace kb::net

TEST_F(Network, GetAndPostReachTheServer) {
  auto web = client(server_->baseUrl());
  auto hello = web->get("/hello");
  auto gift = web->post("/gift", {{"code", "NOROOZ 1405"}, {"device", "خیابان"}});
  auto viaHttps = web->get("/_test/redirect-https?to=/hello");  // redirects to https are followed
  runFrames(web);
  ASSERT_TRUE(hello->ok()) << hello->reason();
  EXPECT_EQ(hello->body(), "سلام");
  EXPECT_EQ(hello->status(), 200);
  ASSERT_TRUE(gift->ok()) << gift->reason();
  EXPECT_EQ(gift->body(), "1\nRZC\n500");
  ASSERT_TRUE(viaHttps->ok()) << viaHttps->reason();
  EXPECT_EQ(viaHttps->body(), "سلام");

  // The server records posts for the whole suite. Expecting exactly one holds because no other
  // test here posts to server_; a new one that does would have to compare against a count taken
  // beforehand.
  const auto posts = server_->posts();
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].path, "/gift");
  // The space becomes %20 rather than a plus sign, and the six Persian letters become twelve
  // escapes, two UTF-8 bytes each.
  EXPECT_EQ(posts[0].body, "code=NOROOZ%201405&device=%D8%AE%DB%8C%D8%A7%D8%A8%D8%A7%D9%86");
}

TEST_F(Network, EveryBadAnswerIsNoDataAndPollNeverBlocks) {
  struct Case {
    const char* what;
    std::string base;
    const char* path;
    WebError error;
    std::string caFile = {};  // empty: the test authority
  };
  const std::string good = server_->baseUrl();
  // The slow case asks for a 10000 ms delay against a time-out of 1500 ms, so it is the client's
  // limit that ends it. The two huge answers differ in whether the size is announced, which the
  // cap must handle either way.
  const Case cases[] = {
      {"slow answer", good, "/_test/slow?ms=10000", WebError::Timeout},
      {"answer cut short", good, "/_test/cut", WebError::CutShort},
      {"huge answer", good, "/_test/huge", WebError::TooLarge},
      {"huge answer without a length", good, "/_test/huge?chunked=1", WebError::TooLarge},
      {"redirect to http", good, "/_test/redirect-http", WebError::Redirect},
      {"server error", good, "/_test/status?code=500", WebError::Status},
      {"no such answer", good, "/missing", WebError::Status},
      {"certificate of another authority", otherCaServer_->baseUrl(), "/hello", WebError::Tls},
      {"certificate for another host", wrongHostServer_->baseUrl(), "/hello", WebError::Tls},
      {"server down", "https://127.0.0.1:" + std::to_string(closedPort_) + "/", "/hello",
       WebError::Connect},
      // a mistyped CA file trusts nobody rather than falling back to the system's authorities
      {"CA file missing", good, "/hello", WebError::Tls, (dir_ / "no-such-ca.pem").string()},
  };
  // All at once, each through a client of its own base address, polled together like a frame.
  std::vector<std::unique_ptr<WebClient>> clients;
  // Filled in step with clients, so requests[i] belongs to cases[i] in the checks below.
  std::vector<WebRequestPtr> requests;
  for (const Case& c : cases) {
    clients.push_back(client(c.base, 64 * 1024, c.caFile));
    requests.push_back(clients.back()->get(c.path));
  }
  const auto longest = runFrames(clients);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& r = *requests[i];
    // Fatal, unlike the checks after it: if the loop gave up at 20 s, the error and body of an
    // unfinished request would mean nothing.
    ASSERT_TRUE(r.done()) << cases[i].what;
    EXPECT_FALSE(r.ok()) << cases[i].what;
    EXPECT_EQ(r.error(), cases[i].error) << cases[i].what << ": " << r.reason();
    EXPECT_TRUE(r.body().empty()) << cases[i].what;
    EXPECT_FALSE(r.reason().empty()) << cases[i].what;
  }
  // A poll that waited on the network would take about a time-out; the frame never does.
  EXPECT_LT(longest, std::chrono::milliseconds(kTimeoutMs / 3));
}

// The cap is inclusive: 65536 bytes pass and 65537 fail. The chunked pair repeats this without a
// length known in advance, where only counting the bytes as they arrive can find the one too many.
TEST_F(Network, SizeCapTakesAnAnswerOfExactlyTheCap) {
  auto web = client(server_->baseUrl(), 65536);
  auto exact = web->get("/_test/huge?bytes=65536");
  auto over = web->get("/_test/huge?bytes=65537");
  auto exactChunked = web->get("/_test/huge?bytes=65536&chunked=1");
  auto overChunked = web->get("/_test/huge?bytes=65537&chunked=1");
  runFrames(web);
  EXPECT_TRUE(exact->ok()) << exact->reason();
  EXPECT_EQ(exact->body().size(), 65536u);
  EXPECT_TRUE(exactChunked->ok()) << exactChunked->reason();
  EXPECT_EQ(exactChunked->body().size(), 65536u);
  EXPECT_EQ(over->error(), WebError::TooLarge);
  EXPECT_EQ(overChunked->error(), WebError::TooLarge);
}

TEST_F(Network, ARoutineAwaitsARealRequestAndAHeadlessRunSettles) {
  auto web = client(server_->baseUrl());
  Engine engine;
  // Makes the engine's frames poll the client; the test never calls poll() itself.
  engine.addSystem(web.get());
  // An empty component, needed only as the owner of the coroutine.
  struct Holder : Component {};
  engine.registerScene(0, "S", [](Scene& s) { s.create("A").AddComponent<Holder>(); });
  engine.loadSceneNow(0);
  std::string answer;
  // Captures nothing and takes references as parameters, since a coroutine's frame keeps its
  // parameters but not the lambda's captures. The client and the string must outlive the routine.
  auto routine = [](WebClient& w, std::string& out) -> Routine {
    auto request = w.get("/hello");
    co_await request;
    out = request->ok() ? request->body() : "no data: " + request->reason();
  };
  engine.activeScene()->findObjectOfType<Holder>()->StartCoroutine("Fetch", routine(*web, answer));
  // The result is the number of frames run, with 500 as the limit. How many a real request needs
  // varies, so only the lower bound is checked; giving up would return -1.
  EXPECT_GE(settle(engine, *web, 500), 1);
  EXPECT_EQ(answer, "سلام");
}

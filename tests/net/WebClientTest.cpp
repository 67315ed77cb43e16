// The web client over the scripted transport: routines wait for requests, headless runs settle
// the same way every time, and every failure is "no data" with one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/log/Log.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/WebClient.h"

using namespace kb;
using namespace kb::net;

namespace {

// Runs WebClient over a FakeTransport whose answers, delay and size cap are set by the test, so
// results depend on counted polls instead of time. A test scripts the answers, makes its requests,
// and then either polls the client directly or lets an Engine do so through settle. Failures are
// checked both on the request and in the log. The last test uses the network transport instead,
// with addresses it turns down before connecting.
struct Holder : Component {};

struct Scripted {
  // Not owned: it points into the transport held by client and is valid only as long as that
  // client lives.
  FakeTransport* fake = nullptr;
  std::unique_ptr<WebClient> client;
  explicit Scripted(std::size_t maxBytes = WebLimits{}.maxBytes) {
    auto t = std::make_unique<FakeTransport>(maxBytes);
    // Taken before the move below, which leaves t null.
    fake = t.get();
    WebOptions o;
    // The base has a path of its own, so a request for /gift is sent to /api/gift, and that full
    // path is what setAnswer needs.
    o.baseUrl = "https://khiaban.example/api/";
    client = std::make_unique<WebClient>(o, std::move(t));
  }
};

}  // namespace

TEST(WebClient, ARoutineResumesInTheFrameItsAnswerArrives) {
  Scripted s;
  s.fake->setAnswer("/api/gift", 200, "1\nRZC\n500");
  s.fake->setLatencyPolls(3);
  Engine engine;
  engine.addSystem(s.client.get());
  engine.registerScene(0, "S", [](Scene& scene) { scene.create("A").AddComponent<Holder>(); });
  engine.loadSceneNow(0);

  std::string answer;
  // Frame numbers start at 0, so -1 can only mean that the routine never resumed.
  int64_t resumedFrame = -1;
  auto routine = [](WebClient& web, Engine& e, std::string& out, int64_t& frame) -> Routine {
    auto request = web.post("/gift", {{"code", "NOROOZ 1405"}});
    co_await request;
    out = request->ok() ? request->body() : "no data";
    frame = static_cast<int64_t>(e.time().frameCount);
  };
  engine.activeScene()->findObjectOfType<Holder>()->StartCoroutine(
      "Redeem", routine(*s.client, engine, answer, resumedFrame));

  // No frame has run yet: StartCoroutine runs the routine up to its first co_await at once, so the
  // request is already sent.
  ASSERT_EQ(s.fake->sent().size(), 1u);
  EXPECT_EQ(s.fake->sent()[0].method, WebMethod::Post);
  EXPECT_EQ(s.fake->sent()[0].url, "https://khiaban.example/api/gift");
  EXPECT_EQ(s.fake->sent()[0].form, "code=NOROOZ%201405");
  EXPECT_EQ(settle(engine, *s.client, 100), 3);  // three polls, one a frame
  EXPECT_EQ(answer, "1\nRZC\n500");
  EXPECT_EQ(resumedFrame, 2);  // polled after the updates, so the routine saw it the same frame
  EXPECT_TRUE(s.client->idle());
}

TEST(WebClient, ScriptedAnswersFollowTheNetworkRules) {
  // A cap of 16 bytes puts the limit between the 16-byte answer, which passes, and the 17-byte
  // one, which is too large.
  Scripted s(16);
  s.fake->setLatencyPolls(1);
  s.fake->setAnswer("/api/ok", 200, "fits");
  s.fake->setAnswer("/api/exact", 204, std::string(16, 'x'));
  s.fake->setAnswer("/api/big", 200, std::string(17, 'x'));
  s.fake->setAnswer("/api/broken", 500, "Internal error");
  s.fake->setAnswer("/api/moved", 302, "elsewhere");
  struct Case {
    const char* path;
    WebError error;
    const char* body;
  };
  // The fake follows no redirects, so a 302 is a status error like a 500. A path with no scripted
  // answer behaves as a 404. The body of a refused answer is never handed on.
  const Case cases[] = {
      {"/ok", WebError::None, "fits"},
      {"/exact", WebError::None, "xxxxxxxxxxxxxxxx"},
      {"/big", WebError::TooLarge, ""},
      {"/broken", WebError::Status, ""},
      {"/moved", WebError::Status, ""},
      {"/nowhere", WebError::Status, ""},
  };
  std::vector<WebRequestPtr> requests;
  for (const Case& c : cases) requests.push_back(s.client->get(c.path));
  // Even with a delay of one poll, nothing completes inside get(); all six are still waiting here.
  EXPECT_EQ(s.client->inFlight(), std::size(cases));
  // Leaves only the lines written by the single poll below, which finishes every request because
  // the delay is one.
  log::clear();
  s.client->poll();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& r = *requests[i];
    ASSERT_TRUE(r.done()) << cases[i].path;
    EXPECT_EQ(r.error(), cases[i].error) << cases[i].path;
    EXPECT_EQ(r.ok(), cases[i].error == WebError::None) << cases[i].path;
    EXPECT_EQ(r.body(), cases[i].body) << cases[i].path;
  }
  EXPECT_TRUE(log::contains("web: GET https://khiaban.example/api/nowhere: no data (status: status 404)"));
  // Matches only up to the detail after the colon, so the wording of the size message may change
  // freely.
  EXPECT_TRUE(log::contains("web: GET https://khiaban.example/api/big: no data (too large: "));
  // Success is silent; only failures are logged.
  EXPECT_FALSE(log::contains("api/ok"));
}

TEST(WebClient, OfflineIsNoDataAtOnceAndSettlesWithoutAFrame) {
  Engine engine;
  setWeb(engine, nullptr);
  auto request = web(engine).get("/message");  // the built-in client: no server configured
  EXPECT_TRUE(request->done());
  EXPECT_EQ(request->error(), WebError::Offline);
  EXPECT_TRUE(request->body().empty());
  EXPECT_EQ(settle(engine, web(engine), 10), 0);
  EXPECT_EQ(engine.time().frameCount, 0u);

  Scripted s;
  s.fake->setLatencyPolls(1000);
  // The returned request is dropped, yet the client keeps it in flight. A delay of 1000 polls
  // can't run out within the ten frames allowed.
  s.client->get("/stuck");
  EXPECT_EQ(settle(engine, *s.client, 10), -1);  // still in flight: the caller reports it
}

TEST(WebClient, AnswerFolderServesFilesByPath) {
  const auto dir = std::filesystem::path(testing::TempDir()) / "kb_net_answers";
  // The folder name is fixed, so files from an earlier run must go first or they would add to the
  // count of loaded answers.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir / "api" / "social");
  // The unnamed stream closes at the end of the statement, so the text is on disk before
  // loadFolder reads it.
  std::ofstream(dir / "api" / "message") << "1|سلام|salam";
  std::ofstream(dir / "api" / "social" / "links") << "https://khiaban.example/a";
  Scripted s;
  // With no delay the answer is there when get() returns, which is why the checks below never
  // poll.
  s.fake->setLatencyPolls(0);
  // Counts files, not folders. Each is served under its path below dir, so dir/api/message answers
  // /api/message.
  EXPECT_EQ(s.fake->loadFolder(dir), 2u);
  EXPECT_EQ(s.client->get("/message")->body(), "1|سلام|salam");
  EXPECT_EQ(s.client->get("social/links")->body(), "https://khiaban.example/a");
  // A folder that merely contains answers is not an answer itself.
  EXPECT_FALSE(s.client->get("/social")->ok());
}

TEST(WebClient, NetworkTransportRefusesPlainAddressesOffThisMachine) {
  // Refused before any connection is tried.
  for (const char* base : {"http://khiaban.example/", "ftp://127.0.0.1/", "khiaban.example/"}) {
    // The three bases fail for different reasons: plain http to another host, a scheme that stays
    // refused even for the loopback address, and no scheme at all.
    WebOptions o;
    o.baseUrl = base;
    WebClient client(o, makeNetworkTransport(o.limits));
    auto request = client.get("/gift");
    EXPECT_TRUE(request->done()) << base;
    EXPECT_EQ(request->error(), WebError::BadAddress) << base;
  }
}

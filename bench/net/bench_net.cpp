// What the web client costs the frame: one poll with ten requests in flight against the local
// HTTPS test server (connected, waiting for slow answers), and over the scripted transport.
// Read the median: --benchmark_repetitions is set on each benchmark.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/log/Log.h"
#include "platform/net/FakeTransport.h"
#include "platform/net/WebClient.h"
#include "tools/devserver/TestCa.h"
#include "tools/devserver/TestServer.h"

using namespace kb::net;

namespace {

constexpr int kInFlight = 10;

void PollTenInFlightOverTheNetwork(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("kb_bench_net_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  kb::devserver::TestCa ca("Khiaban bench authority");
  ca.writeCertificate(dir / "ca.pem");
  const auto cert = ca.issue({"127.0.0.1"}, dir / "server");
  kb::devserver::TestServer server({dir, cert.cert, cert.key, {}});
  if (!server.start()) {
    state.SkipWithError("the test server did not start");
    return;
  }
  {
    WebOptions o;
    o.baseUrl = server.baseUrl();
    o.limits.caFile = (dir / "ca.pem").string();
    o.limits.timeoutMs = 600000;
    WebClient web(o, makeNetworkTransport(o.limits));
    std::vector<WebRequestPtr> requests;
    for (int i = 0; i < kInFlight; ++i) requests.push_back(web.get("/_test/slow?ms=600000"));
    // Connections and handshakes first: the figure is the steady cost of waiting answers.
    // The longest of those polls is kept too: it shows whether the handshakes reach the frame.
    std::chrono::nanoseconds longestSetup{0};
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < until) {
      const auto t0 = std::chrono::steady_clock::now();
      web.poll();
      longestSetup = std::max(longestSetup, std::chrono::steady_clock::now() - t0);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (web.inFlight() != kInFlight) state.SkipWithError("requests finished early");
    for (auto _ : state) web.poll();
    state.counters["in_flight"] = static_cast<double>(web.inFlight());
    state.counters["longest_setup_poll_us"] =
        std::chrono::duration<double, std::micro>(longestSetup).count();
  }
  server.stop();
  fs::remove_all(dir);
}
BENCHMARK(PollTenInFlightOverTheNetwork)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

void PollTenInFlightScripted(benchmark::State& state) {
  auto transport = std::make_unique<FakeTransport>();
  transport->setLatencyPolls(1 << 30);
  WebClient web(WebOptions{"https://khiaban.example/api/", {}}, std::move(transport));
  for (int i = 0; i < kInFlight; ++i) web.get("/message");
  for (auto _ : state) web.poll();
}
BENCHMARK(PollTenInFlightScripted)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

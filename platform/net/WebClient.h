#pragma once
// The game's web client: requests to paths under the configured base address, answered through a
// transport that the frame polls (as an engine system, after the updates and before the
// routines, so a routine waiting for a request resumes in the frame its answer arrived).
// Nothing here blocks the frame. A failed request is logged once with its reason.
//
//   auto request = net::web(engine()).post("/gift", {{"code", code}});
//   co_await request;
//
// Headless runs use the scripted transport (FakeTransport.h) and settle() to run frames until
// every request is answered.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/config/Config.h"
#include "platform/net/Url.h"
#include "platform/net/WebRequest.h"
#include "platform/net/WebTransport.h"
#include "platform/runtime/Engine.h"

namespace kb::net {

struct WebOptions {
  std::string baseUrl;  // request paths are joined to it
  WebLimits limits;
  static WebOptions fromConfig(const Config& config);  // [web] base_url and ca_file, default limits
};

class WebClient : public EngineSystem {
 public:
  WebClient(WebOptions options, std::unique_ptr<WebTransport> transport);
  static std::unique_ptr<WebClient> network(const Config& config);  // over the network transport
  static std::unique_ptr<WebClient> offline();                      // every request "no data" at once

  // [SECTION] requests
  WebRequestPtr get(std::string_view path);
  WebRequestPtr post(std::string_view path, const FormFields& fields);
  std::string url(std::string_view path) const { return joinUrl(options_.baseUrl, path); }

  // [SECTION] the frame
  void poll();                           // finishes what has arrived; returns at once
  std::size_t inFlight() const { return pending_.size(); }
  bool idle() const { return pending_.empty(); }
  void afterUpdate(Engine&) override { poll(); }

  const WebOptions& options() const { return options_; }
  WebTransport& transport() { return *transport_; }

 private:
  WebRequestPtr send(WebRequestPtr request);
  void logIfFailed(const WebRequest& request) const;

  WebOptions options_;
  std::unique_ptr<WebTransport> transport_;
  std::vector<WebRequestPtr> pending_;
};

// Runs engine frames until the client has no request in flight, at most maxFrames frames;
// between frames it lets the transport wait a little for the network (the scripted transport
// does not wait, so a headless run settles in the same frame every time). Returns the frames run,
// or -1 when requests were still in flight after maxFrames. For the automation runner and tests.
int settle(Engine& engine, WebClient& client, int maxFrames);

// The web client the game reaches by role: the one installed by the executable, else a built-in
// offline one (every request "no data").
WebClient& web(Engine& engine);
void setWeb(Engine& engine, WebClient* client);  // not owned; nullptr: back to the offline one

}  // namespace kb::net

/*
 * Starts requests on a transport and keeps the unanswered ones in pending_ until poll() finds them
 * done. A request is logged, if it failed, at the one place that sees it finish: send() or poll().
 * settle() runs engine frames until that list is empty, and web() picks the engine's installed
 * client or its offline fallback.
 */
#include "platform/net/WebClient.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/net/FakeTransport.h"

namespace kb::net {

WebOptions WebOptions::fromConfig(const Config& config) {
  WebOptions o;
  o.baseUrl = config.webBaseUrl;
  o.limits.caFile = config.webCaFile;
  return o;
}

WebClient::WebClient(WebOptions options, std::unique_ptr<WebTransport> transport)
    : options_(std::move(options)), transport_(std::move(transport)) {}

std::unique_ptr<WebClient> WebClient::network(const Config& config) {
  WebOptions o = WebOptions::fromConfig(config);
  // Made before the client, because the next line moves o away.
  auto transport = makeNetworkTransport(o.limits);
  return std::make_unique<WebClient>(std::move(o), std::move(transport));
}

std::unique_ptr<WebClient> WebClient::offline() {
  auto transport = std::make_unique<FakeTransport>();
  transport->setOffline(true);
  return std::make_unique<WebClient>(WebOptions{}, std::move(transport));
}

WebRequestPtr WebClient::get(std::string_view path) {
  return send(std::make_shared<WebRequest>(WebMethod::Get, url(path), std::string()));
}

WebRequestPtr WebClient::post(std::string_view path, const FormFields& fields) {
  return send(std::make_shared<WebRequest>(WebMethod::Post, url(path), formEncode(fields)));
}

WebRequestPtr WebClient::send(WebRequestPtr request) {
  transport_->begin(request);
  // A transport may finish the request inside begin(). It then never enters pending_, so poll()
  // would not log it.
  if (request->done()) {
    logIfFailed(*request);
  } else {
    pending_.push_back(request);
  }
  return request;
}

void WebClient::poll() {
  if (pending_.empty()) return;
  transport_->poll();
  // Moves the finished requests to the tail as one range to log and erase; both groups keep the
  // order they were sent in.
  const auto firstDone = std::stable_partition(pending_.begin(), pending_.end(),
                                               [](const WebRequestPtr& r) { return !r->done(); });
  for (auto it = firstDone; it != pending_.end(); ++it) logIfFailed(**it);
  pending_.erase(firstDone, pending_.end());
}

void WebClient::logIfFailed(const WebRequest& request) const {
  if (request.ok()) return;
  log::line(std::string("web: ") + (request.method() == WebMethod::Post ? "POST " : "GET ") +
            request.url() + ": no data (" + std::string(errorName(request.error())) + ": " +
            request.reason() + ")");
}

int settle(Engine& engine, WebClient& client, int maxFrames) {
  for (int frames = 0; frames < maxFrames; ++frames) {
    if (client.idle()) return frames;
    // settle() never polls the client itself: the frame has to reach its afterUpdate(), or the
    // requests stay pending and the result is -1.
    engine.frame();
    if (!client.idle()) client.transport().wait(10);
  }
  // The last frame may have brought the answer: with maxFrames 3 and an answer in the third frame
  // this returns 3, not -1.
  return client.idle() ? maxFrames : -1;
}

namespace {
struct Installed {
  WebClient* client = nullptr;  // not owned
  // Built along with the slot, so web() has a client to return before any setWeb().
  std::unique_ptr<WebClient> fallback = WebClient::offline();
};
Installed& of(Engine& e) { return e.service<Installed>(); }
}  // namespace

WebClient& web(Engine& engine) {
  Installed& s = of(engine);
  return s.client != nullptr ? *s.client : *s.fallback;
}

void setWeb(Engine& engine, WebClient* client) { of(engine).client = client; }

}  // namespace kb::net

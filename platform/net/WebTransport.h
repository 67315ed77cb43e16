#pragma once
// How requests travel. The game never picks one by name: the executable gives the web client the
// network transport, tests and headless scripts the scripted one (FakeTransport.h).
#include <cstddef>
#include <memory>
#include <string>

#include "platform/net/WebRequest.h"

namespace kb::net {

struct WebLimits {
  std::string caFile;              // PEM file of trusted certificate authorities; empty: the system's
  int timeoutMs = 10000;           // a whole request, connection included
  int connectTimeoutMs = 5000;     // the connection and TLS handshake
  std::size_t maxBytes = 1 << 20;  // the largest answer taken; a larger one is "no data"
  int maxRedirects = 3;            // followed only to https:// addresses
};

class WebTransport {
 public:
  virtual ~WebTransport() = default;
  virtual void begin(const WebRequestPtr& request) = 0;  // may finish the request at once
  virtual void poll() = 0;                               // finishes what has arrived; never blocks
  virtual std::size_t inFlight() const = 0;
  // Headless waiting only (never from the frame): sleep until there may be something to poll,
  // at most timeoutMs. Returns at once when nothing is in flight or nothing real is awaited.
  virtual void wait(int /*timeoutMs*/) {}
};

// The network transport (libcurl, polled). Certificate and host checks are always on.
std::unique_ptr<WebTransport> makeNetworkTransport(const WebLimits& limits);

}  // namespace kb::net

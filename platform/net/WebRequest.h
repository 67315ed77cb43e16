#pragma once
// One web request and its answer. A request is an asynchronous operation, so a routine waits for
// it like for a scene load:
//   auto request = client.get("/gift");
//   co_await request;
//   if (request->ok()) use(request->body());
// Anything short of a whole 2xx answer within the limits (no network, a refused connection, a
// certificate that does not check out, a time-out, a cut or oversized answer, a redirect to
// http, any other status) is "no data": ok() is false, body() is empty and reason() says why,
// for the log.
#include <memory>
#include <string>
#include <string_view>

#include "platform/runtime/Routine.h"

namespace kb::net {

enum class WebMethod { Get, Post };

enum class WebError {
  None,
  Offline,     // no transport: headless runs without a server, or the network is switched off
  BadAddress,  // not an https:// address (http:// only on this machine)
  Connect,     // no server answered at that address
  Tls,         // the certificate or its host name did not check out, or the handshake failed
  Timeout,     // no whole answer within the time-out
  Status,      // the server answered with a status other than 2xx
  TooLarge,    // the answer passed the size cap
  CutShort,    // the connection closed before the whole answer arrived
  Redirect,    // sent elsewhere than an https:// address, or too many times
  Failed,      // anything else the transport reported
};
std::string_view errorName(WebError error);  // "timeout", "tls", ...

struct WebResult {
  WebError error = WebError::None;
  int status = 0;      // HTTP status of the answer; 0 when none arrived
  std::string body;    // the answer; always empty unless error is None
  std::string reason;  // one line for the log when error is not None
};

class WebRequest : public AsyncOperation {
 public:
  WebRequest(WebMethod method, std::string url, std::string form)
      : method_(method), url_(std::move(url)), form_(std::move(form)) {}

  WebMethod method() const { return method_; }
  const std::string& url() const { return url_; }
  const std::string& form() const { return form_; }  // the URL-encoded fields of a POST

  bool done() const { return isDone; }
  bool ok() const { return isDone && result_.error == WebError::None; }
  const std::string& body() const { return result_.body; }
  int status() const { return result_.status; }
  WebError error() const { return result_.error; }
  const std::string& reason() const { return result_.reason; }
  const WebResult& result() const { return result_; }

  // For transports: the answer is in. Only the first call counts; a failure drops the body.
  void finish(WebResult result);

 private:
  WebMethod method_;
  std::string url_;
  std::string form_;
  WebResult result_;
};
using WebRequestPtr = std::shared_ptr<WebRequest>;

}  // namespace kb::net

namespace kb {
// co_await of a request in a routine, like any AsyncOperationPtr.
inline auto operator co_await(const net::WebRequestPtr& request) {
  return operator co_await(static_cast<AsyncOperationPtr>(request));
}
}  // namespace kb

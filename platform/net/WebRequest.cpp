/*
 * Names the errors for the log and settles a request exactly once.
 */
#include "platform/net/WebRequest.h"

namespace kb::net {

std::string_view errorName(WebError error) {
  switch (error) {
    case WebError::None: return "none";
    case WebError::Offline: return "offline";
    case WebError::BadAddress: return "bad address";
    case WebError::Connect: return "connect";
    case WebError::Tls: return "tls";
    case WebError::Timeout: return "timeout";
    case WebError::Status: return "status";
    case WebError::TooLarge: return "too large";
    case WebError::CutShort: return "cut short";
    case WebError::Redirect: return "redirect";
    case WebError::Failed: return "failed";
  }
  // Reached only by a value outside the enum, as the switch covers each enumerator.
  return "failed";
}

void WebRequest::finish(WebResult result) {
  if (isDone) return;
  // The status survives a failure, so a 404 can still be read from status() while body() is empty.
  if (result.error != WebError::None) result.body.clear();
  result_ = std::move(result);
  progress = 1.0f;
  isDone = true;
}

}  // namespace kb::net

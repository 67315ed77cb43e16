/*
 * Answers web requests from a table of paths instead of the network. begin records each request,
 * then fails it when offline, answers it at once with zero latency, or parks it until poll has
 * counted its latency down. Both answering routes end in answer, which applies the same status and
 * size rules.
 */
#include "platform/net/FakeTransport.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/net/Url.h"

namespace kb::net {

void FakeTransport::setAnswer(std::string path, int status, std::string body) {
  answers_[std::move(path)] = Answer{status, std::move(body)};
}

// The path below folder becomes the address path: folder/a/b.json answers /a/b.json with status
// 200. A folder that cannot be opened gives 0.
std::size_t FakeTransport::loadFolder(const std::filesystem::path& folder) {
  std::size_t n = 0;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    setAnswer("/" + it->path().lexically_relative(folder).generic_string(), 200, text.str());
    ++n;
  }
  return n;
}

void FakeTransport::begin(const WebRequestPtr& request) {
  sent_.push_back({request->method(), request->url(), request->form()});
  if (offline_) {
    request->finish({WebError::Offline, 0, {}, "offline"});
    return;
  }
  if (latencyPolls_ == 0) {
    answer(*request);
    return;
  }
  waiting_.push_back({request, latencyPolls_});
}

void FakeTransport::poll() {
  // Answers are handed out in the order the requests were made.
  std::vector<WebRequestPtr> due;
  for (auto it = waiting_.begin(); it != waiting_.end();) {
    // A latency of 2 is answered on the second poll.
    if (--it->pollsLeft <= 0) {
      due.push_back(std::move(it->request));
      it = waiting_.erase(it);
    } else {
      ++it;
    }
  }
  // Answering waits until the loop is done, so a request begun from finish can join waiting_
  // without upsetting the iterator.
  for (const auto& r : due) answer(*r);
}

void FakeTransport::answer(WebRequest& request) const {
  const auto found = answers_.find(urlPath(request.url()));
  // An unknown path becomes 404 and takes the first branch, so the later branches can use found.
  const int status = found == answers_.end() ? 404 : found->second.status;
  if (status < 200 || status > 299) {
    request.finish({WebError::Status, status, {}, "status " + std::to_string(status)});
  } else if (found->second.body.size() > maxBytes_) {
    request.finish({WebError::TooLarge, status, {},
                    "answer larger than " + std::to_string(maxBytes_) + " bytes"});
  } else {
    request.finish({WebError::None, status, found->second.body, {}});
  }
}

}  // namespace kb::net

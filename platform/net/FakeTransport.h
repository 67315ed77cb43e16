#pragma once
// The scripted transport of tests and headless runs: answers come from a table set up front
// (by path, or from a folder of answer files laid out like the test server's), each after a set
// number of polls, so a run settles the same way every time. A path with no answer gets a 404;
// the same rules as on the network then apply (2xx only, size cap), so a headless run sees what
// a player would. Offline, every request is "no data" at once.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/net/WebTransport.h"

namespace kb::net {

struct SentRequest {
  WebMethod method;
  std::string url;
  std::string form;  // URL-encoded fields of a POST
};

class FakeTransport : public WebTransport {
 public:
  explicit FakeTransport(std::size_t maxBytes = WebLimits{}.maxBytes) : maxBytes_(maxBytes) {}

  // [SECTION] the script
  void setAnswer(std::string path, int status, std::string body);  // path as the address has it: "/api/gift"
  void clearAnswers() { answers_.clear(); }
  // Every file under folder answers at "/" + its relative path; returns how many were read.
  std::size_t loadFolder(const std::filesystem::path& folder);
  void setOffline(bool offline) { offline_ = offline; }
  void setLatencyPolls(int polls) { latencyPolls_ = polls < 0 ? 0 : polls; }  // 0: answered in begin()
  const std::vector<SentRequest>& sent() const { return sent_; }

  // [SECTION] WebTransport
  void begin(const WebRequestPtr& request) override;
  void poll() override;
  std::size_t inFlight() const override { return waiting_.size(); }

 private:
  struct Answer {
    int status;
    std::string body;
  };
  struct Waiting {
    WebRequestPtr request;
    int pollsLeft;
  };
  void answer(WebRequest& request) const;

  std::map<std::string, Answer> answers_;
  std::vector<Waiting> waiting_;
  std::vector<SentRequest> sent_;
  std::size_t maxBytes_;
  int latencyPolls_ = 1;
  bool offline_ = false;
};

}  // namespace kb::net

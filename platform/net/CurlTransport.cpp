// The network transport: libcurl's multi interface, run on a thread of its own so connections and
// TLS handshakes never cost the frame. The frame hands requests over in begin() and takes the
// finished ones in poll(), where their answers are set: a routine awaiting a request resumes on
// the frame thread as before. The worker owns every libcurl handle; the two sides share only the
// two queues under one lock.
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/Url.h"
#include "platform/net/WebTransport.h"

namespace kb::net {

namespace {

// Compares the whole host, so a longer name that merely begins with localhost does not match. The
// IPv6 form is matched with its brackets.
bool isThisMachine(const std::string& host) {
  return host == "localhost" || host == "127.0.0.1" || host == "[::1]";
}

// The state of one request while libcurl works on it. libcurl holds raw pointers to this object
// and its error buffer, so it lives behind a unique_ptr, keeps its address when the list grows,
// and must outlive its easy handle.
struct Transfer {
  WebRequestPtr request;
  CURL* easy = nullptr;
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  char error[CURL_ERROR_SIZE] = {};
};

// Collects the answer and enforces the size limit as the bytes arrive. With maxBytes 1000 and 900
// bytes held, a chunk of 100 still fits; a chunk of 200 is refused whole. Returning 0 makes
// libcurl end with CURLE_WRITE_ERROR, and tooLarge tells resultOf why.
std::size_t onData(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (t->body.size() + bytes > t->maxBytes) {
    t->tooLarge = true;
    return 0;  // libcurl stops the transfer
  }
  t->body.append(data, bytes);
  return bytes;
}

class CurlTransport final : public WebTransport {
 public:
  explicit CurlTransport(const WebLimits& limits) : limits_(limits) {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) multi_ = curl_multi_init();
    if (multi_ != nullptr) worker_ = std::thread([this] { run(); });
  }

  ~CurlTransport() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    if (multi_ != nullptr) curl_multi_wakeup(multi_);
    if (worker_.joinable()) worker_.join();
    // the worker is gone: what it held and what it finished are the frame's to close
    for (auto& t : transfers_) {
      curl_multi_remove_handle(multi_, t->easy);
      curl_easy_cleanup(t->easy);
      t->request->finish({WebError::Offline, 0, {}, "the web client was closed"});
    }
    for (auto& r : incoming_) r->finish({WebError::Offline, 0, {}, "the web client was closed"});
    for (auto& [request, result] : finished_) request->finish(std::move(result));
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
  }

  void begin(const WebRequestPtr& request) override {
    const std::string scheme = urlScheme(request->url());
    const bool plainAllowed = scheme == "http" && isThisMachine(urlHost(request->url()));
    if (scheme != "https" && !plainAllowed) {
      request->finish({WebError::BadAddress, 0, {}, "not an https:// address"});
      return;
    }
    if (multi_ == nullptr) {
      request->finish({WebError::Offline, 0, {}, "the network library did not start"});
      return;
    }
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(request);
    }
    ++inFlight_;
    curl_multi_wakeup(multi_);
  }

  void poll() override {
    std::vector<std::pair<WebRequestPtr, WebResult>> done;
    {
      std::lock_guard lock(mutex_);
      done.swap(finished_);
    }
    inFlight_ -= done.size();
    for (auto& [request, result] : done) request->finish(std::move(result));
  }

  std::size_t inFlight() const override { return inFlight_; }

  void wait(int timeoutMs) override {
    if (inFlight_ == 0) return;
    std::unique_lock lock(mutex_);
    answered_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !finished_.empty(); });
  }

 private:
  // [SECTION] the worker thread

  void run() {
    for (;;) {
      std::vector<WebRequestPtr> fresh;
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        fresh.swap(incoming_);
      }
      for (const WebRequestPtr& r : fresh) start(r);
      int running = 0;
      curl_multi_perform(multi_, &running);
      collect();
      curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);  // woken early by begin() and the end
    }
  }

  void finishLater(const WebRequestPtr& request, WebResult result) {
    {
      std::lock_guard lock(mutex_);
      finished_.emplace_back(request, std::move(result));
    }
    answered_.notify_all();
  }

  void start(const WebRequestPtr& request) {
    const bool plainAllowed = urlScheme(request->url()) == "http";  // begin() let only this machine's through
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBytes = limits_.maxBytes;
    t->easy = curl_easy_init();
    if (t->easy == nullptr) {
      finishLater(request, {WebError::Failed, 0, {}, "no transfer handle"});
      return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, request->url().c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, plainAllowed ? "http,https" : "https");
    // Redirects are followed to https:// addresses only; one to http:// ends the request.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, limits_.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits_.caFile.empty()) {
      // Only the named authorities: a test server's, never the system's as well.
      curl_easy_setopt(e, CURLOPT_CAINFO, limits_.caFile.c_str());
      curl_easy_setopt(e, CURLOPT_CAPATH, nullptr);
    }
    // The game talks straight to its server; proxy settings of the environment are not used.
    curl_easy_setopt(e, CURLOPT_PROXY, "");
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits_.timeoutMs));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits_.connectTimeoutMs));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBytes));
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Khiaban");
    if (request->method() == WebMethod::Post) {
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->form().size()));
      curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, request->form().c_str());
    }
    if (curl_multi_add_handle(multi_, e) != CURLM_OK) {
      curl_easy_cleanup(e);
      finishLater(request, {WebError::Failed, 0, {}, "the transfer could not be queued"});
      return;
    }
    transfers_.push_back(std::move(t));
  }

  void collect() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      const CURLcode code = msg->data.result;
      curl_multi_remove_handle(multi_, msg->easy_handle);
      const auto it = std::find_if(transfers_.begin(), transfers_.end(),
                                   [t](const auto& p) { return p.get() == t; });
      if (it == transfers_.end()) continue;
      std::unique_ptr<Transfer> owned = std::move(*it);
      transfers_.erase(it);
      finishLater(owned->request, resultOf(*owned, code));
      curl_easy_cleanup(owned->easy);
    }
  }

  // Maps libcurl's code and the HTTP status to one WebResult. The body is moved out on success, so
  // call it once per transfer.
  WebResult resultOf(Transfer& t, CURLcode code) const {
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    const int httpStatus = static_cast<int>(status);
    // libcurl may leave the error buffer empty; then its general text for the code is used.
    const std::string detail = t.error[0] != '\0' ? std::string(t.error) : curl_easy_strerror(code);
    auto fail = [&](WebError error, std::string reason) {
      return WebResult{error, httpStatus, {}, std::move(reason)};
    };
    switch (code) {
      case CURLE_OK:
        // libcurl counts any complete answer as CURLE_OK, so a 404 is sorted out here, as is a 302
        // when redirects are not followed.
        if (httpStatus < 200 || httpStatus > 299)
          return fail(WebError::Status, "status " + std::to_string(httpStatus));
        return WebResult{WebError::None, httpStatus, std::move(t.body), {}};
      case CURLE_WRITE_ERROR:
        // A write error has two causes: only one flagged by onData falls through to TooLarge.
        if (!t.tooLarge) return fail(WebError::Failed, detail);
        [[fallthrough]];
      case CURLE_FILESIZE_EXCEEDED:
        return fail(WebError::TooLarge, "answer larger than " + std::to_string(t.maxBytes) + " bytes");
      case CURLE_OPERATION_TIMEDOUT:
        return fail(WebError::Timeout, "no answer within " + std::to_string(limits_.timeoutMs) +
                                           " ms: " + detail);
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_CONNECT:
        return fail(WebError::Connect, detail);
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CONNECT_ERROR:
      case CURLE_SSL_CACERT_BADFILE:
      case CURLE_SSL_CERTPROBLEM:
      case CURLE_SSL_CIPHER:
      case CURLE_SSL_ISSUER_ERROR:
      case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      case CURLE_SSL_INVALIDCERTSTATUS:
        return fail(WebError::Tls, detail);
      case CURLE_PARTIAL_FILE:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
        return fail(WebError::CutShort, detail);
      case CURLE_TOO_MANY_REDIRECTS:
        return fail(WebError::Redirect, detail);
      case CURLE_UNSUPPORTED_PROTOCOL:
        // begin() let only allowed schemes through, so this was a redirect to one that is not
        return fail(WebError::Redirect, "redirected to a non-https address: " + detail);
      default:
        return fail(WebError::Failed, detail);
    }
  }

  WebLimits limits_;
  CURLM* multi_ = nullptr;                           // the worker's, but for curl_multi_wakeup
  std::vector<std::unique_ptr<Transfer>> transfers_; // the worker's
  std::size_t inFlight_ = 0;                         // the frame's: begun and not yet finished in poll()
  std::mutex mutex_;                                 // guards the three below
  std::vector<WebRequestPtr> incoming_;              // begun, not yet taken by the worker
  std::vector<std::pair<WebRequestPtr, WebResult>> finished_;  // answered, not yet set in poll()
  bool stop_ = false;
  std::condition_variable answered_;
  std::thread worker_;
};

}  // namespace

std::unique_ptr<WebTransport> makeNetworkTransport(const WebLimits& limits) {
  return std::make_unique<CurlTransport>(limits);
}

}  // namespace kb::net

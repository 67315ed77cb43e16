/*
 * Runs an httplib HTTPS server on a background thread, with its requests handled by a pool of
 * workers. start() creates the server, registers the routes, binds a port and only then starts the
 * loop. stop() undoes this and drops the server object, so a later start() builds a new one.
 * Handlers share Impl with the caller: a mutex guards the POST log, and an atomic flag tells long
 * answers to give up. RefusingPort stands apart and holds a bound socket that never listens.
 */
#include "tools/devserver/TestServer.h"

#include <httplib.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace kb::devserver {

namespace {

// The answer file of a request path, or nothing when the path would leave the folder.
std::filesystem::path answerFile(const std::filesystem::path& root, const std::string& path) {
  if (root.empty()) return {};
  // Drops the leading slash, so "/hello" becomes "hello". Joining an absolute path with / would
  // discard root altogether.
  const std::filesystem::path relative = std::filesystem::path(path).relative_path();
  for (const auto& part : relative) {
    if (part == "..") return {};
  }
  return root / relative;
}

// A missing, non-numeric or too large value gives the fallback. Parsing ends at the first
// character that is not a digit, so "12x" counts as 12.
std::size_t numberParam(const httplib::Request& req, const char* name, std::size_t fallback) {
  if (!req.has_param(name)) return fallback;
  try {
    return static_cast<std::size_t>(std::stoull(req.get_param_value(name)));
  } catch (...) {
    return fallback;
  }
}

}  // namespace

struct TestServer::Impl {
  TestServerOptions options;
  std::unique_ptr<httplib::SSLServer> server;
  std::thread thread;
  // Set by stop() on the caller's thread and polled by handlers on worker threads, hence atomic.
  std::atomic<bool> stopping{false};
  mutable std::mutex mutex;
  std::vector<LoggedPost> posts;
  // The handlers' own copy of the port, written before the server thread starts, so they read it
  // without the lock.
  int port = 0;

  // Sleeps in short steps so stop() never waits for a slow answer to finish.
  bool sleepFor(std::chrono::milliseconds total) {
    const auto end = std::chrono::steady_clock::now() + total;
    while (!stopping && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // False means the wait was cut short by stop(), and the slow handler then sets no content.
    return !stopping;
  }

  void routes() {
    auto& s = *server;
    auto slow = [this](const httplib::Request& req, httplib::Response& res) {
      if (sleepFor(std::chrono::milliseconds(numberParam(req, "ms", 30000))))
        res.set_content("slow", "text/plain");
    };
    s.Get("/_test/slow", slow);
    s.Post("/_test/slow", slow);
    s.Get("/_test/cut", [](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(4096, "text/plain",
                               [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                 const std::string part(100, 'c');
                                 sink.write(part.data(), part.size());
                                 return false;  // closes the connection with the answer unfinished
                               });
    });
    s.Get("/_test/huge", [this](const httplib::Request& req, httplib::Response& res) {
      // Content providers run after the handler has returned, so what they send must outlive it.
      // One constant block serves all requests, and total is captured by value for the same
      // reason.
      static const std::string chunk(64 * 1024, 'x');
      const std::size_t total = numberParam(req, "bytes", std::size_t{64} << 20);
      if (req.has_param("chunked")) {
        // no length announced: the client learns the size only as the bytes come
        res.set_chunked_content_provider(
            "text/plain", [this, total](std::size_t offset, httplib::DataSink& sink) {
              if (stopping) return false;
              // offset is the number of bytes sent so far. With bytes=100000 the calls send 65536
              // and then 34464; the next one finds offset at 100000 and ends the answer.
              if (offset >= total) {
                sink.done();
                return true;
              }
              return sink.write(chunk.data(), std::min(total - offset, chunk.size()));
            });
        return;
      }
      // The library calls the provider again with the length still missing until total is reached,
      // so each call may send just one block.
      res.set_content_provider(total, "text/plain",
                               [this](std::size_t, std::size_t length, httplib::DataSink& sink) {
                                 if (stopping) return false;
                                 return sink.write(chunk.data(), std::min(length, chunk.size()));
                               });
    });
    s.Get("/_test/status", [](const httplib::Request& req, httplib::Response& res) {
      res.status = static_cast<int>(numberParam(req, "code", 500));
      res.set_content("status " + std::to_string(res.status), "text/plain");
    });
    s.Get("/_test/redirect-http", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("http://127.0.0.1:" + std::to_string(port) + "/hello");
    });
    s.Get("/_test/redirect-https", [this](const httplib::Request& req, httplib::Response& res) {
      // The value of "to" is appended as it comes, so it needs its own leading slash: to=/hello.
      res.set_redirect("https://127.0.0.1:" + std::to_string(port) + req.get_param_value("to"));
    });
    // A POST is logged before the answer file is looked up, so one that ends in 404 is still
    // recorded.
    auto file = [this](const httplib::Request& req, httplib::Response& res) {
      if (req.method == "POST") {
        LoggedPost post{req.path, req.body};
        {
          std::lock_guard lock(mutex);
          posts.push_back(post);
        }
        // Called after the lock is released, so the callback may itself call posts(). Several
        // workers can be in it at once.
        if (options.onPost) options.onPost(post);
      }
      const auto path = answerFile(options.answers, req.path);
      std::error_code ec;
      // With the error code, a path that cannot be examined ends in 404 instead of an exception;
      // so does a folder.
      if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        res.status = 404;
        res.set_content("no answer file for " + req.path, "text/plain");
        return;
      }
      std::ifstream in(path, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      res.set_content(text.str(), "text/plain; charset=utf-8");
    };
    // Handlers are tried in the order they were registered, so these catch-all patterns must come
    // after the /_test/ ones.
    s.Get(".*", file);
    s.Post(".*", file);
  }
};

TestServer::TestServer(TestServerOptions options) : impl_(std::make_unique<Impl>()) {
  impl_->options = std::move(options);
}

TestServer::~TestServer() { stop(); }

bool TestServer::start() {
  // A repeated call starts nothing new. After a failure before the port was bound it keeps
  // returning false until stop() drops the server.
  if (impl_->server) return port_ != 0;
  impl_->stopping = false;
  impl_->server = std::make_unique<httplib::SSLServer>(impl_->options.certFile.c_str(),
                                                        impl_->options.keyFile.c_str());
  if (!impl_->server->is_valid()) return false;
  // Enough workers for many slow answers at once; idle connections are let go quickly.
  impl_->server->new_task_queue = [] { return new httplib::ThreadPool(32); };
  impl_->server->set_keep_alive_timeout(1);
  impl_->server->set_read_timeout(2);
  impl_->routes();
  int listening = -1;
  // This hook replaces the library's own socket setup, so the defaults are applied by hand. It is
  // also the way to get hold of the listening socket, which is needed below.
  impl_->server->set_socket_options([&listening](socket_t sock) {
    httplib::default_socket_options(sock);
    listening = sock;
  });
  const int port = impl_->server->bind_to_any_port("127.0.0.1");
  if (port <= 0) return false;
  // The library listens with a backlog of a handful; a client opening ten connections at once
  // would see some refused and retried a second later. Room for a crowd instead.
  if (listening >= 0) ::listen(listening, 128);
  impl_->port = port;
  port_ = port;
  // The thread holds a plain pointer to the server, so stop() must join it before destroying the
  // server.
  impl_->thread = std::thread([s = impl_->server.get()] { s->listen_after_bind(); });
  // The server can only be stopped once it runs: wait for its loop to start.
  for (int i = 0; i < 5000 && !impl_->server->is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Still false if the loop has not come up after 5000 waits of at least a millisecond, about five
  // seconds or more.
  return impl_->server->is_running();
}

void TestServer::stop() {
  if (!impl_->server) return;
  // Raised first so that sleeping and streaming handlers finish early; otherwise the join below
  // could wait out a 30-second answer. The POST log is left alone and can be read after stopping.
  impl_->stopping = true;
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
  impl_->server.reset();
  port_ = 0;
}

std::string TestServer::baseUrl() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

// Returns a copy made under the lock, so the caller's list does not change when later POSTs
// arrive.
std::vector<LoggedPost> TestServer::posts() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->posts;
}

RefusingPort::RefusingPort() {
  socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
  if (socket_ < 0) return;
  // The port stays zero in the zeroed address, which asks the system for a free one; getsockname()
  // then tells which it chose.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port_ = ntohs(address.sin_port);
}

RefusingPort::~RefusingPort() {
  if (socket_ >= 0) ::close(socket_);
}

}  // namespace kb::devserver

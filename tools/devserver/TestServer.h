#pragma once
// A local HTTPS server for tests and for trying the online features by hand. It listens on
// 127.0.0.1 only, on a port chosen when it starts, and answers every GET or POST with the file of
// that path under its answer folder (404 when there is none). POSTs are logged.
//
// Paths under /_test/ play what a real server might do wrong:
//   /_test/slow?ms=N             answers after N ms (default 30000)
//   /_test/cut                   promises 4096 bytes, sends 100 and closes the connection
//   /_test/huge?bytes=N          an answer of N bytes (default 64 MiB); &chunked=1: without a length
//   /_test/status?code=N         answers with status N
//   /_test/redirect-http         sends the client to an http:// address on this machine
//   /_test/redirect-https?to=P   sends the client to path P on this server
// A wrong certificate is a second server started with a certificate of another authority or for
// another host name.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kb::devserver {

struct LoggedPost {
  std::string path;
  std::string body;  // as sent: the URL-encoded fields
};

struct TestServerOptions {
  std::filesystem::path answers;  // folder of answer files; may be empty
  std::filesystem::path certFile;
  std::filesystem::path keyFile;
  std::function<void(const LoggedPost&)> onPost;  // also told of every POST (on a server thread)
};

class TestServer {
 public:
  explicit TestServer(TestServerOptions options);
  ~TestServer();  // stops it
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  bool start();  // false when the certificate cannot be used or no port is free
  void stop();   // waits for its threads; slow answers are cut off
  int port() const { return port_; }
  std::string baseUrl() const;  // "https://127.0.0.1:PORT/"
  std::vector<LoggedPost> posts() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

// A loopback port that is taken but where nobody listens: connections to it are refused, and no
// other server can be given it while the holder lives. port is 0 when none could be had.
class RefusingPort {
 public:
  RefusingPort();
  ~RefusingPort();
  RefusingPort(const RefusingPort&) = delete;
  RefusingPort& operator=(const RefusingPort&) = delete;
  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

}  // namespace kb::devserver

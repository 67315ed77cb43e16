#pragma once
// A certificate authority made on the spot for a local test server: its own key and
// certificate, and server certificates it signs for the names asked. Nothing is kept between
// runs; every run of the tests makes new ones.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kb::devserver {

struct CertFiles {
  std::filesystem::path cert;  // PEM certificate
  std::filesystem::path key;   // PEM private key
};

class TestCa {
 public:
  explicit TestCa(const std::string& name);  // throws std::runtime_error when the key cannot be made
  ~TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  // The authority's certificate, for the client's CA-file setting.
  void writeCertificate(const std::filesystem::path& file) const;
  // A server certificate for the names ("127.0.0.1" as an address, others as host names),
  // written as stem.crt and stem.key.
  CertFiles issue(const std::vector<std::string>& names, const std::filesystem::path& stem) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kb::devserver

// A certificate authority made in memory when a test starts (P-256 keys, SHA-256
// signatures) and the server certificates it issues for given DNS names. Nothing is
// read from or kept on disk except where a test writes the CA's PEM for a client.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace terrix::testing {

struct IssuedCertificate {
  std::string certificate_pem;
  std::string private_key_pem;
};

class TestCa {
 public:
  explicit TestCa(const std::string& common_name = "Calvorin TERRIX test CA");
  ~TestCa();
  TestCa(const TestCa&) = delete;
  TestCa& operator=(const TestCa&) = delete;

  // A leaf for TLS servers with subjectAltName DNS:<each name>.
  IssuedCertificate issue(const std::vector<std::string>& dns_names) const;
  const std::string& certificate_pem() const { return certificate_pem_; }
  // Writes the CA certificate as PEM to path (a client's trust file).
  void write_certificate(const std::filesystem::path& path) const;

 private:
  struct Keys;
  std::unique_ptr<Keys> keys_;
  std::string certificate_pem_;
};

}  // namespace terrix::testing

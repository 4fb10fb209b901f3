// An HTTP client for one call: one libcurl easy handle, driven on the calling thread
// with curl_easy_perform. No proxy from the environment, no redirects, no cookies,
// no connection, DNS or TLS-session reuse, no time limit (the abort check ends a
// transfer instead), HTTPS only, certificates verified. A client is used once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "net/http_head.h"

namespace terrix::net {

struct ClientConfig {
  std::string ca_file;                  // empty: the system's CA bundle
  std::vector<std::string> connect_to;  // curl "host:port:address:port" entries
  std::string protocols = "https";      // the schemes the client may use
};

// The configuration compiled into this build: empty for deployment builds; the test
// profile maps the stand-ins' hosts to loopback and trusts the test CA.
ClientConfig compiled_client_config();

struct HttpRequest {
  std::string method;                     // upper case
  std::string url;                        // serialised absolute URL
  std::vector<std::string> header_lines;  // "name: value", or "name;" for an empty value
  std::optional<std::string> body;
};

// Receives the answer: the head once complete, then the body bytes as they arrive.
class ResponseSink {
 public:
  virtual ~ResponseSink() = default;
  virtual void on_head(int status, const std::vector<HeaderField>& fields) = 0;
  virtual void on_body(std::string_view bytes) = 0;
};

struct TransferFailure {
  bool after_head = false;  // the head had arrived: the body could not be read
  std::string reason;
};

class HttpClient {
 public:
  // Fails with the client library's description of what could not be set up.
  static Result<std::unique_ptr<HttpClient>> create(const ClientConfig& config,
                                                    std::function<bool()> should_abort);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  std::optional<TransferFailure> perform(const HttpRequest& request, ResponseSink& sink);

 private:
  struct Transfer;
  HttpClient() = default;
  void* curl_ = nullptr;
  void* connect_to_ = nullptr;
  std::function<bool()> should_abort_;
};

}  // namespace terrix::net

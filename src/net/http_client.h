// The one libcurl set-up of this program: an HTTP client for one exchange, one easy
// handle with every option's result checked (a libcurl lacking one fails here, loudly).
// No proxy from the environment, no redirects, no cookies, no .netrc, no connection,
// DNS or TLS-session reuse, HTTPS only, certificates verified. A client is used once:
// either perform() runs the exchange on the calling thread, or start() and advance()
// let a caller drive it step by step, pausing and resuming the body and waking the
// wait from another thread. The proxy and the HTTP plug-in both stand on it.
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

// What the build profile gives every client.
struct ClientConfig {
  std::string ca_file;                  // empty: the system's CA bundle
  std::vector<std::string> connect_to;  // curl "host:port:address:port" entries
  std::string protocols = "https";      // the schemes the client may use
};

// The configuration compiled into this build: empty for deployment builds; the test
// profile maps the stand-ins' hosts to loopback and trusts the test CA only.
ClientConfig compiled_client_config();

// How one caller's connections behave beyond the profile.
struct ConnectionRules {
  long connect_timeout_ms = 0;  // 0: no limit
  bool allow_http2 = false;     // false: HTTP/1.1 only
};

struct HttpRequest {
  std::string method;                     // as sent; HEAD asks for no body
  std::string url;                        // serialised absolute URL
  std::vector<std::string> header_lines;  // from header_line(), or curl's "Name:" removal form
  std::optional<std::string> body;        // sent with its length, even when empty
};

// The line that sends one field. A value of only blanks goes out as an empty value:
// curl would drop "Name:" with nothing after the colon, so it is spelled "Name;".
std::string header_line(std::string_view name, std::string_view value);

// Receives the answer: the final head once complete, then the body bytes as they arrive.
class ResponseSink {
 public:
  virtual ~ResponseSink() = default;
  virtual void on_head(int status, const std::vector<HeaderField>& fields) = 0;
  // False pauses the transfer (driven clients only): the same bytes come again after
  // resume().
  virtual bool on_body(std::string_view bytes) = 0;
};

struct TransferFailure {
  bool after_head = false;  // the head had arrived: the body could not be read
  std::string reason;
};

class HttpClient {
 public:
  // should_abort, when given, is asked while the transfer runs; true ends it. Fails
  // with the client library's description of what could not be set up.
  static Result<std::unique_ptr<HttpClient>> create(const ClientConfig& config,
                                                    const ConnectionRules& rules,
                                                    std::function<bool()> should_abort = nullptr);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // Runs the whole exchange on this thread; nullopt when the answer was read in full.
  std::optional<TransferFailure> perform(HttpRequest request, ResponseSink& sink);

  // Starts the exchange for step-by-step driving; the sink is called from advance().
  Result<void> start(HttpRequest request, ResponseSink& sink);
  // Moves the exchange on without waiting; true once it has ended (see outcome()).
  bool advance();
  // Waits at most timeout_ms for the network, or until wake().
  void wait(int timeout_ms);
  // Any thread, while the client lives: makes a wait() return at once.
  void wake();
  // Lets a paused body continue; the sink may be called at once.
  void resume();
  // Once ended: nullopt when the answer was read in full.
  std::optional<TransferFailure> outcome() const;
  // The head as read so far.
  const HeadParser& head() const { return head_; }

 private:
  struct Callbacks;
  HttpClient() = default;
  Result<void> prepare(HttpRequest request, ResponseSink& sink);
  void end(int code);

  void* curl_ = nullptr;
  void* multi_ = nullptr;
  void* connect_to_ = nullptr;
  void* header_list_ = nullptr;
  std::function<bool()> should_abort_;
  HttpRequest request_;
  ResponseSink* sink_ = nullptr;
  HeadParser head_;
  bool head_delivered_ = false;
  std::optional<int> code_;  // the transfer's result once ended
  char error_[256] = {};     // CURL_ERROR_SIZE
};

}  // namespace terrix::net

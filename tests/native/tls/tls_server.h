// A loopback HTTPS/1.1 server for native tests: it listens on 127.0.0.1 on a free
// port with a certificate from a TestCa, reads each request head (and a body of
// Content-Length), records it, and hands it to the test's handler, which writes the
// raw response and may stall. One connection per request: the server closes after the
// handler returns. The handler runs on the connection's own thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "test_ca.h"

namespace terrix::testing {

struct RecordedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;  // as received
  std::string body;

  // The first field of that name (ASCII case-insensitive).
  std::optional<std::string> header(std::string_view name) const;
  // How many fields have that name (ASCII case-insensitive).
  std::size_t count(std::string_view name) const;
};

// The handler's side of one connection.
class Exchange {
 public:
  virtual ~Exchange() = default;
  // False once the peer has gone.
  virtual bool write(std::string_view bytes) = 0;
  // Waits until the client closes the connection or the timeout passes; true if closed.
  virtual bool wait_for_close(std::chrono::milliseconds timeout) = 0;
};

using Handler = std::function<void(const RecordedRequest&, Exchange&)>;

// A whole HTTP/1.1 response with Content-Length and "Connection: close".
std::string http_response(int status, const std::string& reason,
                          const std::vector<std::pair<std::string, std::string>>& headers,
                          const std::string& body);

class TlsServer {
 public:
  TlsServer(const IssuedCertificate& certificate, Handler handler);
  ~TlsServer();
  TlsServer(const TlsServer&) = delete;
  TlsServer& operator=(const TlsServer&) = delete;

  std::uint16_t port() const { return port_; }
  // TCP connections accepted so far (handshake or not).
  int connections() const { return connections_.load(); }
  std::vector<RecordedRequest> requests() const;
  // curl's connect-to entry that sends host:443 here.
  std::string connect_to(const std::string& host) const;

 private:
  struct Tls;
  void accept_loop();
  void serve(int fd);

  std::unique_ptr<Tls> tls_;
  Handler handler_;
  int listen_fd_ = -1;
  std::uint16_t port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  std::vector<int> open_fds_;
  std::vector<std::thread> workers_;
  std::thread acceptor_;
};

}  // namespace terrix::testing

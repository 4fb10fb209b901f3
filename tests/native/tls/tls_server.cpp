#include "tls_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace terrix::testing {
namespace {

// Only ASCII letters change and other bytes pass through untouched. Header names are compared in
// this form.
std::string lower(std::string_view text) {
  std::string out(text);
  for (auto& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return out;
}

std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// head excludes the final blank line. For "GET /x HTTP/1.1\r\nHost: a" this gives method "GET",
// target "/x" and headers {("Host", "a")}. Field lines without a colon are skipped, and repeated
// names are kept in order. On the last line next is npos, so substr takes the rest and the loop
// ends.
std::optional<RecordedRequest> parse_head(std::string_view head) {
  RecordedRequest request;
  std::size_t end = head.find("\r\n");
  const std::string_view start = head.substr(0, end);
  const auto space1 = start.find(' ');
  const auto space2 = start.find(' ', space1 + 1);
  if (space1 == std::string_view::npos || space2 == std::string_view::npos) return std::nullopt;
  request.method = std::string(start.substr(0, space1));
  request.target = std::string(start.substr(space1 + 1, space2 - space1 - 1));
  while (end != std::string_view::npos && end + 2 < head.size()) {
    const std::size_t next = head.find("\r\n", end + 2);
    const std::string_view line = head.substr(end + 2, next - end - 2);
    if (const auto colon = line.find(':'); colon != std::string_view::npos) {
      request.headers.emplace_back(std::string(line.substr(0, colon)),
                                   std::string(trim(line.substr(colon + 1))));
    }
    end = next;
  }
  return request;
}

class TlsExchange : public Exchange {
 public:
  TlsExchange(SSL* ssl, int fd) : ssl_(ssl), fd_(fd) {}

  // The loop covers partial writes. A false return tells the handler that the peer has gone, so it
  // can stop streaming.
  bool write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const int n = SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size()));
      if (n <= 0) return false;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Polls every 50 ms. It returns true once a read reports end of stream or an error, and false at
  // the deadline. Any byte that is actually read is discarded.
  bool wait_for_close(std::chrono::milliseconds timeout) override {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 50) > 0) {
        char byte;
        if (SSL_read(ssl_, &byte, 1) <= 0) return true;
      }
    }
    return false;
  }

 private:
  SSL* ssl_;
  int fd_;
};

}  // namespace

// Matches names case-insensitively and returns the first match.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
  const std::string wanted = lower(name);
  for (const auto& [field, value] : headers) {
    if (lower(field) == wanted) return value;
  }
  return std::nullopt;
}

std::size_t RecordedRequest::count(std::string_view name) const {
  const std::string wanted = lower(name);
  return static_cast<std::size_t>(
      std::count_if(headers.begin(), headers.end(),
                    [&](const auto& field) { return lower(field.first) == wanted; }));
}

// Content-Length always comes from body.size() and Connection: close is always added, so callers
// pass neither.
std::string http_response(int status, const std::string& reason,
                          const std::vector<std::pair<std::string, std::string>>& headers,
                          const std::string& body) {
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\n";
  for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
  return out + body;
}

struct TlsServer::Tls {
  SSL_CTX* context = nullptr;
  ~Tls() { SSL_CTX_free(context); }
};

TlsServer::TlsServer(const IssuedCertificate& certificate, Handler handler)
    : tls_(std::make_unique<Tls>()), handler_(std::move(handler)) {
  // A client that hangs up mid-answer (a cancelled or quitting call) must end the
  // write with EPIPE, not end the test process.
  signal(SIGPIPE, SIG_IGN);
  // The context takes its own references to cert and key, so the local ones are freed whether or
  // not loading worked.
  tls_->context = SSL_CTX_new(TLS_server_method());
  BIO* cert_bio = BIO_new_mem_buf(certificate.certificate_pem.data(),
                                  static_cast<int>(certificate.certificate_pem.size()));
  X509* cert = PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr);
  BIO_free(cert_bio);
  BIO* key_bio = BIO_new_mem_buf(certificate.private_key_pem.data(),
                                 static_cast<int>(certificate.private_key_pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
  BIO_free(key_bio);
  const bool loaded = cert != nullptr && key != nullptr &&
                      SSL_CTX_use_certificate(tls_->context, cert) == 1 &&
                      SSL_CTX_use_PrivateKey(tls_->context, key) == 1;
  X509_free(cert);
  EVP_PKEY_free(key);
  if (!loaded) throw std::runtime_error("TLS server: cannot load the certificate");

  // The zeroed address has port 0, so the kernel picks a free port, which getsockname reads back
  // into port_.
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listen_fd_, 64) != 0 ||
      ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    throw std::runtime_error("TLS server: cannot listen on loopback");
  }
  port_ = ntohs(address.sin_port);
  // Started only after port_ and the context are set, because accept_loop and serve read them.
  acceptor_ = std::thread([this] { accept_loop(); });
}

// stopping_ is set before the listening socket is shut down, so the failing accept4 makes the loop
// return instead of retrying. Once the acceptor is joined, workers_ no longer grows, and shutting
// down the open sockets wakes workers blocked in reads or wait_for_close.
TlsServer::~TlsServer() {
  stopping_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);
  acceptor_.join();
  ::close(listen_fd_);
  {
    const std::lock_guard lock(mutex_);
    for (const int fd : open_fds_) ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& worker : workers_) worker.join();
}

std::vector<RecordedRequest> TlsServer::requests() const {
  const std::lock_guard lock(mutex_);
  return requests_;
}

std::string TlsServer::connect_to(const std::string& host) const {
  return host + ":443:127.0.0.1:" + std::to_string(port_);
}

void TlsServer::accept_loop() {
  for (;;) {
    // Failures while not stopping are retried.
    const int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      if (stopping_) return;
      continue;
    }
    // Counted before the handshake, so connections whose handshake fails count too.
    ++connections_;
    const std::lock_guard lock(mutex_);
    open_fds_.push_back(fd);
    // The fd is listed under the same lock that the destructor takes, so it can be shut down while
    // this worker runs.
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void TlsServer::serve(int fd) {
  SSL* ssl = SSL_new(tls_->context);
  SSL_set_fd(ssl, fd);
  // When the handshake fails, for example because the client rejects the certificate, nothing is
  // recorded and only cleanup runs.
  if (SSL_accept(ssl) == 1) {
    std::string data;
    char buffer[16384];
    std::size_t head_end = std::string::npos;
    // Reads until the blank line. data may already hold body bytes beyond it.
    while ((head_end = data.find("\r\n\r\n")) == std::string::npos) {
      const int n = SSL_read(ssl, buffer, sizeof buffer);
      if (n <= 0) break;
      data.append(buffer, static_cast<std::size_t>(n));
    }
    std::optional<RecordedRequest> request;
    if (head_end != std::string::npos)
      request = parse_head(std::string_view(data).substr(0, head_end));
    if (request) {
      const auto length = request->header("content-length");
      // Without Content-Length the body is just the bytes that arrived with the head, and nothing
      // more is read.
      const std::size_t body_size = length ? std::stoul(*length) : 0;
      request->body = data.substr(head_end + 4);
      while (request->body.size() < body_size) {
        const int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        request->body.append(buffer, static_cast<std::size_t>(n));
      }
      {
        const std::lock_guard lock(mutex_);
        // Recorded before the handler runs, so requests() shows it even while a handler stalls.
        requests_.push_back(*request);
      }
      TlsExchange exchange(ssl, fd);
      handler_(*request, exchange);
      SSL_shutdown(ssl);
    }
  }
  // The fd leaves open_fds_ under the lock before close, so the destructor never shuts down a
  // number the system has reused.
  SSL_free(ssl);
  const std::lock_guard lock(mutex_);
  open_fds_.erase(std::remove(open_fds_.begin(), open_fds_.end(), fd), open_fds_.end());
  ::close(fd);
}

}  // namespace terrix::testing

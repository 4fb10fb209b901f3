// proxy_request against a loopback TLS server with a CA made at test start: what goes
// on the wire, what comes back, and how transfers fail.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "lib/proxy_headers.h"
#include "lib/proxy_request.h"
#include "lib/testing/proxy_response_text.h"
#include "tls_server.h"

namespace terrix::lib {
namespace {

using terrix::testing::Exchange;
using terrix::testing::http_response;
using terrix::testing::RecordedRequest;
using terrix::testing::TestCa;
using terrix::testing::TlsServer;
using namespace std::chrono_literals;

// Every request URL uses this name. serve() pins it to the loopback server's port through a
// connect_to entry, and the leaf certificate is issued for it, so the certificate name matches.
constexpr const char* kHost = "backend.fixture.test";
using Fields = std::vector<std::pair<std::string, std::string>>;

// Each test gets a CA (ca_), a server whose leaf that CA issued, and a ProxyConfig trusting ca_'s
// PEM file. The server's lambda reads handler_ on every request, so assigning handler_ changes the
// answers to later calls.
class ProxyTls : public ::testing::Test {
 protected:
  void SetUp() override { serve(ca_); }

  // Rewrites the trust file and config_ each time, so config_ follows the new server's port. The
  // trust file always holds ca_, even when issuer is another CA.
  void serve(const TestCa& issuer) {
    server_ = std::make_unique<TlsServer>(
        issuer.issue({kHost}), [this](const RecordedRequest& r, Exchange& e) { handler_(r, e); });
    // Test processes run in parallel: the file name carries the process id.
    ca_file_ =
        std::filesystem::temp_directory_path() / ("proxy-tls-" + std::to_string(getpid()) + ".pem");
    ca_.write_certificate(ca_file_);
    // The last member reports quitting_. Setting quitting_ is how the concurrency test ends a
    // stalled call.
    config_ = ProxyConfig{std::string("https://") + kHost,
                          {ca_file_.string(), {server_->connect_to(kHost)}},
                          [this] { return quitting_.load(); }};
  }
  void TearDown() override { std::filesystem::remove(ca_file_); }

  // [=] copies fields and body, so temporaries passed in may end before the server answers.
  void answer(int status, const Fields& fields, const std::string& body) {
    handler_ = [=](const RecordedRequest&, Exchange& e) {
      e.write(http_response(status, "X", fields, body));
    };
  }
  void answer_raw(std::string raw) {
    handler_ = [raw](const RecordedRequest&, Exchange& e) { e.write(raw); };
  }
  // path is appended straight after the host, so it must start with '/' and may carry a query.
  Result<ProxyResponse> call(std::string method, std::string path, HeaderMap headers = {},
                             std::optional<std::string> body = std::nullopt) {
    return proxy_request({std::string("https://") + kHost + path, std::move(method),
                          std::move(headers), std::move(body)},
                         config_);
  }
  // Fails the test when the count is not one, but still returns an empty RecordedRequest if there
  // was none, so later expectations report instead of reading front() of an empty vector.
  RecordedRequest only_request() {
    auto requests = server_->requests();
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? RecordedRequest{} : requests.front();
  }
  TestCa ca_;
  std::unique_ptr<TlsServer> server_;
  std::filesystem::path ca_file_;
  ProxyConfig config_;
  std::atomic<bool> quitting_{false};
  std::function<void(const RecordedRequest&, Exchange&)> handler_ =
      [](const RecordedRequest&, Exchange& e) { e.write(http_response(200, "OK", {}, "")); };
};

// Set-Cookie, Location and X-Request-Id are expected to be dropped. The six fields kept include
// the Content-Length that http_response adds, 3 being the size of "[1]", and the expected JSON
// shows names lowercased in alphabetical order.
TEST_F(ProxyTls, GetPassesSixHeadersAndSendsNoIdentity) {
  answer(200,
         {{"Content-Type", "application/json"},
          {"ETag", "\"v1\""},
          {"Cache-Control", "no-store"},
          {"Date", "d"},
          {"Last-Modified", "m"},
          {"X-Request-Id", "7"},
          {"Set-Cookie", "s=1"},
          {"Location", "/x"}},
         "[1]");
  // The caller's Origin and Host must not reach the wire: Host must be kHost and Origin absent,
  // while an ordinary field like X-Note passes through.
  auto response = call("GET", "/posts?limit=1",
                       {{"Origin", "https://evil"}, {"Host", "evil"}, {"X-Note", "n"}});
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(
      testing::write_proxy_response(response.value()),
      R"({"status":200,"headers":{"cache-control":"no-store","content-length":"3","content-type":"application/json","date":"d","etag":"\"v1\"","last-modified":"m"},"body":"[1]"})");
  auto request = only_request();
  EXPECT_EQ(request.method + " " + request.target, "GET /posts?limit=1");
  EXPECT_EQ(request.header("Accept"), "*/*");
  EXPECT_EQ(request.header("Host"), kHost);
  EXPECT_EQ(request.header("x-note"), "n");
  for (const char* absent : {"User-Agent", "Cookie", "Origin", "Content-Type", "Content-Length"})
    EXPECT_EQ(request.count(absent), 0u) << absent;
}

TEST_F(ProxyTls, BodyAndContentType) {
  struct Case {
    const char* method;
    HeaderMap headers;
    std::optional<std::string> body;
    const char* wire_method;
    std::optional<std::string> content_type;
    std::optional<std::string> content_length;
  };
  // Expected rules by case: the method is uppercased. A body replaces any caller Content-Type, in
  // any letter case, with application/json. Without a body the caller's type stays and no length
  // is sent. An empty body still gets a type and length 0. The caller's Content-Length 3 yields to
  // the real 5. Length and Transfer-Encoding are dropped on a bodiless GET.
  const Case cases[] = {
      {"patch",
       {{"Content-Type", "text/plain"}, {"content-TYPE", "x/z"}},
       "{\"a\":1}",
       "PATCH",
       "application/json",
       "7"},
      {"Delete", {{"Content-Type", "x/y"}}, std::nullopt, "DELETE", "x/y", std::nullopt},
      {"GET", {}, "", "GET", "application/json", "0"},
      {"POST", {{"Content-Length", "3"}}, "12345", "POST", "application/json", "5"},
      {"GET",
       {{"Content-Length", "5"}, {"Transfer-Encoding", "chunked"}},
       std::nullopt,
       "GET",
       std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    // Destroying the old server first joins its threads, and every case starts with an empty
    // request log.
    server_ = nullptr;
    serve(ca_);
    auto response = call(c.method, "/x", c.headers, c.body);
    ASSERT_TRUE(response.ok()) << response.error();
    auto request = only_request();
    EXPECT_EQ(request.method, c.wire_method);
    EXPECT_EQ(request.count("content-type"), c.content_type ? 1u : 0u) << c.method;
    EXPECT_EQ(request.header("content-type"), c.content_type) << c.method;
    EXPECT_EQ(request.header("content-length"), c.content_length) << c.method;
    EXPECT_EQ(request.count("transfer-encoding"), 0u);
    // A nullopt body must arrive as no bytes, since the server reads exactly Content-Length bytes.
    EXPECT_EQ(request.body, c.body.value_or("")) << c.method;
  }
}

// Even 302 with a Location is expected to come back as the answer, without a location field and
// with the server seeing a single request.
TEST_F(ProxyTls, StatusesAreAnswersAndRedirectsAreNotFollowed) {
  for (int status : {404, 500, 302}) {
    server_ = nullptr;
    serve(ca_);
    answer(status, {{"Location", "https://backend.fixture.test/elsewhere"}},
           "body " + std::to_string(status));
    auto response = call("GET", "/x");
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(response->status, status);
    EXPECT_EQ(response->body, "body " + std::to_string(status));
    EXPECT_FALSE(response->headers.contains("location"));
    EXPECT_EQ(server_->requests().size(), 1u);
  }
}

TEST_F(ProxyTls, NothingCarriesOverBetweenCalls) {
  answer(200, {{"Set-Cookie", "session=1; Path=/"}}, "");
  ASSERT_TRUE(call("GET", "/a").ok());
  ASSERT_TRUE(call("GET", "/b").ok());
  auto requests = server_->requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].count("cookie"), 0u);
  // connections() counts accepted sockets, so two calls must make two connections.
  EXPECT_EQ(server_->connections(), 2);
}

// If the call used these variables it would be sent to that address, not to the fixture server, so
// success shows it went direct.
TEST_F(ProxyTls, EnvironmentProxiesAreIgnored) {
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    setenv(name, "http://127.0.0.1:9", 1);
  auto response = call("GET", "/x");
  // Cleared right after the call, before any assertion, so later tests in the process do not
  // inherit them.
  for (const char* name : {"https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"}) unsetenv(name);
  EXPECT_TRUE(response.ok()) << response.error();
}

TEST_F(ProxyTls, TransferFailures) {
  // The leaf comes from this CA while the trust file still holds ca_, so verification must fail.
  // rfind(prefix, 0) == 0 checks that the error starts with prefix.
  TestCa stranger("Unknown CA");
  server_ = nullptr;
  serve(stranger);  // the client still trusts ca_ only
  auto untrusted = call("GET", "/x");
  ASSERT_FALSE(untrusted.ok());
  EXPECT_EQ(untrusted.error().rfind("Request failed: SSL certificate problem: ", 0), 0u)
      << untrusted.error();

  // Sends kHost to loopback port 1, which the call is expected to find refused.
  config_.client.connect_to = {std::string(kHost) + ":443:127.0.0.1:1"};
  auto refused = call("GET", "/x");
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().rfind("Request failed: Failed to connect to ", 0), 0u)
      << refused.error();
}

TEST_F(ProxyTls, CloseInTheBodyIsAReadFailure) {
  // After writing, the handler returns and serve() closes the connection, so 100 declared minus 3
  // sent leaves the 97 in the message.
  answer_raw("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nabc");
  auto response = call("GET", "/x");
  ASSERT_FALSE(response.ok());
  EXPECT_EQ(response.error(),
            "Failed to read response body: transfer closed with 97 bytes remaining to read");
}

// Expected: the interim 100 block's ETag is not kept, a repeated Cache-Control keeps its last
// value, and a Last-Modified value with a byte outside ASCII comes back empty.
TEST_F(ProxyTls, InterimBlocksRepeatsAndRawBytesInTheHead) {
  answer_raw(
      "HTTP/1.1 100 Continue\r\nETag: interim\r\n\r\nHTTP/1.1 200 OK\r\nCache-Control: "
      "a\r\nCache-Control: b\r\n"
      "Last-Modified: caf\xe9\r\nContent-Length: 2\r\n\r\nok");
  auto response = call("GET", "/x");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->headers,
            (HeaderMap{{"cache-control", "b"}, {"content-length", "2"}, {"last-modified", ""}}));
}

// A field line that looks like a status line is a field line: the head stays the 200's.
TEST_F(ProxyTls, AStatusLikeFieldLineDoesNotStartANewHead) {
  // The two status-like lines contain colons but are expected to change neither the status nor the
  // returned fields. The explicit length of 4 keeps the NUL bytes that would otherwise end the
  // literal.
  answer_raw(
      "HTTP/1.1 200 OK\r\nContent-Type: text/plain;charset=utf-16le\r\n"
      "Cache-Control: no-store\r\nHTTP/1.1 503 x: y\r\nHTTP/ 2200000022: x\r\n"
      "Content-Length: 4\r\n\r\n" +
      std::string("h\0i\0", 4));
  auto response = call("GET", "/x");
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->headers, (HeaderMap{{"cache-control", "no-store"},
                                          {"content-length", "4"},
                                          {"content-type", "text/plain;charset=utf-16le"}}));
  EXPECT_EQ(response->body, "hi");
}

TEST_F(ProxyTls, BodiesDecodeByCharsetAndBom) {
  struct Case {
    const char* content_type;
    std::string body;
    std::string text;
  };
  // Each expected text is the body decoded by its charset, or by a leading byte-order mark. In the
  // third case the mark wins over the utf-8 label. "\xFF\xFE" is a separate literal because a hex
  // escape would otherwise swallow the following 'a'. The last case has no charset and expects a
  // replacement character for its bad byte.
  const Case cases[] = {
      {"text/plain; charset=windows-1252", "caf\xe9 \x80", "caf\u00e9 \u20ac"},
      {"text/plain; charset=iso-8859-1", "\x93q\x94", "\u201cq\u201d"},
      {"application/json; charset=utf-8",
       std::string("\xFF\xFE"
                   "a\0\xe9\0",
                   6),
       "a\u00e9"},
      {"application/json", "\xC3\xA9\xFF", "\u00e9\uFFFD"},
  };
  for (const auto& c : cases) {
    answer(200, {{"Content-Type", c.content_type}}, c.body);
    auto response = call("GET", "/x");
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(response->body, c.text) << c.content_type;
  }
}

TEST_F(ProxyTls, OversizedAnswerStreamedIsRefusedWithItsLength) {
  // Streams MAX_RESPONSE_BODY_BYTES + 1 bytes in 64 KiB chunks, trimming the last chunk to what
  // remains. It stops at the first failed write, that is, once the client has hung up.
  handler_ = [](const RecordedRequest&, Exchange& e) {
    const std::size_t total = MAX_RESPONSE_BODY_BYTES + 1;
    e.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(total) + "\r\n\r\n");
    const std::string chunk(65536, 'a');
    for (std::size_t sent = 0; sent < total; sent += chunk.size()) {
      if (!e.write(std::string_view(chunk).substr(0, std::min(chunk.size(), total - sent)))) return;
    }
  };
  auto response = call("GET", "/x");
  ASSERT_FALSE(response.ok());
  // These numbers match total only when MAX_RESPONSE_BODY_BYTES is 10485760, one byte below the
  // declared length.
  EXPECT_EQ(response.error(),
            "Response body too large (10485761 bytes). Maximum is 10485760 bytes.");
}

TEST_F(ProxyTls, ConcurrentCallsAndQuitEndsAStalledOne) {
  // /stall sends 2 of 10 body bytes and then holds the connection open for up to 60 s. Every other
  // target gets its own path back as the body, so each of the 19 parallel calls can check that it
  // got its own answer.
  handler_ = [](const RecordedRequest& r, Exchange& e) {
    if (r.target == "/stall") {
      e.write("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\nab");
      e.wait_for_close(60s);
      return;
    }
    e.write(http_response(200, "OK", {}, r.target));
  };
  std::vector<std::future<Result<ProxyResponse>>> calls;
  auto stalled = std::async(std::launch::async, [this] { return call("GET", "/stall"); });
  for (int i = 0; i < 19; ++i)
    calls.push_back(
        std::async(std::launch::async, [this, i] { return call("GET", "/" + std::to_string(i)); }));
  for (int i = 0; i < 19; ++i) {
    auto response = calls[i].get();
    ASSERT_TRUE(response.ok()) << response.error();
    EXPECT_EQ(response->body, "/" + std::to_string(i));
  }
  // The stalled call must still be pending after the others finish. Only setting quitting_ should
  // end it, within 5 s, with a body read error.
  EXPECT_EQ(stalled.wait_for(200ms), std::future_status::timeout);
  quitting_ = true;
  ASSERT_EQ(stalled.wait_for(5s), std::future_status::ready);
  auto ended = stalled.get();
  ASSERT_FALSE(ended.ok());
  EXPECT_EQ(ended.error().rfind("Failed to read response body: ", 0), 0u) << ended.error();
}

}  // namespace
}  // namespace terrix::lib

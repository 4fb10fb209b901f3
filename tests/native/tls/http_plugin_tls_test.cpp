// The HTTP plug-in against a loopback TLS server with a CA made at test start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <thread>

#include "base/testing/temp_dir.h"
#include "http_plugin_calls.h"
#include "tls_server.h"

namespace terrix::plugins {
namespace {

using terrix::testing::AwaitedReply;
using terrix::testing::Exchange;
using terrix::testing::header_of;
using terrix::testing::http_response;
using terrix::testing::pairs;
using terrix::testing::RecordedRequest;
using terrix::testing::TestCa;
using terrix::testing::TlsServer;
using namespace std::chrono_literals;

constexpr const char* kApi = "api.fixture.test";      // in scope, exact
constexpr const char* kDev = "hop.dev.fixture.test";  // in scope through *.dev.fixture.test
constexpr const char* kEvil = "evil.fixture.test";    // served, but outside the scope

// Fixture with a loopback TLS server and a plug-in built for each test. Its SetUp serves a
// certificate from ca_, while HttpPluginUnknownCa serves one from another issuer; the plug-in
// trusts ca_ in both cases.
class HttpPluginTls : public ::testing::Test, public terrix::testing::HttpPluginCalls {
 protected:
  HttpPlugin& plugin() override { return *plugin_; }
  void SetUp() override { start(ca_); }

  // Serves kApi, kDev and kEvil with a certificate from issuer; the plug-in trusts ca_.
  void start(const TestCa& issuer) {
    // The server forwards each request to handler_, so a test changes the answer by assigning
    // handler_ before its first request.
    server_ =
        std::make_unique<TlsServer>(issuer.issue({kApi, kDev, kEvil}),
                                    [this](const RecordedRequest& request, Exchange& exchange) {
                                      handler_(request, exchange);
                                    });
    // The plug-in is always given ca_, even when issuer is another CA, which is how
    // HttpPluginUnknownCa makes verification fail.
    ca_.write_certificate(dir_.path() / "ca.pem");
    net::ClientConfig transport;
    transport.ca_file = (dir_.path() / "ca.pem").string();
    // All three names are mapped to the loopback server, so kEvil is reachable over the network
    // and only the scope keeps it out.
    transport.connect_to = {server_->connect_to(kApi), server_->connect_to(kDev),
                            server_->connect_to(kEvil)};
    // Scope: the exact kApi origin plus any host under dev.fixture.test, both over https.
    context_.set_scope("http",
                       {std::string("https://") + kApi + "/**", "https://*.dev.fixture.test/**"});
    plugin_ = std::make_unique<HttpPlugin>(transport);
    ASSERT_TRUE(plugin_->init(context_));
  }

  // Polls every 10 ms for up to 500 tries, about 5 s, because requests reach the server
  // independently of any reply. The test fails if fewer than count requests have been recorded by
  // then.
  void wait_for_requests(std::size_t count) {
    for (int i = 0; i < 500 && server_->requests().size() < count; ++i)
      std::this_thread::sleep_for(10ms);
    ASSERT_GE(server_->requests().size(), count);
  }

  terrix::testing::TempDir dir_;
  TestCa ca_;
  // Default answer for tests that leave handler_ alone: status 200 with body "ok".
  std::function<void(const RecordedRequest&, Exchange&)> handler_ = [](const RecordedRequest&,
                                                                       Exchange& exchange) {
    exchange.write(http_response(200, "OK", {}, "ok"));
  };
  // Declared after handler_, so it is destroyed before handler_ and the handler it calls through
  // this never outlives its target.
  std::unique_ptr<TlsServer> server_;
  terrix::testing::ThreadedPluginContext context_{dir_.path()};
  // Declared last, so it is destroyed first, before the context and the server it uses.
  std::unique_ptr<HttpPlugin> plugin_;
};

TEST_F(HttpPluginTls, HeadersGoBothWaysAndCookiesAreNeverKept) {
  handler_ = [](const RecordedRequest&, Exchange& exchange) {
    exchange.write(http_response(200, "OK",
                                 {{"Authorization", "client-token-2"},
                                  {"Set-Cookie", "s=1; Path=/"},
                                  {"set-cookie2", "t=2"},
                                  {"Content-Type", "application/json"}},
                                 R"({"ok":true})"));
  };
  // Round 0 sends an empty authorization and round 1 sends a token. In each round the response
  // token must reach the page and both cookie headers must be dropped.
  for (int round = 0; round < 2; ++round) {
    const auto head = send(std::string("https://") + kApi + "/v1/client?_is_native=1",
                           pairs({{"authorization", round == 0 ? "" : "client-token-1"},
                                  {"Origin", ""},
                                  {"X-Blank", " \t "},
                                  {"Content-Type", "application/x-www-form-urlencoded"}}));
    ASSERT_TRUE(head.ok) << head.value;
    EXPECT_EQ(head.value["status"], 200);
    EXPECT_EQ(head.value["statusText"], "OK");
    EXPECT_EQ(head.value["url"], std::string("https://") + kApi + "/v1/client?_is_native=1");
    EXPECT_EQ(header_of(head.value["headers"], "authorization"), "client-token-2");
    EXPECT_EQ(header_of(head.value["headers"], "content-type"), "application/json");
    // Set-Cookie and Set-Cookie2 are removed from the head the page sees, while authorization and
    // content-type pass.
    EXPECT_FALSE(header_of(head.value["headers"], "set-cookie"));
    EXPECT_FALSE(header_of(head.value["headers"], "set-cookie2"));
    EXPECT_EQ(read_all(head.value["rid"]), R"({"ok":true})");
  }
  // Exactly two requests for two rounds, so no retry or extra hop happened.
  const auto requests = server_->requests();
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.header("host"), kApi);
    // Origin is sent once with its empty value. The client adds no cookie, user agent or Expect
    // header of its own.
    EXPECT_EQ(request.header("origin"), "");
    EXPECT_EQ(request.header("x-blank"), "");  // sent, with an empty value
    EXPECT_EQ(request.count("origin"), 1u);
    EXPECT_FALSE(request.header("cookie"));
    EXPECT_FALSE(request.header("user-agent"));
    EXPECT_FALSE(request.header("expect"));
  }
  // An empty authorization is sent as an empty header rather than left out.
  EXPECT_EQ(requests[0].header("authorization"), "");
  EXPECT_EQ(requests[1].header("authorization"), "client-token-1");
}

TEST_F(HttpPluginTls, AnInformationalHeadIsNotTheResponse) {
  handler_ = [](const RecordedRequest&, Exchange& exchange) {
    // A 103 head arrives first; the status, text and Link header the page sees must all come from
    // the final 201 head.
    exchange.write("HTTP/1.1 103 Early Hints\r\nLink: </style.css>; rel=preload\r\n\r\n");
    exchange.write(http_response(201, "Made Here", {{"X-Custom-Case", "v"}}, "made"));
  };
  const auto head = send(std::string("https://") + kApi + "/make", nlohmann::json::array(), "POST");
  ASSERT_TRUE(head.ok) << head.value;
  EXPECT_EQ(head.value["status"], 201);
  EXPECT_EQ(head.value["statusText"], "Made Here");
  EXPECT_FALSE(header_of(head.value["headers"], "link"));
  // Header names keep the case the server wrote, and the first pair is the 201's own header.
  EXPECT_EQ(head.value["headers"][0], nlohmann::json::array({"X-Custom-Case", "v"}));
  EXPECT_EQ(read_all(head.value["rid"]), "made");
  // A POST without a body still declares Content-Length 0.
  EXPECT_EQ(server_->requests().at(0).header("content-length"), "0");
}

TEST_F(HttpPluginTls, AStatusLikeFieldLineDoesNotStartANewHead) {
  handler_ = [](const RecordedRequest&, Exchange& exchange) {
    // Two lines inside the head look like status lines. They must neither start a new head nor
    // appear among the headers, so the status stays 200 and only the three real fields remain.
    exchange.write(
        "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nHTTP/1.1 503 x: y\r\n"
        "HTTP/ 2200000022: x\r\nCache-Control: no-store\r\nContent-Length: 2\r\n\r\nok");
  };
  const auto head = send(std::string("https://") + kApi + "/");
  ASSERT_TRUE(head.ok) << head.value;
  EXPECT_EQ(head.value["status"], 200);
  EXPECT_EQ(head.value["statusText"], "OK");
  EXPECT_EQ(head.value["headers"], pairs({{"Content-Type", "text/plain"},
                                          {"Cache-Control", "no-store"},
                                          {"Content-Length", "2"}}));
  EXPECT_EQ(read_all(head.value["rid"]), "ok");
}

// Every call is answered: a read of the body of a failed send gets the send's failure,
// whether it came before or after the failure.
TEST_F(HttpPluginTls, AReadAfterAFailedSendGetsTheSendsFailure) {
  // Writes nothing, so the connection closes with no answer and every send fails.
  handler_ = [](const RecordedRequest&, Exchange&) {};  // closes without an answer
  // Runs once with the read after the failed send, and once with the read already waiting before
  // the send starts.
  for (const bool read_first : {false, true}) {
    const auto rid =
        call("fetch", {{"method", "GET"}, {"url", std::string("https://") + kApi + "/"}});
    ASSERT_TRUE(rid.ok);
    AwaitedReply early_read;
    if (read_first) start_call("fetch_read_body", {{"rid", rid.value}}, early_read);
    const auto sent = call("fetch_send", {{"rid", rid.value}});
    ASSERT_FALSE(sent.ok);
    EXPECT_NE(sent.value.get<std::string>().find("network error"), std::string::npos);
    // std::optional wraps the direct reply so both branches have the type that early_read.wait()
    // returns.
    const auto read = read_first ? early_read.wait()
                                 : std::optional(call("fetch_read_body", {{"rid", rid.value}}));
    ASSERT_TRUE(read) << "the read was not answered";
    EXPECT_FALSE(read->ok);
    // The read fails with exactly the send's failure text.
    EXPECT_EQ(read->value, sent.value);
  }
}

// A failed send is not kept for a read that never comes: the page's next fetch forgets
// its id, and a read after that fetch is refused as unknown.
TEST_F(HttpPluginTls, TheNextFetchForgetsAFailedSend) {
  handler_ = [](const RecordedRequest&, Exchange&) {};  // closes without an answer
  const nlohmann::json get = {{"method", "GET"}, {"url", std::string("https://") + kApi + "/"}};
  // The failed send leaves this id in place until the next fetch.
  const auto rid = call("fetch", get);
  ASSERT_TRUE(rid.ok);
  ASSERT_FALSE(call("fetch_send", {{"rid", rid.value}}).ok);
  // This second fetch is the step that forgets the first, failed id.
  ASSERT_TRUE(call("fetch", get).ok);
  const auto read = call("fetch_read_body", {{"rid", rid.value}});
  EXPECT_FALSE(read.ok);
  // The error names the id as its JSON text, as dump() writes it.
  EXPECT_EQ(read.value, "http: unknown request id " + rid.value.dump());
}

TEST_F(HttpPluginTls, RefusedUrlsNeverConnect) {
  // Each URL is refused for a different reason: a host outside the scope, plain http, an explicit
  // port 8443 and credentials in the URL.
  for (const std::string& url :
       {std::string("https://") + kEvil + "/", std::string("http://") + kApi + "/",
        std::string("https://") + kApi + ":8443/", std::string("https://u:p@") + kApi + "/"}) {
    const auto reply =
        call("fetch", {{"method", "GET"}, {"url", url}, {"headers", nlohmann::json::array()}});
    EXPECT_FALSE(reply.ok) << url;
  }
  // No connection at all, because each URL is refused at fetch before any network step.
  EXPECT_EQ(server_->connections(), 0);
}

TEST_F(HttpPluginTls, RedirectsAreCheckedOnEveryHop) {
  handler_ = [](const RecordedRequest& request, Exchange& exchange) {
    const std::string& target = request.target;
    if (target == "/to-dev") {
      exchange.write(http_response(302, "Found",
                                   {{"Location", std::string("https://") + kDev + "/final"}}, ""));
    } else if (target == "/to-evil") {
      exchange.write(
          http_response(302, "Found", {{"Location", std::string("https://") + kEvil + "/"}}, ""));
    } else if (target == "/post-303") {
      exchange.write(http_response(303, "See Other", {{"Location", "/final"}}, ""));
    } else if (target.starts_with("/chain/")) {
      // substr(7) skips the "/chain/" prefix, so /chain/3 answers with three 307s, to 2, 1 and 0,
      // before 200 "end".
      const int left = std::stoi(target.substr(7));
      exchange.write(left == 0 ? http_response(200, "OK", {}, "end")
                               : http_response(307, "Temporary Redirect",
                                               {{"Location", "/chain/" + std::to_string(left - 1)}},
                                               "x"));
    } else {
      // The fallback echoes the method and body, which shows what the last hop was actually sent.
      exchange.write(http_response(200, "OK", {}, "final:" + request.method + ":" + request.body));
    }
  };
  const std::string api = std::string("https://") + kApi;

  // The first hop carries the client token; the redirect to kDev is in scope through the wildcard
  // entry.
  const auto followed = send(api + "/to-dev", pairs({{"authorization", "client-token"}}));
  ASSERT_TRUE(followed.ok) << followed.value;
  EXPECT_EQ(followed.value["url"], std::string("https://") + kDev + "/final");
  EXPECT_EQ(read_all(followed.value["rid"]), "final:GET:");
  auto requests = server_->requests();
  ASSERT_EQ(requests.size(), 2u);
  // The second hop really went to kDev through the connect-to map, not back to kApi.
  EXPECT_EQ(requests[1].header("host"), kDev);
  EXPECT_FALSE(requests[1].header("authorization"));  // another origin

  // A redirect to kEvil is refused before it is followed, so no recorded request ever has that
  // host.
  const auto refused = send(api + "/to-evil");
  ASSERT_FALSE(refused.ok);
  EXPECT_NE(refused.value.get<std::string>().find("outside the allowed scope"), std::string::npos);
  for (const auto& request : server_->requests()) EXPECT_NE(request.header("host"), kEvil);

  // After a 303 the POST becomes a GET with no body and no Content-Type, as the echoed
  // "final:GET:" shows.
  const auto see_other =
      send(api + "/post-303", pairs({{"Content-Type", "text/plain"}}), "POST", "payload");
  ASSERT_TRUE(see_other.ok);
  EXPECT_EQ(read_all(see_other.value["rid"]), "final:GET:");
  EXPECT_FALSE(server_->requests().back().header("content-type"));

  // Twenty redirects are followed to the end.
  const auto twenty = send(api + "/chain/20");
  ASSERT_TRUE(twenty.ok) << twenty.value;
  EXPECT_EQ(read_all(twenty.value["rid"]), "end");
  const auto before = server_->requests().size();
  const auto twenty_one = send(api + "/chain/21");
  ASSERT_FALSE(twenty_one.ok);
  EXPECT_NE(twenty_one.value.get<std::string>().find("too many redirects"), std::string::npos);
  // /chain/21 down to /chain/1 makes 21 requests. The 307 from /chain/1 would be the twenty-first
  // redirect, so /chain/0 is never requested.
  EXPECT_EQ(server_->requests().size() - before, 21u);
}

TEST_F(HttpPluginTls, TheBodyStreamsInBoundedChunks) {
  // About 300 KiB of comma-separated numbers, far more than one chunk.
  const std::string body = [] {
    std::string text;
    for (int i = 0; text.size() < 300 * 1024; ++i) text += std::to_string(i) + ",";
    return text;
  }();
  std::promise<void> first_chunk_read;
  auto release = first_chunk_read.get_future().share();
  // Captures release by value as a shared_future. The server sends the head and 1000 body bytes,
  // then holds the rest until the page has read its first chunk, or for 10 s at most.
  handler_ = [&, release](const RecordedRequest&, Exchange& exchange) {
    const std::string response = http_response(200, "OK", {}, body);
    // head is the offset just past the blank line that ends the head, so the first write carries
    // the whole head plus 1000 body bytes.
    const std::size_t head = response.find("\r\n\r\n") + 4;
    exchange.write(std::string_view(response).substr(0, head + 1000));
    release.wait_for(10s);
    exchange.write(std::string_view(response).substr(head + 1000));
  };
  const auto head = send(std::string("https://") + kApi + "/big");
  ASSERT_TRUE(head.ok) << head.value;
  const auto first = call("fetch_read_body", {{"rid", head.value["rid"]}});
  ASSERT_TRUE(first.ok);
  // The first read returns exactly the 1000 bytes sent so far, because the rest is still held
  // back.
  EXPECT_EQ(*base64_decode(first.value["data"].get<std::string>()), body.substr(0, 1000));
  first_chunk_read.set_value();
  // Let the server fill the window before reading on: the transfer must pause, not buffer all.
  std::this_thread::sleep_for(200ms);
  int chunks = 0;
  const std::string rest = read_all(head.value["rid"], &chunks);
  EXPECT_EQ(rest, body.substr(1000));
  // The remaining body must come in at least four reads; read_all also checks the size of each
  // chunk.
  EXPECT_GE(chunks, 4);
}

TEST_F(HttpPluginTls, CancelDuringAStalledHeadAbortsTheSend) {
  std::promise<bool> closed;
  // Never answers; it reports whether the client dropped the connection within 10 s.
  handler_ = [&](const RecordedRequest&, Exchange& exchange) {
    closed.set_value(exchange.wait_for_close(10s));
  };
  const auto rid =
      call("fetch", {{"method", "GET"}, {"url", std::string("https://") + kApi + "/stall"}});
  ASSERT_TRUE(rid.ok);
  AwaitedReply sent;
  start_call("fetch_send", {{"rid", rid.value}}, sent);
  wait_for_requests(1);
  // Checked after the server has seen the request, so the send is stalled waiting for a head.
  EXPECT_FALSE(sent.ready());
  ASSERT_TRUE(call("fetch_cancel", {{"rid", rid.value}}).ok);
  const auto answer = sent.wait();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  // The stalled send is answered with the abort text, not a network error.
  EXPECT_EQ(answer->value, Transfer::kAbortedText);
  EXPECT_TRUE(closed.get_future().get());  // the connection was dropped
}

TEST_F(HttpPluginTls, CancelBeforeSendMakesTheSendFail) {
  const auto rid =
      call("fetch", {{"method", "GET"}, {"url", std::string("https://") + kApi + "/"}});
  // Cancelling before the send leaves the id known, so the send still gets an answer: the abort
  // text.
  ASSERT_TRUE(call("fetch_cancel", {{"rid", rid.value}}).ok);
  const auto sent = call("fetch_send", {{"rid", rid.value}});
  EXPECT_FALSE(sent.ok);
  EXPECT_EQ(sent.value, Transfer::kAbortedText);
  // The cancelled send never opens a connection.
  EXPECT_EQ(server_->connections(), 0);
}

TEST_F(HttpPluginTls, CancelBodyMidBodyReleasesTheTransfer) {
  std::promise<bool> closed;
  handler_ = [&](const RecordedRequest&, Exchange& exchange) {
    const std::string response = http_response(200, "OK", {}, std::string(100000, 'b'));
    // Writes half of the 100000-byte response, head included, then waits for the client to close.
    exchange.write(std::string_view(response).substr(0, response.size() / 2));
    closed.set_value(exchange.wait_for_close(10s));
  };
  const auto head = send(std::string("https://") + kApi + "/half");
  ASSERT_TRUE(head.ok);
  const auto rid = head.value["rid"];
  ASSERT_TRUE(call("fetch_read_body", {{"rid", rid}}).ok);
  // Cancelling the body drops the connection and forgets the id, so a later read finds it unknown.
  ASSERT_TRUE(call("fetch_cancel_body", {{"rid", rid}}).ok);
  EXPECT_TRUE(closed.get_future().get());
  const auto after = call("fetch_read_body", {{"rid", rid}});
  EXPECT_FALSE(after.ok);
  EXPECT_NE(after.value.get<std::string>().find("unknown request id"), std::string::npos);
}

TEST_F(HttpPluginTls, RequestIdsBelongToTheirPageAndDieWithIt) {
  std::promise<bool> closed;
  handler_ = [&](const RecordedRequest&, Exchange& exchange) {
    closed.set_value(exchange.wait_for_close(10s));
  };
  const auto rid =
      call("fetch", {{"method", "GET"}, {"url", std::string("https://") + kApi + "/"}}, 7);
  ASSERT_TRUE(rid.ok);
  EXPECT_FALSE(call("fetch_send", {{"rid", rid.value}}, 8).ok);  // another page's id
  AwaitedReply sent;
  start_call("fetch_send", {{"rid", rid.value}}, sent, 7);
  wait_for_requests(1);
  // page_gone(7) ends the stalled send with a failure, drops its connection and forgets the id, so
  // page 7 cannot read it afterwards.
  plugin_->page_gone(7);
  const auto answer = sent.wait();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_TRUE(closed.get_future().get());
  EXPECT_FALSE(call("fetch_read_body", {{"rid", rid.value}}, 7).ok);
}

TEST_F(HttpPluginTls, ProxyEnvironmentIsIgnored) {
  const char* names[] = {"https_proxy", "HTTPS_PROXY", "ALL_PROXY", "all_proxy", "http_proxy"};
  // Points every proxy variable at port 9 on loopback. The send succeeding with the mapped
  // server's "ok" shows that none of them was used.
  for (const char* name : names) ::setenv(name, "http://127.0.0.1:9", 1);
  const auto head = send(std::string("https://") + kApi + "/");
  // Unset before the assertions, so a failure cannot leave the variables set for the tests that
  // follow.
  for (const char* name : names) ::unsetenv(name);
  ASSERT_TRUE(head.ok) << head.value;
  EXPECT_EQ(read_all(head.value["rid"]), "ok");
}

TEST_F(HttpPluginTls, QuittingEndsAStalledCallPromptly) {
  handler_ = [](const RecordedRequest&, Exchange& exchange) { exchange.wait_for_close(30s); };
  const auto rid =
      call("fetch", {{"method", "GET"}, {"url", std::string("https://") + kApi + "/"}});
  AwaitedReply sent;
  start_call("fetch_send", {{"rid", rid.value}}, sent);
  wait_for_requests(1);
  // Marks the shared threads as quitting. The stalled send must answer within 5 s with the
  // quitting text, rather than waiting out the server's 30 s.
  context_.threads().set_quitting();
  const auto answer = sent.wait(5s);
  ASSERT_TRUE(answer) << "a stalled call outlived quitting";
  EXPECT_EQ(answer->value, Transfer::kQuittingText);
}

// Same fixture, but the server's certificate comes from stranger_ while the plug-in still trusts
// ca_.
class HttpPluginUnknownCa : public HttpPluginTls {
 protected:
  void SetUp() override { start(stranger_); }
  TestCa stranger_{"Some other CA"};
};

TEST_F(HttpPluginUnknownCa, AServerCertificateFromAnUnknownCaFails) {
  const auto head = send(std::string("https://") + kApi + "/");
  ASSERT_FALSE(head.ok);
  EXPECT_NE(head.value.get<std::string>().find("network error"), std::string::npos) << head.value;
  // No request was recorded, because the handshake failed before any HTTP was exchanged.
  EXPECT_TRUE(server_->requests().empty());
}

}  // namespace
}  // namespace terrix::plugins

#include "plugins/http/fetch_request.h"

#include <gtest/gtest.h>

namespace terrix::plugins {
namespace {

HttpScope scope() { return HttpScope::from_patterns({"https://b.test/**"}).value(); }

// [[name, value], ...] (braces alone would make an object).
nlohmann::json pairs(std::initializer_list<std::pair<std::string, std::string>> list) {
  auto out = nlohmann::json::array();
  for (const auto& [name, value] : list) out.push_back(nlohmann::json::array({name, value}));
  return out;
}

nlohmann::json args(nlohmann::json overrides) {
  nlohmann::json base = {{"method", "GET"},
                         {"url", "https://b.test/x"},
                         {"headers", nlohmann::json::array()},
                         {"body", nullptr}};
  if (!overrides.is_null()) base.update(overrides);
  return base;
}

TEST(FetchRequest, ChecksInOrderAndNeverQuotesHeaderValues) {
  struct Case {
    nlohmann::json overrides;
    const char* error;  // a part of the refusal, or nullptr when accepted
  };
  const Case cases[] = {
      {{}, nullptr},
      {{{"url", "not a url"}}, "invalid URL"},
      {{{"url", "https://u:p@evil.test/"}, {"method", "CONNECT"}}, "outside the allowed scope"},
      {{{"url", "https://u:p@b.test/"}, {"method", "CONNECT"}}, "credentials"},
      {{{"method", "CONNECT"}, {"headers", pairs({{"bad name", "v"}})}}, "CONNECT is not allowed"},
      {{{"method", "trace"}}, "TRACE is not allowed"},
      {{{"method", "Track"}}, "TRACK is not allowed"},
      {{{"method", "GE T"}}, "not a valid HTTP method"},
      {{{"method", "po\u017Ft"}}, "not a valid HTTP method"},
      {{{"headers", pairs({{"bad name", "v"}})}}, "invalid header name"},
      {{{"headers", pairs({{"authorization", "secret\r\nx: y"}})}},
       "invalid value for header \"authorization\""},
      {{{"headers", pairs({{"x", std::string("a\0b", 3)}})}}, "invalid value for header"},
      {{{"headers", {"x"}}}, "[name, value] pairs"},
      {{{"method", "GET"}, {"body", "AQL/"}}, "cannot have a body"},
      {{{"method", "POST"}, {"body", "A"}}, "not valid Base64"},
  };
  for (const auto& c : cases) {
    const auto result = parse_fetch_request(args(c.overrides), scope());
    if (c.error == nullptr) {
      EXPECT_TRUE(result) << c.overrides << ": " << result.error();
      continue;
    }
    ASSERT_FALSE(result) << c.overrides;
    EXPECT_NE(result.error().find(c.error), std::string::npos) << result.error();
    EXPECT_EQ(result.error().find("secret"), std::string::npos) << result.error();
  }
}

TEST(FetchRequest, NormalisesWhatFetchNormalises) {
  const std::pair<const char*, const char*> methods[] = {{"get", "GET"},
                                                         {"Post", "POST"},
                                                         {"delete", "DELETE"},
                                                         {"patch", "patch"},
                                                         {"PROPFIND", "PROPFIND"}};
  for (const auto& [given, sent] : methods) {
    auto request = parse_fetch_request(args({{"method", given}}), scope());
    ASSERT_TRUE(request) << given << ": " << request.error();
    EXPECT_EQ(request->method, sent);
  }
  auto request =
      parse_fetch_request(args({{"method", "POST"},
                                {"url", "https://B.TEST:443/a/../b"},
                                {"body", "AQL/"},
                                {"headers", pairs({{"Origin", ""}, {"authorization", "x"}})}}),
                          scope());
  ASSERT_TRUE(request);
  EXPECT_EQ(request->url.href(), "https://b.test/b");
  EXPECT_EQ(request->body, std::string("\x01\x02\xff", 3));
  EXPECT_EQ(request->headers, (HeaderList{{"Origin", ""}, {"authorization", "x"}}));
}

}  // namespace
}  // namespace terrix::plugins

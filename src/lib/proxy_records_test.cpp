/*
 * Pins the reader's exact failure texts for each shape of argument, shows that the object and
 * array forms read to the same record, and checks the answer's serialised form.
 */
#include "lib/proxy_records.h"

#include <gtest/gtest.h>

#include "lib/testing/proxy_response_text.h"

namespace terrix::lib {
namespace {

using nlohmann::json;
using testing::write_proxy_response;

// The prefix the reader puts on every failure, joined to each expected detail below.
const std::string P = "invalid args `request` for command `proxy_request`: ";

struct ReadCase {
  const char* payload;
  std::string error;  // empty: reads
};

TEST(ProxyRequestReader, FailureTexts) {
  // The cases cover the argument's kind, short and long arrays with and without an earlier type
  // error, each field's type, which bad key of an object is reported first, and a last object that
  // must still read despite a case-variant key and an unknown nested key.
  const ReadCase cases[] = {
      {R"({})", P + "command proxy_request missing required key request"},
      {R"(null)", P + "command proxy_request missing required key request"},
      {R"({"request":"x"})", P + "invalid type: string \"x\", expected struct ProxyRequest"},
      {R"({"request":5})", P + "invalid type: integer `5`, expected struct ProxyRequest"},
      {R"({"request":1.5})",
       P + "invalid type: floating point `1.5`, expected struct ProxyRequest"},
      {R"({"request":true})", P + "invalid type: boolean `true`, expected struct ProxyRequest"},
      {R"({"request":null})", P + "invalid type: null, expected struct ProxyRequest"},
      {R"({"request":["https://h/","GET",{}]})",
       P + "invalid length 3, expected struct ProxyRequest with 4 elements"},
      {R"({"request":["https://h/","GET",{},null,1]})",
       P + "invalid length 5, expected fewer elements in array"},
      {R"({"request":["https://h/",7,{},null,1]})",
       P + "invalid type: integer `7`, expected a string"},
      {R"({"request":[1,"GET",{}]})", P + "invalid type: integer `1`, expected a string"},
      {R"({"request":[]})", P + "invalid length 0, expected struct ProxyRequest with 4 elements"},
      {R"({"request":{"url":1,"method":"GET","headers":{}}})",
       P + "invalid type: integer `1`, expected a string"},
      {R"({"request":{"url":"u","method":false,"headers":{}}})",
       P + "invalid type: boolean `false`, expected a string"},
      {R"({"request":{"url":"u","method":"GET","headers":{"a":null}}})",
       P + "invalid type: null, expected a string"},
      {R"({"request":{"url":"u","method":"GET","headers":{},"body":{}}})",
       P + "invalid type: object, expected a string"},
      {R"({"request":{"url":"u","method":"GET","headers":[]}})",
       P + "invalid type: array, expected a map"},
      {R"({"request":{"method":"GET"}})", P + "missing field `url`"},
      {R"({"request":{"url":1,"body":2,"method":"GET","headers":{}}})",
       P + "invalid type: integer `2`, expected a string"},
      {R"({"request":{"url":"u","method":"GET","Headers":{}}})", P + "missing field `headers`"},
      {R"({"request":{"url":"u","headers":{}}})", P + "missing field `method`"},
      {R"({"request":{"URL":"u","url":"u","method":"GET","headers":{},"timeout":{"x":[1]}}})", ""},
  };
  for (const auto& c : cases) {
    // The payload goes through nlohmann::json, whose objects keep keys sorted, so the key order
    // written in a payload does not decide which failure is reported.
    auto read = read_proxy_request(json::parse(c.payload), false);
    if (c.error.empty()) {
      EXPECT_TRUE(read.ok()) << c.payload << ": " << (read.ok() ? "" : read.error());
    } else {
      ASSERT_FALSE(read.ok()) << c.payload;
      EXPECT_EQ(read.error(), c.error) << c.payload;
    }
  }
  // The bytes flag is refused even though a request key is present.
  auto bytes = read_proxy_request(json::parse(R"({"request":{}})"), true);
  ASSERT_FALSE(bytes.ok());
  EXPECT_EQ(bytes.error(), P + "command proxy_request expected a value for key request but the IPC "
                               "call used a bytes payload");
}

TEST(ProxyRequestReader, EquivalentFormsGiveTheSameRecord) {
  struct Form {
    const char* payload;
    std::optional<std::string> body;
  };
  // A missing body and null both read as no body. An empty string reads as a present empty body.
  // The method's case is kept as given.
  const Form forms[] = {
      {R"({"request":{"url":"https://h/","method":"get","headers":{"A":"1"}}})", std::nullopt},
      {R"({"request":{"url":"https://h/","method":"get","headers":{"A":"1"},"body":null}})",
       std::nullopt},
      {R"({"request":["https://h/","get",{"A":"1"},null]})", std::nullopt},
      {R"({"request":{"url":"https://h/","method":"get","headers":{"A":"1"},"body":""}})", ""},
      {R"({"request":["https://h/","get",{"A":"1"},"x"]})", "x"},
  };
  for (const auto& form : forms) {
    auto read = read_proxy_request(json::parse(form.payload), false);
    ASSERT_TRUE(read.ok()) << form.payload;
    EXPECT_EQ(read->url, "https://h/");
    EXPECT_EQ(read->method, "get");
    EXPECT_EQ(read->headers, (std::map<std::string, std::string>{{"A", "1"}}));
    // Comparing the optionals tells an absent body from an empty one.
    EXPECT_EQ(read->body, form.body) << form.payload;
  }
}

// write_proxy_response is a testing helper. The expected text is compact with no spaces and writes
// UTF-8 as is.
TEST(ProxyResponseWriter, KeysInOrderWithoutBlanks) {
  EXPECT_EQ(write_proxy_response({200, {{"etag", "x"}}, "\u00e9"}),
            "{\"status\":200,\"headers\":{\"etag\":\"x\"},\"body\":\"\u00e9\"}");
  // An invalid byte in the body is expected as U+FFFD, and an empty header map still writes
  // headers as {}.
  EXPECT_EQ(write_proxy_response({404, {}, "bad \xff"}),
            "{\"status\":404,\"headers\":{},\"body\":\"bad \uFFFD\"}");
}

}  // namespace
}  // namespace terrix::lib

/*
 * Drives HeadParser with raw header lines as an HTTP client reports them and checks what it keeps.
 * The cases cover an interim 1xx block being dropped, status-like lines after a block's first
 * line, malformed status lines that stop all reading, and field lines that are trimmed, folded or
 * dropped.
 */
#include "net/http_head.h"

#include <gtest/gtest.h>

namespace terrix::net {
namespace {

// Feeds each line in order to a fresh parser and returns it in whatever state the last line left
// it.
HeadParser parse(std::initializer_list<const char*> lines) {
  HeadParser head;
  for (const char* line : lines) head.feed(line);
  return head;
}

TEST(HeadParser, KeepsOnlyTheFinalBlock) {
  HeadParser head;
  for (const char* line :
       {"HTTP/1.1 100 Continue\r\n", "X-Interim: 1\r\n", "\r\n", "HTTP/1.1 200 OK\r\n",
        "Content-Type:   text/plain  \r\n", "ETag: \"v1\"\r\n"}) {
    head.feed(line);
    // Stays false after the 100 block's blank line too, because 100 is below 200, so that blank
    // line only opens the next block.
    EXPECT_FALSE(head.complete());
  }
  head.feed("\r\n");
  EXPECT_TRUE(head.complete());
  EXPECT_EQ(head.status(), 200);
  EXPECT_EQ(head.reason(), "OK");
  ASSERT_EQ(head.fields().size(), 2u);
  EXPECT_EQ(head.fields()[0].name, "Content-Type");
  // The value loses its CRLF and the blanks around it: "   text/plain  " gives "text/plain".
  EXPECT_EQ(head.fields()[0].value, "text/plain");
}

// Only a block's first line is a status line: a later one is read as a field line.
TEST(HeadParser, ALaterStatusLikeLineIsNoStatusLine) {
  // The two "HTTP/" lines with a colon become name/value candidates whose names hold a space and a
  // '/', which no HTTP token allows, so they are dropped; "HTTP/1.1 503 Busy" has no colon at all.
  const auto head = parse({"HTTP/1.1 200 OK\r\n", "Content-Type: text/plain;charset=utf-16le\r\n",
                           "HTTP/1.1 503 x: y\r\n", "HTTP/ 2200000022: x\r\n",
                           "Cache-Control: no-store\r\n", "HTTP/1.1 503 Busy\r\n", "\r\n"});
  EXPECT_TRUE(head.complete());
  EXPECT_FALSE(head.malformed());
  EXPECT_EQ(head.status(), 200);
  ASSERT_EQ(head.fields().size(), 2u);
  EXPECT_EQ(head.fields()[0].value, "text/plain;charset=utf-16le");
  EXPECT_EQ(head.fields()[1].name, "Cache-Control");
}

TEST(HeadParser, StatusLines) {
  struct Case {
    const char* line;
    bool malformed;
    int status;
    const char* reason;
  };
  const Case cases[] = {
      {"HTTP/1.1 200 OK\r\n", false, 200, "OK"},
      {"HTTP/2 204 \r\n", false, 204, ""},
      {"HTTP/1.1 404\r\n", false, 404, ""},
      {"HTTP/1.1 599 Made  Up \r\n", false, 599, "Made  Up"},
      {"HTTP/ 2200000022: x\r\n", true, 0, ""},
      {"HTTP/1.1 2000 OK\r\n", true, 0, ""},
      {"HTTP/1.1 20\r\n", true, 0, ""},
      {"HTTP/1.1 099 Low\r\n", true, 0, ""},
      {"HTTP/1.1 2x0 OK\r\n", true, 0, ""},
      {"HTTP/1.1\r\n", true, 0, ""},
      {"Content-Type: text/plain\r\n", true, 0, ""},
  };
  for (const auto& c : cases) {
    auto head = parse({c.line});
    EXPECT_EQ(head.malformed(), c.malformed) << c.line;
    EXPECT_EQ(head.status(), c.status) << c.line;
    EXPECT_EQ(head.reason(), c.reason) << c.line;
    // A malformed parser ignores this blank line and stays incomplete; each well-formed case here
    // has a status of 200 or more, so the blank line completes it.
    head.feed("\r\n");
    EXPECT_EQ(head.complete(), !c.malformed) << c.line;
  }
}

TEST(HeadParser, FieldLines) {
  // "  Leading: blank" comes before any field, so it is skipped rather than folded; "\t two "
  // folds into X-Long; the lines with no colon, a spaced name or an empty name are dropped.
  const auto head = parse({"HTTP/1.1 200 OK\r\n", "  Leading: blank\r\n", "X-Long: one\r\n",
                           "\t two \r\n", "No colon here\r\n", "Bad Name: v\r\n", ": empty\r\n",
                           "Empty:\r\n", "Blank:   \r\n", "\r\n"});
  ASSERT_EQ(head.fields().size(), 3u);
  EXPECT_EQ(head.fields()[0].name, "X-Long");
  EXPECT_EQ(head.fields()[0].value, "one two");
  EXPECT_EQ(head.fields()[1].name, "Empty");
  EXPECT_EQ(head.fields()[1].value, "");
  EXPECT_EQ(head.fields()[2].value, "");
}

}  // namespace
}  // namespace terrix::net

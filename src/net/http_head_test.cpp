#include "net/http_head.h"

#include <gtest/gtest.h>

namespace terrix::net {
namespace {

TEST(HeadParser, KeepsOnlyTheFinalBlock) {
  HeadParser head;
  for (const char* line :
       {"HTTP/1.1 100 Continue\r\n", "X-Interim: 1\r\n", "\r\n", "HTTP/1.1 200 OK\r\n",
        "Content-Type:   text/plain  \r\n", "ETag: \"v1\"\r\n"}) {
    head.feed(line);
    EXPECT_FALSE(head.complete());
  }
  head.feed("\r\n");
  EXPECT_TRUE(head.complete());
  EXPECT_EQ(head.status(), 200);
  ASSERT_EQ(head.fields().size(), 2u);
  EXPECT_EQ(head.fields()[0].name, "Content-Type");
  EXPECT_EQ(head.fields()[0].value, "text/plain");
}

}  // namespace
}  // namespace terrix::net

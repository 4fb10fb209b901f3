// A backend answer as the proxy reads it: the header lines the client library reports
// (one per input line, 1xx blocks included) through the head reader, then the rest of
// the input as the body through the proxy's collector (charset from the head, a small
// storage limit so both sides of it are reached) and the answer record written back.
// Oracles: a final status on the first line is never replaced by a later line; a
// malformed head never completes, a complete one has a three-digit final status; the
// passed-back header values hold only tab and visible ASCII; a body within the limit
// is stored whole and is well-formed UTF-8; the written answer is JSON that gives back
// the status and the body.
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "lib/proxy_body.h"
#include "lib/proxy_headers.h"
#include "lib/proxy_records.h"
#include "lib/testing/proxy_response_text.h"
#include "net/http_head.h"
#include "utf8_model.h"

namespace {

using terrix::fuzz::expect;

constexpr std::uint64_t kLimit = 64;

// The status of a first line in the plainest form ("HTTP/1.1 404 ..."), when it is a
// final one; 0 otherwise.
int plain_final_status(std::string_view line) {
  if (!line.starts_with("HTTP/1.1 ") || line.size() < 12) return 0;
  std::string_view code = line.substr(9, 3);
  if (code[0] < '2' || code[0] > '5' || code[1] < '0' || code[1] > '9' || code[2] < '0' ||
      code[2] > '9')
    return 0;
  std::string_view after = line.substr(12);
  if (after != "" && after != "\n" && after != "\r\n" && !after.starts_with(' ')) return 0;
  return (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view rest = terrix::fuzz::as_text(data, size);
  terrix::net::HeadParser head;
  int first_status = -1;
  while (!rest.empty() && !head.complete()) {
    std::size_t end = rest.find('\n');
    std::size_t length = end == std::string_view::npos ? rest.size() : end + 1;
    std::string_view line = rest.substr(0, length);
    if (first_status < 0) first_status = plain_final_status(line);
    head.feed(line);
    rest.remove_prefix(length);
  }
  if (first_status > 0) {
    expect(head.status() == first_status, "only the first line of a final head is its status",
           std::to_string(head.status()));
  }
  if (head.malformed()) expect(!head.complete(), "a malformed head never completes");
  if (!head.complete()) return 0;
  expect(head.status() >= 200 && head.status() <= 999, "a complete head has a final status",
         std::to_string(head.status()));

  terrix::lib::ResponseCollector collector(kLimit);
  collector.on_head(head.status(), head.fields());
  collector.on_body(rest.substr(0, rest.size() / 2));
  collector.on_body(rest.substr(rest.size() / 2));
  collector.finish();
  if (!collector.over_limit()) {
    expect(collector.text().size() == collector.decoded_length(),
           "a body within the limit is stored whole");
    expect(terrix::fuzz::is_valid_utf8(collector.text()), "the decoded body is well-formed UTF-8");
  }

  terrix::lib::ProxyResponse response{static_cast<std::uint16_t>(head.status()),
                                      terrix::lib::collect_response_headers(head.fields()),
                                      collector.over_limit() ? "" : collector.text()};
  for (const auto& [name, value] : response.headers) {
    for (unsigned char c : value) {
      expect(c == '\t' || (c >= 0x20 && c <= 0x7E), "passed-back values are visible ASCII", name);
    }
  }
  auto written = nlohmann::json::parse(terrix::lib::testing::write_proxy_response(response));
  expect(written["status"] == response.status && written["body"] == response.body,
         "the written answer gives back the status and the body");
  return 0;
}

// The HTTP plug-in's checks on a page request and on a redirect hop, over the scope the
// compiled-in capability gives it. Input: a redirect status on the first line, the
// redirect's Location (absolute) on the second, the fetch arguments as JSON text after.
// Oracles: an accepted request lies in the scope (by an independent reading of its
// patterns), carries no credentials, a method other than CONNECT, TRACE and TRACK,
// header values without CR, LF or NUL, and no body on GET or HEAD; the next hop of a
// redirect keeps no body or body headers once it turns into a GET, and no
// authorization once it leaves the origin.
#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>

#include "fuzz_support.h"
#include "host/outside_json.h"
#include "lib/generated_context.h"
#include "plugins/http/fetch_request.h"
#include "plugins/http/redirect.h"
#include "plugins/http/scope.h"

namespace {

using terrix::fuzz::expect;
namespace plugins = terrix::plugins;

std::vector<std::string> scope_patterns() {
  auto capability = terrix::generated::app_context().capability;
  auto it = capability.scopes.find("http");
  return it == capability.scopes.end() ? std::vector<std::string>{} : it->second;
}

const std::vector<std::string>& patterns() {
  static const std::vector<std::string> p = scope_patterns();
  return p;
}

const plugins::HttpScope& scope() {
  static const plugins::HttpScope s = plugins::HttpScope::from_patterns(patterns()).value();
  return s;
}

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  return out;
}

// "https://<host>/**" and "https://*.<domain>/**", read without the plug-in's code.
bool in_scope(const terrix::net::Url& url) {
  if (url.scheme() != "https" || url.effective_port() != 443) return false;
  for (std::string_view pattern : patterns()) {
    std::string_view host = pattern.substr(8, pattern.size() - 11);
    if (host.starts_with("*.")) {
      if (url.host().ends_with(host.substr(1)) && url.host().size() > host.size() - 1) return true;
    } else if (url.host() == host) {
      return true;
    }
  }
  return false;
}

bool has_header(const plugins::FetchRequest& request, std::string_view name) {
  return std::any_of(request.headers.begin(), request.headers.end(),
                     [&](const auto& h) { return lower(h.first) == name; });
}

void check_request(const plugins::FetchRequest& request) {
  expect(in_scope(request.url), "an accepted URL lies in the scope", request.url.href());
  expect(request.url.username().empty() && request.url.password().empty(),
         "an accepted URL carries no credentials", request.url.href());
  std::string method = lower(request.method);
  expect(method != "connect" && method != "trace" && method != "track",
         "a forbidden method is refused", request.method);
  for (const auto& [name, value] : request.headers) {
    expect(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos,
           "an accepted header value holds no CR, LF or NUL", name);
  }
  if (request.method == "GET" || request.method == "HEAD")
    expect(!request.body, "a GET or HEAD carries no body");
}

void check_redirect(const plugins::FetchRequest& request, long status, std::string_view location) {
  auto next_url = plugins::check_request_url(location, scope());
  if (!next_url) return;
  auto next = plugins::redirect_request(request, status, next_url.value());
  expect(next.url.href() == next_url->href(), "the next hop goes to the Location");
  if (next.method == "GET" && request.method != "GET") {
    expect(!next.body, "a hop turned into a GET has no body");
    for (const char* name :
         {"content-type", "content-encoding", "content-language", "content-location"})
      expect(!has_header(next, name), "a hop turned into a GET drops the body headers", name);
  }
  if (next.url.origin() != request.url.origin())
    expect(!has_header(next, "authorization"), "a hop to another origin drops authorization");
  check_request(next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  terrix::fuzz::InputReader input(data, size);
  std::string_view status_text = input.line();
  std::string_view location = input.line();
  long status = 0;
  std::from_chars(status_text.data(), status_text.data() + status_text.size(), status);

  auto args = terrix::host::parse_outside_json(input.rest());
  if (!args) return 0;
  auto request = plugins::parse_fetch_request(args.value(), scope());
  if (!request) {
    expect(request.error().starts_with("http: "), "a refusal names the plug-in", request.error());
    return 0;
  }
  check_request(request.value());
  if (plugins::is_redirect_status(status)) check_redirect(request.value(), status, location);
  return 0;
}

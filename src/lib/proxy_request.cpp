/*
 * Carries one page request through reading, checking, sending and collecting. run_proxy_request
 * reads the record and hands it to proxy_request, which checks the body size, URL, origin and
 * headers. It then builds a fresh client with the configuration's abort check and streams the
 * answer into a size-capped ResponseCollector. Each stage returns at its first failure with one
 * text.
 */
#include "lib/proxy_request.h"

#include <algorithm>
#include <array>
#include <memory>

#include "lib/proxy_body.h"
#include "lib/proxy_headers.h"

namespace terrix::lib {
namespace {

// Checked against the ASCII upper-cased method, so "patch" and "Delete" pass but "get " and an
// empty method do not.
constexpr std::array<std::string_view, 5> kMethods = {"GET", "PUT", "POST", "PATCH", "DELETE"};

// too_large("Request", 1048577, 1048576) gives "Request body too large (1048577 bytes). Maximum is
// 1048576 bytes."
std::string too_large(const char* what, std::uint64_t length, std::size_t limit) {
  return std::string(what) + " body too large (" + std::to_string(length) + " bytes). Maximum is " +
         std::to_string(limit) + " bytes.";
}

}  // namespace

ProxyConfig compiled_proxy_config() {
  // No abort check here; the command sets it from the runtime.
  return ProxyConfig{TERRIX_BACKEND_URL, net::compiled_client_config(), nullptr};
}

Result<net::Url> backend_url(std::string_view base_text) {
  auto base = net::parse_url(base_text);
  if (!base) return make_error("Invalid VITE_BACKEND_URL: " + base.error());
  return base;
}

Result<void> validate_proxy_url(const net::Url& request, const net::Url& base) {
  // Hosts compare as the URL parser serialises them, so letter case does not matter but a trailing
  // dot or subdomain does. A URL without a host never matches one with an empty host.
  bool same_host = request.has_host() == base.has_host() && request.host() == base.host();
  // Effective ports compare, so an explicit :443 on https matches a base without a port.
  if (request.scheme() != base.scheme() || !same_host ||
      request.effective_port() != base.effective_port()) {
    return make_error("Request URL is outside the configured backend origin");
  }
  return {};
}

std::string map_client_error(std::string_view reason) {
  return "Failed to create HTTP client: " + std::string(reason);
}

// The checks run in a fixed order and the first failure ends the call: a request with
// several faults always answers the same text, the one the page and its tests expect
// (the body limit before the URL, the origin before the headers, the method only once
// a client exists). Reordering them changes what the page is told, not what is refused.
Result<ProxyResponse> proxy_request(const ProxyRequest& request, const ProxyConfig& config) {
  // The limit counts the body's bytes, not its characters.
  if (request.body && request.body->size() > MAX_REQUEST_BODY_BYTES) {
    return make_error(too_large("Request", request.body->size(), MAX_REQUEST_BODY_BYTES));
  }
  auto url = net::parse_url(request.url);
  // Parsed without a base, so a relative URL fails here.
  if (!url) return make_error("Invalid URL '" + request.url + "': " + url.error());
  auto base = backend_url(config.backend_url);
  if (!base) return make_error(base.error());
  if (auto inside = validate_proxy_url(url.value(), base.value()); !inside)
    return make_error(inside.error());
  auto fields = outgoing_header_fields(sanitize_headers(request.headers));
  if (!fields) return make_error(fields.error());
  // A new client per call; the abort check lets quitting end a running transfer.
  auto client = net::HttpClient::create(config.client, {}, config.should_abort);
  if (!client) return make_error(map_client_error(client.error()));
  // The check uses the upper-cased name, but the failure quotes the method as given.
  std::string method = ascii_upper(request.method);
  if (std::find(kMethods.begin(), kMethods.end(), method) == kMethods.end()) {
    return make_error("Unsupported method: " + request.method);
  }

  // The upper-cased method and the parser's href are sent, not the caller's text.
  net::HttpRequest outgoing{method, url->href(),
                            outgoing_header_lines(fields.value(), request.body.has_value()),
                            request.body};
  // The collector keeps counting decoded length past the cap while storing text only up to about
  // that size.
  ResponseCollector collector(MAX_RESPONSE_BODY_BYTES);
  if (auto failure = client.value()->perform(std::move(outgoing), collector)) {
    // after_head picks the text: a failure after the status and headers arrived is a body-read
    // failure, and an earlier one is a request failure.
    return make_error(
        (failure->after_head ? "Failed to read response body: " : "Request failed: ") +
        failure->reason);
  }
  collector.finish();
  // Judged on decoded length once finish has run: 5242881 bytes of 0xE9 under windows-1252 decode
  // to 10485762 bytes and are refused.
  if (collector.over_limit()) {
    return make_error(too_large("Response", collector.decoded_length(), MAX_RESPONSE_BODY_BYTES));
  }
  // Only the six passed-back answer fields are returned, with lower-case names.
  return ProxyResponse{static_cast<std::uint16_t>(collector.status()),
                       collect_response_headers(collector.fields()), std::move(collector.text())};
}

Result<nlohmann::ordered_json> run_proxy_request(const nlohmann::json& args, bool bytes_payload,
                                                 const ProxyConfig& config) {
  // The reader's failures already carry the command prefix; failures from proxy_request do not.
  auto request = read_proxy_request(args, bytes_payload);
  if (!request) return make_error(request.error());
  auto response = proxy_request(request.value(), config);
  if (!response) return make_error(response.error());
  return proxy_response_json(response.value());
}

}  // namespace terrix::lib

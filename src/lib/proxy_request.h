// The proxy_request command's work: one page request to the backend origin compiled
// into this build, checked, filtered and sent with a fresh client, answered as a
// ProxyResponse or one failure text. Nothing is kept between calls; calls may run
// concurrently on any threads.
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "base/result.h"
#include "lib/proxy_records.h"
#include "net/http_client.h"
#include "net/url.h"

namespace terrix::lib {

inline constexpr std::size_t MAX_REQUEST_BODY_BYTES = 1048576;
inline constexpr std::size_t MAX_RESPONSE_BODY_BYTES = 10485760;

// What a call depends on besides its request. Production uses compiled_proxy_config();
// tests construct their own.
struct ProxyConfig {
  std::string backend_url;  // the base URL text (VITE_BACKEND_URL)
  net::ClientConfig client;
  std::function<bool()> should_abort;  // true once the application quits
};

ProxyConfig compiled_proxy_config();

// Parses the base URL text anew; "Invalid VITE_BACKEND_URL: " + the reason on failure.
Result<net::Url> backend_url(std::string_view base_text);
// Same scheme, same serialised host (or both without), same effective port.
Result<void> validate_proxy_url(const net::Url& request, const net::Url& base);
std::string map_client_error(std::string_view reason);

Result<ProxyResponse> proxy_request(const ProxyRequest& request, const ProxyConfig& config);

// The whole command: invoke arguments to the answer's JSON, or the failure text.
Result<nlohmann::ordered_json> run_proxy_request(const nlohmann::json& args, bool bytes_payload,
                                                 const ProxyConfig& config);

}  // namespace terrix::lib

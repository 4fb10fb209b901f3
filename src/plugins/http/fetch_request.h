// A page's request to the HTTP plug-in, checked: the arguments of "plugin:http|fetch"
// ({method, url, headers: [[name, value], ...], body: Base64 | null}) become a
// FetchRequest only when the URL parses, lies in the scope and carries no credentials,
// the method is a token other than CONNECT, TRACE and TRACK, and every header is well
// formed. Error texts never quote a header value. Pure; any thread.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/ascii.h"
#include "base/http_token.h"
#include "base/result.h"
#include "net/url.h"
#include "plugins/http/scope.h"

namespace terrix::plugins {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct FetchRequest {
  std::string method;
  net::Url url;
  HeaderList headers;
  std::optional<std::string> body;
};

Result<FetchRequest> parse_fetch_request(const nlohmann::json& args, const HttpScope& scope);

// The URL checks of a first request and of every redirect hop.
Result<net::Url> check_request_url(std::string_view text, const HttpScope& scope);

}  // namespace terrix::plugins

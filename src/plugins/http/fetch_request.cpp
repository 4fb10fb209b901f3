#include "plugins/http/fetch_request.h"

#include <algorithm>
#include <array>

#include "base/base64.h"

namespace terrix::plugins {
namespace {

constexpr std::array<std::string_view, 3> kForbiddenMethods = {"CONNECT", "TRACE", "TRACK"};
// Fetch upper-cases these (ASCII only) and keeps every other method as written.
constexpr std::array<std::string_view, 6> kNormalisedMethods = {"DELETE",  "GET",  "HEAD",
                                                                "OPTIONS", "POST", "PUT"};

Result<std::string> parse_method(const nlohmann::json& args) {
  const auto method = args.find("method");
  if (method == args.end() || method->is_null()) return std::string("GET");
  if (!method->is_string() || !is_http_token(method->get_ref<const std::string&>())) {
    return make_error("http: the method is not a valid HTTP method");
  }
  const auto& text = method->get_ref<const std::string&>();
  const std::string upper = ascii_upper(text);
  if (std::find(kForbiddenMethods.begin(), kForbiddenMethods.end(), upper) !=
      kForbiddenMethods.end()) {
    return make_error("http: the method " + upper + " is not allowed");
  }
  if (std::find(kNormalisedMethods.begin(), kNormalisedMethods.end(), upper) !=
      kNormalisedMethods.end()) {
    return upper;
  }
  return text;
}

Result<HeaderList> parse_headers(const nlohmann::json& args) {
  HeaderList headers;
  const auto list = args.find("headers");
  if (list == args.end() || list->is_null()) return headers;
  if (!list->is_array()) return make_error("http: headers must be a list of [name, value] pairs");
  for (const auto& pair : *list) {
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
      return make_error("http: headers must be a list of [name, value] pairs");
    }
    const auto& name = pair[0].get_ref<const std::string&>();
    const auto& value = pair[1].get_ref<const std::string&>();
    if (!is_http_token(name)) return make_error("http: invalid header name \"" + name + "\"");
    if (value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
      return make_error("http: invalid value for header \"" + name + "\"");
    }
    headers.emplace_back(name, value);
  }
  return headers;
}

Result<std::optional<std::string>> parse_body(const nlohmann::json& args,
                                              const std::string& method) {
  const auto body = args.find("body");
  if (body == args.end() || body->is_null()) return std::optional<std::string>();
  if (!body->is_string()) return make_error("http: body must be Base64 text or null");
  auto bytes = base64_decode(body->get_ref<const std::string&>());
  if (!bytes) return make_error("http: body is not valid Base64");
  if (method == "GET" || method == "HEAD") {
    return make_error("http: a " + method + " request cannot have a body");
  }
  return std::optional<std::string>(std::move(*bytes));
}

}  // namespace

Result<net::Url> check_request_url(std::string_view text, const HttpScope& scope) {
  auto url = net::parse_url(text);
  if (!url) return make_error("http: invalid URL: " + url.error());
  if (!scope.allows(url.value())) {
    return make_error("http: " + url->origin() + " is outside the allowed scope");
  }
  if (!url->username().empty() || !url->password().empty()) {
    return make_error("http: a URL with credentials is not allowed");
  }
  return url;
}

Result<FetchRequest> parse_fetch_request(const nlohmann::json& args, const HttpScope& scope) {
  if (!args.is_object())
    return make_error("http: expected named arguments method, url, headers and body");
  const auto url_text = args.find("url");
  if (url_text == args.end() || !url_text->is_string())
    return make_error("http: url must be a string");
  auto url = check_request_url(url_text->get_ref<const std::string&>(), scope);
  if (!url) return make_error(url.error());
  auto method = parse_method(args);
  if (!method) return make_error(method.error());
  auto headers = parse_headers(args);
  if (!headers) return make_error(headers.error());
  auto body = parse_body(args, method.value());
  if (!body) return make_error(body.error());
  return FetchRequest{std::move(method).value(), std::move(url).value(), std::move(headers).value(),
                      std::move(body).value()};
}

}  // namespace terrix::plugins

/*
 * Turns the page's request argument into a ProxyRequest and a ProxyResponse back into JSON. The
 * request may be an object keyed by field name, or an array of exactly four fields in url, method,
 * headers, body order. Both forms go through one per-field reader. Every failure gets the same
 * command prefix, and type failures describe the offending JSON value. The object form skips
 * unknown keys and lets body be absent, while the array form needs all four elements.
 */
#include "lib/proxy_records.h"

namespace terrix::lib {
namespace {

using nlohmann::json;

// Every failure from this reader starts with this prefix, including the bytes-payload and
// missing-key texts.
const std::string kPrefix = "invalid args `request` for command `proxy_request`: ";

Error failure(const std::string& detail) { return make_error(kPrefix + detail); }

// Scalars are shown with their JSON text, strings quoted, and arrays or objects by kind only.
std::string describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean `" + value.dump() + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case json::value_t::string:
      // The replace handler puts U+FFFD for invalid UTF-8 instead of letting dump throw.
      return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
    case json::value_t::array:
      return "array";
    default:
      // Objects and any remaining value kind are all described as object.
      return "object";
  }
}

Error invalid_type(const json& value, const char* expected) {
  return failure("invalid type: " + describe(value) + ", expected " + expected);
}

Result<std::string> read_string(const json& value) {
  if (!value.is_string()) return invalid_type(value, "a string");
  return value.get<std::string>();
}

Result<std::map<std::string, std::string>> read_headers(const json& value) {
  if (!value.is_object()) return invalid_type(value, "a map");
  std::map<std::string, std::string> headers;
  // Every value must be a string, so one null or number fails the whole map. Names keep their
  // original case.
  for (const auto& [name, header] : value.items()) {
    auto text = read_string(header);
    if (!text) return make_error(text.error());
    headers[name] = std::move(text).value();
  }
  return headers;
}

Result<std::optional<std::string>> read_body(const json& value) {
  // Null and absence both mean no body. An empty string is a present, empty body.
  if (value.is_null()) return std::optional<std::string>();
  auto text = read_string(value);
  if (!text) return make_error(text.error());
  return std::optional<std::string>(std::move(text).value());
}

// Reads one field into the request; the four fields share this one reader.
Result<void> read_field(int field, const json& value, ProxyRequest& request) {
  // The index follows kFieldNames: 0 is url, 1 is method, 2 is headers and anything else is body.
  switch (field) {
    case 0:
    case 1: {
      auto text = read_string(value);
      if (!text) return make_error(text.error());
      (field == 0 ? request.url : request.method) = std::move(text).value();
      return {};
    }
    case 2: {
      auto headers = read_headers(value);
      if (!headers) return make_error(headers.error());
      request.headers = std::move(headers).value();
      return {};
    }
    default: {
      auto body = read_body(value);
      if (!body) return make_error(body.error());
      request.body = std::move(body).value();
      return {};
    }
  }
}

// The order is the array form's element order, and the object form matches keys against it.
constexpr const char* kFieldNames[] = {"url", "method", "headers", "body"};

Result<ProxyRequest> read_object(const json& object) {
  ProxyRequest request;
  // Body has no flag because it is optional in the object form.
  bool seen[3] = {false, false, false};
  // A parsed object is visited in ascending byte order of its keys.
  for (const auto& [key, value] : object.items()) {
    // Unknown keys, case variants such as "URL" included, match no field and are skipped. The
    // first bad field returns at once, so with url 1 and body 2 the body is reported, since "body"
    // sorts first.
    for (int field = 0; field < 4; ++field) {
      if (key != kFieldNames[field]) continue;
      if (auto read = read_field(field, value, request); !read) return make_error(read.error());
      if (field < 3) seen[field] = true;
    }
  }
  // Missing fields are reported in url, method, headers order, and only after every present field
  // has passed its type check.
  for (int field = 0; field < 3; ++field) {
    if (!seen[field]) return failure(std::string("missing field `") + kFieldNames[field] + "`");
  }
  return request;
}

Result<ProxyRequest> read_array(const json& array) {
  ProxyRequest request;
  for (std::size_t i = 0; i < 4; ++i) {
    // Length is checked one element at a time, so an earlier element's type error wins:
    // [1,"GET",{}] reports integer 1, while [] reports length 0.
    if (i == array.size()) {
      return failure("invalid length " + std::to_string(array.size()) +
                     ", expected struct ProxyRequest with 4 elements");
    }
    if (auto read = read_field(static_cast<int>(i), array[i], request); !read)
      return make_error(read.error());
  }
  if (array.size() > 4)
    return failure("invalid length " + std::to_string(array.size()) +
                   ", expected fewer elements in array");
  return request;
}

}  // namespace

Result<ProxyRequest> read_proxy_request(const json& args, bool bytes_payload) {
  if (bytes_payload) {
    return failure(
        "command proxy_request expected a value for key request but the IPC call used a bytes "
        "payload");
  }
  // A null or non-object argument, or an object without request, gets the missing-key text.
  if (!args.is_object() || !args.contains("request")) {
    return failure("command proxy_request missing required key request");
  }
  // The contains check above is what makes this const lookup valid.
  const json& request = args["request"];
  if (request.is_object()) return read_object(request);
  if (request.is_array()) return read_array(request);
  return invalid_type(request, "struct ProxyRequest");
}

nlohmann::ordered_json proxy_response_json(const ProxyResponse& response) {
  nlohmann::ordered_json out;
  out["status"] = response.status;
  // ordered_json keeps insertion order, which fixes the key order. Headers is made an empty object
  // first, so an answer with no headers still carries {} under that key.
  out["headers"] = nlohmann::ordered_json::object();
  for (const auto& [name, value] : response.headers) out["headers"][name] = value;
  out["body"] = response.body;
  return out;
}

}  // namespace terrix::lib

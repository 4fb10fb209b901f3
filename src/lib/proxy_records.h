// The records of the proxy_request command: the ProxyRequest read from the page's
// invoke arguments (object or four-element array form, with the exact failure texts the
// page sees) and the ProxyResponse written back as {"status","headers","body"} in that
// key order. Pure; any thread.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/result.h"

namespace terrix::lib {

struct ProxyRequest {
  std::string url;
  std::string method;
  std::map<std::string, std::string> headers;  // names as the caller spelled them
  std::optional<std::string> body;
};

struct ProxyResponse {
  std::uint16_t status = 0;
  std::map<std::string, std::string> headers;  // lower-case names
  std::string body;
};

// Reads the "request" argument; bytes_payload is set when the page sent raw bytes.
Result<ProxyRequest> read_proxy_request(const nlohmann::json& args, bool bytes_payload);

nlohmann::ordered_json proxy_response_json(const ProxyResponse& response);

}  // namespace terrix::lib

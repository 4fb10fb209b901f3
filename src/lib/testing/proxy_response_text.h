// Test helper: a ProxyResponse as the JSON text the page receives as the reply's value
// (compact, keys in order, invalid UTF-8 written as U+FFFD as the bridge writes it).
#pragma once

#include <string>

#include "lib/proxy_records.h"

namespace terrix::lib::testing {

inline std::string write_proxy_response(const ProxyResponse& response) {
  return proxy_response_json(response).dump(-1, ' ', false,
                                            nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace terrix::lib::testing

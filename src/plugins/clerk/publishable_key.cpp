#include "plugins/clerk/publishable_key.h"

#include <algorithm>

#include "base/base64.h"

namespace terrix::plugins {

Result<std::string> frontend_api_host(std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\"";
  if (std::count(key.begin(), key.end(), '_') != 2) {
    return make_error("the publishable key " + quoted +
                      " does not have three \"_\"-separated parts");
  }
  if (!key.starts_with("pk_live_") && !key.starts_with("pk_test_")) {
    return make_error("the publishable key " + quoted +
                      " does not start with pk_live_ or pk_test_");
  }
  const auto decoded = base64_decode(key.substr(8));
  if (!decoded || decoded->empty()) {
    return make_error("the publishable key " + quoted + " does not carry valid Base64");
  }
  const std::string& text = *decoded;
  if (text.back() != '$' || std::count(text.begin(), text.end(), '$') != 1) {
    return make_error("the publishable key " + quoted + " does not end its host with one \"$\"");
  }
  std::string host = text.substr(0, text.size() - 1);
  if (host.find('.') == std::string::npos) {
    return make_error("the publishable key " + quoted + " names no valid frontend API host");
  }
  return host;
}

}  // namespace terrix::plugins

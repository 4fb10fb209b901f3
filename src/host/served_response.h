// A response to a request on the application's origin, as the backend sends it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace terrix::host {

struct ServedResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;  // in sending order
  std::string body;
};

}  // namespace terrix::host

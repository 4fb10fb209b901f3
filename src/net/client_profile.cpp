// The client settings of this build profile, for every HTTP client of the program.
// TERRIX_TEST_CONNECT_TO (comma-separated curl connect-to entries) and
// TERRIX_TEST_CA_FILE are defined only for test-profile builds.
#include "net/http_client.h"

namespace terrix::net {

ClientConfig compiled_client_config() {
  ClientConfig config;
#if defined(TERRIX_TEST_CONNECT_TO) && defined(TERRIX_TEST_CA_FILE)
  config.ca_file = TERRIX_TEST_CA_FILE;
  std::string_view map = TERRIX_TEST_CONNECT_TO;
  while (!map.empty()) {
    std::size_t comma = map.find(',');
    if (comma != 0) config.connect_to.emplace_back(map.substr(0, comma));
    map = comma == std::string_view::npos ? std::string_view() : map.substr(comma + 1);
  }
#endif
  return config;
}

}  // namespace terrix::net

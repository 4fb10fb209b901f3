/*
 * Fills in this build's transport settings: the defaults, plus a CA file and connect-to entries
 * when the test macros are defined.
 */
#include "plugins/http/transport_settings.h"

#include <sstream>

namespace terrix::plugins {

TransportSettings profile_transport_settings() {
  TransportSettings settings;
#ifdef TERRIX_HTTP_TEST_CA_FILE
  settings.ca_file = TERRIX_HTTP_TEST_CA_FILE;
#endif
#ifdef TERRIX_HTTP_TEST_CONNECT_TO
  // The macro holds comma-separated entries. Empty ones are skipped, so "a,,b" gives two.
  std::istringstream entries(TERRIX_HTTP_TEST_CONNECT_TO);
  for (std::string entry; std::getline(entries, entry, ',');) {
    if (!entry.empty()) settings.connect_to.push_back(entry);
  }
#endif
  return settings;
}

}  // namespace terrix::plugins

// How the HTTP plug-in's transfers reach servers. Deployment builds use the system
// trust store and connect to each host as named; test builds trust the test CA and map
// "<host>:443" to the stand-ins' loopback ports (curl's connect-to form
// "host:443:127.0.0.1:port"). Values only; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace terrix::plugins {

struct TransportSettings {
  std::optional<std::string> ca_file;   // a PEM bundle replacing the system trust store
  std::vector<std::string> connect_to;  // curl CONNECT_TO entries
  long connect_timeout_seconds = 10;
};

// The settings of this build's profile.
TransportSettings profile_transport_settings();

}  // namespace terrix::plugins

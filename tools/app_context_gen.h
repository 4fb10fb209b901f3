// The application context from config/ and a build profile: identity, window table,
// security settings, page policy with the profile's hosts in its slots, capability
// with its scope and the resolved command table, permission manifests, package
// information and the 32x32 window icon decoded to RGBA.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "base/result.h"

namespace terrix::tools {

using Profile = std::map<std::string, std::string>;

Result<Profile> read_profile(const std::filesystem::path& env_file);

// "${KEY}" slots filled from the profile; an unknown key is an error.
Result<std::string> fill_slots(const std::string& text, const Profile& profile);

struct ResolvedCapability {
  std::string identifier;
  std::vector<std::string> windows;
  std::vector<std::string> commands;  // "plugin|command", sorted
  std::map<std::string, std::vector<std::string>> scopes;
};

// Permission names ("core:app:default", "log:default", or an object with
// "identifier" and "allow" URL entries) resolved through the manifests.
Result<ResolvedCapability> resolve_capability(const nlohmann::json& capability,
                                              const nlohmann::json& manifests);

// The decoded icon: width, height, RGBA rows top to bottom.
struct DecodedIcon {
  unsigned width = 0, height = 0;
  std::string rgba;
};
Result<DecodedIcon> decode_png(const std::filesystem::path& png);

// The whole generated source, from the configuration directory and the profile.
Result<std::string> app_context_source(const std::filesystem::path& config_dir,
                                       const std::filesystem::path& profile_file);

}  // namespace terrix::tools

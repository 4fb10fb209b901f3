// The window capability, checked on every plug-in call: the compiled-in command
// table for the window labels it names. Only calls from the application's own pages
// come here (the bridge's sender gate refuses the rest); own commands (no "plugin:"
// prefix) never do.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/result.h"
#include "host/context.h"

namespace terrix::host {

struct PluginCommand {
  std::string plugin;
  std::string command;
};

// "plugin:log|log" -> {log, log}; nullopt for an own command or a malformed name.
std::optional<PluginCommand> parse_plugin_command(std::string_view name);

class CapabilityCheck {
 public:
  explicit CapabilityCheck(const Capability& capability);

  Result<void> check(std::string_view window_label, const PluginCommand& call) const;

  std::size_t size() const { return commands_.size(); }

 private:
  std::set<std::string, std::less<>> windows_;
  std::set<std::string, std::less<>> commands_;
};

}  // namespace terrix::host

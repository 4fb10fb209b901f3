/*
 * Splits a plug-in command name and checks it against two sets built from the capability, first
 * the window labels, then the "plugin|command" entries.
 */
#include "host/capability.h"

namespace terrix::host {

std::optional<PluginCommand> parse_plugin_command(std::string_view name) {
  constexpr std::string_view prefix = "plugin:";
  if (!name.starts_with(prefix)) return std::nullopt;
  name.remove_prefix(prefix.size());
  auto bar = name.find('|');
  // Needs a non-empty part on each side of the bar: "plugin:log|log" gives bar 3, while
  // "plugin:|x" and "plugin:x|" fail.
  if (bar == std::string_view::npos || bar == 0 || bar + 1 == name.size()) return std::nullopt;
  if (name.find('|', bar + 1) != std::string_view::npos) return std::nullopt;
  return PluginCommand{std::string(name.substr(0, bar)), std::string(name.substr(bar + 1))};
}

CapabilityCheck::CapabilityCheck(const Capability& capability)
    : windows_(capability.windows.begin(), capability.windows.end()),
      commands_(capability.commands.begin(), capability.commands.end()) {}

Result<void> CapabilityCheck::check(std::string_view window_label,
                                    const PluginCommand& call) const {
  std::string name = "plugin:" + call.plugin + "|" + call.command;
  // Exact membership: the label must equal an entry as written.
  if (!windows_.contains(window_label)) {
    return make_error(name + " is not allowed in window \"" + std::string(window_label) + "\"");
  }
  // Looked up without the prefix, in the "log|log" form of the table.
  if (!commands_.contains(call.plugin + "|" + call.command)) {
    return make_error(name + " is not allowed by the capability of window \"" +
                      std::string(window_label) + "\"");
  }
  return {};
}

}  // namespace terrix::host

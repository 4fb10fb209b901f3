/*
 * Dispatches each call by name: own commands go to the handler, and plug-in names are parsed,
 * checked against the capability and passed to the plug-in found by name; every path answers
 * through the responder.
 */
#include "host/command_router.h"

namespace terrix::host {

std::string not_found_text(std::string_view command) {
  return "command " + std::string(command) + " not found";
}

std::string not_supported_text(std::string_view command) {
  return std::string(command) + " is not supported by this host";
}

CommandRouter::CommandRouter(const Capability& capability, CommandHandler handler, Runtime& runtime)
    : capability_(capability), handler_(std::move(handler)), runtime_(runtime) {}

void CommandRouter::add(Plugin* plugin) { plugins_.push_back(plugin); }

Plugin* CommandRouter::find(std::string_view name) const {
  for (Plugin* p : plugins_) {
    if (p->name() == name) return p;
  }
  return nullptr;
}

void CommandRouter::route(const Invocation& call, Responder responder) {
  if (!call.command.starts_with("plugin:")) {
    // An empty handler, or one that returns false, leaves the call to the not-found answer.
    if (handler_ && handler_(call, responder, runtime_)) return;
    responder.reject(not_found_text(call.command));
    return;
  }
  auto parsed = parse_plugin_command(call.command);
  if (!parsed) {
    responder.reject(not_found_text(call.command));
    return;
  }
  // The capability runs before lookup, so an ungranted call is refused even for a plug-in never
  // added.
  if (auto allowed = capability_.check(call.window_label, *parsed); !allowed) {
    responder.reject(allowed.error());
    return;
  }
  Plugin* plugin = find(parsed->plugin);
  // answered() stops a second answer from a plug-in that replied but returned false.
  if (!plugin || !plugin->invoke(parsed->command, call, responder)) {
    if (!responder.answered()) responder.reject(not_supported_text(call.command));
  }
}

void CommandRouter::page_gone(PageId page) {
  for (Plugin* p : plugins_) p->page_gone(page);
}

}  // namespace terrix::host

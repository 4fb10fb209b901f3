// Routes one checked-in call: plug-in commands through the capability to their
// plug-in ("not supported by this host" when it does not implement a granted
// command), own commands to the command handler, and the rest to the not-found
// error. Runs on the main thread; every call is answered exactly once.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/capability.h"
#include "host/ipc.h"
#include "host/plugin.h"
#include "host/runtime.h"

namespace terrix::host {

// Takes an own command: returns whether it took the call (then it has moved the
// Responder out or answered it).
using CommandHandler = std::function<bool(const Invocation&, Responder&, Runtime&)>;

std::string not_found_text(std::string_view command);
std::string not_supported_text(std::string_view command);

class CommandRouter {
 public:
  CommandRouter(const Capability& capability, CommandHandler handler, Runtime& runtime);

  // Plug-ins by name; the host's own core modules are added the same way.
  void add(Plugin* plugin);
  Plugin* find(std::string_view name) const;

  // Only for calls that passed the bridge's sender gate (the application's own top document).
  void route(const Invocation& call, Responder responder);

  void page_gone(PageId page);

 private:
  CapabilityCheck capability_;
  CommandHandler handler_;
  Runtime& runtime_;
  std::vector<Plugin*> plugins_;
};

}  // namespace terrix::host

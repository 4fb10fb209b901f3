/*
 * Answers app-level commands at once from the stored identity and host version; any other name
 * returns false.
 */
#include "host/core_commands.h"

namespace terrix::host {

bool AppCommands::invoke(const std::string& command, const Invocation&, Responder& responder) {
  // The comma operator runs resolve, then returns true.
  if (command == "name") return responder.resolve(identity_.product_name), true;
  if (command == "version") return responder.resolve(identity_.version), true;
  if (command == "identifier") return responder.resolve(identity_.identifier), true;
  if (command == "host_version") return responder.resolve(host_version_), true;
  if (command == "supports_multiple_windows") return responder.resolve(false), true;
  // Not packaged as a bundle of any kind on this host.
  if (command == "bundle_type") return responder.resolve(nullptr), true;
  return false;
}

}  // namespace terrix::host

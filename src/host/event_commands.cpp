/*
 * Serves the event module's commands by reading their arguments through the call_args helpers and
 * passing them to the event hub; each taken call is answered once, and an unknown command returns
 * false to the router.
 */
#include "host/call_args.h"
#include "host/core_commands.h"

namespace terrix::host {
namespace {

nlohmann::json payload_of(const Invocation& call) {
  // Missing payload or non-object args emit JSON null.
  if (call.args.is_object() && call.args.contains("payload")) return call.args["payload"];
  return nullptr;
}

}  // namespace

bool EventCommands::invoke(const std::string& command, const Invocation& call,
                           Responder& responder) {
  if (command == "listen") {
    auto event = string_arg(call, "event");
    auto handler = id_arg(call, "handler");
    // Both arguments are read first, and the event error wins; the comma form answers and still
    // reports the call as taken.
    if (!event) return responder.reject(event.error()), true;
    if (!handler) return responder.reject(handler.error()), true;
    responder.resolve(hub_.listen(call.window_label, call.page, event.value(), handler.value()));
    return true;
  }
  if (command == "unlisten") {
    auto id = id_arg(call, "eventId");
    if (!id) return responder.reject(id.error()), true;
    // Resolves null even when the id is unknown or belongs to another window.
    hub_.unlisten(call.window_label, id.value());
    responder.resolve(nullptr);
    return true;
  }
  if (command == "emit" || command == "emit_to") {
    auto event = string_arg(call, "event");
    if (!event) return responder.reject(event.error()), true;
    std::optional<std::string> target;
    if (command == "emit_to") {
      auto label = string_arg(call, "target");
      if (!label) return responder.reject(label.error()), true;
      target = label.value();
    }
    hub_.emit(event.value(), payload_of(call), target);
    responder.resolve(nullptr);
    return true;
  }
  return false;
}

}  // namespace terrix::host

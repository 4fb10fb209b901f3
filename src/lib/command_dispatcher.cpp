#include "lib/command_dispatcher.h"

#include "lib/proxy_command.h"

namespace terrix::lib {

bool command_dispatcher(const host::Invocation& call, host::Responder& responder,
                        host::Runtime& runtime) {
  if (call.command != "proxy_request") return false;
  start_proxy_request(call, std::move(responder), runtime);
  return true;
}

}  // namespace terrix::lib

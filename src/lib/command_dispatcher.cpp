/*
 * Routes proxy_request calls onto a runtime task that runs the proxy with the compiled
 * configuration and settles the page's responder with its result.
 */
#include "lib/command_dispatcher.h"

#include <memory>

#include "lib/proxy_request.h"

namespace terrix::lib {

bool command_dispatcher(const host::Invocation& call, host::Responder& responder,
                        host::Runtime& runtime) {
  if (call.command != "proxy_request") return false;
  // Moved into a shared_ptr so the copyable task function can own the responder after this call
  // returns.
  auto answer = std::make_shared<host::Responder>(std::move(responder));
  runtime.spawn([args = call.args, bytes = call.bytes_payload, answer, runtime = &runtime] {
    ProxyConfig config = compiled_proxy_config();
    config.should_abort = [runtime] { return runtime->quitting(); };
    auto result = run_proxy_request(args, bytes, config);
    if (result)
      answer->resolve_ordered(result.value());
    else
      answer->reject(result.error());
  });
  return true;
}

}  // namespace terrix::lib

/*
 * Hands a proxy_request call to a runtime task, which builds the compiled configuration, makes the
 * runtime's quitting flag its abort check, runs the command and settles the responder with the
 * answer or the failure text.
 */
#include "lib/proxy_command.h"

#include <memory>

#include "lib/proxy_request.h"

namespace terrix::lib {

void start_proxy_request(const host::Invocation& call, host::Responder responder,
                         host::Runtime& runtime) {
  // The responder goes into a shared pointer so the copyable task lambda can capture it; the
  // arguments and payload flag are copied in so the task does not refer to call.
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
}

}  // namespace terrix::lib

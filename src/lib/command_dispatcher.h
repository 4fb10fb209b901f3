// The application's command handler: it takes exactly "proxy_request" (case-
// sensitive, untrimmed), starts it as its own task on the runtime without waiting
// and answers true; the task answers the page through the responder, from its own
// thread. Any other name answers false, and the host rejects the call as not found.
#pragma once

#include "host/ipc.h"
#include "host/runtime.h"

namespace terrix::lib {

// runtime must outlive the task (it is the application's runtime); its quitting flag
// aborts a transfer that is still running.
bool command_dispatcher(const host::Invocation& call, host::Responder& responder,
                        host::Runtime& runtime);

}  // namespace terrix::lib

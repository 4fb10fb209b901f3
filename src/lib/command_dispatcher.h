// The application's command handler: it takes exactly "proxy_request" (case-
// sensitive, untrimmed), starts it as a runtime task without waiting and answers
// true; any other name answers false, and the host rejects the call as not found.
#pragma once

#include "host/ipc.h"
#include "host/runtime.h"

namespace terrix::lib {

bool command_dispatcher(const host::Invocation& call, host::Responder& responder,
                        host::Runtime& runtime);

}  // namespace terrix::lib

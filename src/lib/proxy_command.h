// Entry of the proxy_request command for the host's dispatcher: the call runs as its own
// task on the runtime and is answered through its responder, from that task's thread.
#pragma once

#include "host/ipc.h"
#include "host/runtime.h"

namespace terrix::lib {

// runtime must outlive the task (it is the application's runtime); its quitting flag
// aborts a transfer that is still running.
void start_proxy_request(const host::Invocation& call, host::Responder responder,
                         host::Runtime& runtime);

}  // namespace terrix::lib

// Building the application context on its own thread with an 8 MiB stack, joined
// at once; the calling thread does nothing meanwhile. Failures are fatal (exit 101):
// a thread that cannot start, or a builder that throws on that thread.
#pragma once

#include <pthread.h>

#include <functional>

#include "host/context.h"

namespace terrix::lib {

inline constexpr std::size_t kContextThreadStack = 8 * 1024 * 1024;

// The thread-start seam (pthread_create in the application).
using ThreadStart = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);

host::AppContext build_context_on_thread(const std::function<host::AppContext()>& build,
                                         ThreadStart start = pthread_create);

}  // namespace terrix::lib

// The start-up sequence: choose the publishable key, register the four plug-ins
// (log, http, store, clerk) in order, install the dispatcher and the setup hook,
// build the context on its 8 MiB thread, build the application and run it. Ends the
// process: status 0 after the window closed, 101 with one text on standard error
// after any fatal failure. Test hosts pass their own context and extra plug-ins.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "host/bridge.h"
#include "host/context.h"
#include "host/dirs.h"
#include "host/plugin.h"

namespace terrix::lib {

inline constexpr const char* kBuildFailurePrefix = "error while running Calvorin TERRIX: ";

struct StartOptions {
  std::function<host::AppContext()> build_context;
  // Registered after the four plug-ins (a plug-in of the same name replaces one of them).
  std::vector<std::function<std::unique_ptr<host::Plugin>()>> extra_plugins;
  host::ExternalOpener external_opener;  // the system's when empty
  host::EnvironmentReader getenv;        // the process environment when empty
};

[[noreturn]] void start(StartOptions options);

}  // namespace terrix::lib

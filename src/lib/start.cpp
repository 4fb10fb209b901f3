/*
 * Builds and runs the application, then ends the process with the run's status. The key is chosen
 * before any plug-in exists and is given to the clerk plug-in. Plug-ins register in a fixed order,
 * with test extras last. The context is built first and then passed to build. A build failure is
 * fatal and reported with the prefix text.
 */
#include "lib/start.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/builder.h"
#include "host/fatal.h"
#include "host/gtk/gtk_platform.h"
#include "lib/automation_switch.h"
#include "lib/command_dispatcher.h"
#include "lib/context_thread.h"
#include "lib/publishable_key.h"
#include "lib/setup_hook.h"
#include "plugins/clerk/clerk_plugin.h"
#include "plugins/http/http_plugin.h"
#include "plugins/log/log_plugin.h"
#include "plugins/store/store_plugin.h"

namespace terrix::lib {

void start(StartOptions options) {
  // A closed standard output (the log's console sink) or a peer that hangs up must end
  // that one write with EPIPE, never the application. Set before any thread starts.
  std::signal(SIGPIPE, SIG_IGN);
  // An injected reader wins; otherwise names come from the process environment. The same reader is
  // also handed to the builder.
  host::EnvironmentReader getenv =
      options.getenv ? options.getenv : host::EnvironmentReader([](const char* n) {
        return static_cast<const char*>(std::getenv(n));
      });
  std::string key =
      choose_publishable_key(getenv("VITE_CLERK_PUBLISHABLE_KEY"), compiled_in_publishable_key());

  host::gtk::Options platform_options;
  platform_options.automation = automation_requested();
  host::Builder builder(host::gtk::make_platform(platform_options));
  builder.environment(getenv);
  plugins::LogOptions log_options;
  log_options.min_level = host::Level::Info;
  builder.plugin(std::make_unique<plugins::LogPlugin>(log_options));
  builder.plugin(std::make_unique<plugins::HttpPlugin>());
  builder.plugin(std::make_unique<plugins::StorePlugin>());
  builder.plugin(std::make_unique<plugins::ClerkPlugin>(key, /*persist_state=*/true));
  for (const auto& make : options.extra_plugins) builder.plugin(make());
  if (options.external_opener) builder.external_opener(options.external_opener);
  builder.invoke_handler(command_dispatcher);
  builder.setup(setup_hook);

  // Runs the caller's context builder on a separate thread and uses the context it returns.
  host::AppContext context = build_context_on_thread(options.build_context);

  auto app = builder.build(std::move(context));
  if (!app) host::fatal(std::string(kBuildFailurePrefix) + app.error());
  int status = app->run();
  // Flushes every C output stream, then exit hands the run's status to the process.
  std::fflush(nullptr);
  std::exit(status);
}

}  // namespace terrix::lib

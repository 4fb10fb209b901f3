// The window tests' host: the production start-up with the fixture file table, the
// inspection plug-in, an external opener that logs what it is handed, and one inline
// script's hash deliberately wrong (so the engine must refuse that script).
#include "host/log.h"
#include "lib/generated_context.h"
#include "lib/start.h"
#include "probe_plugin.h"

int main() {
  terrix::lib::StartOptions options;
  options.build_context = [] {
    terrix::host::AppContext context = terrix::generated::app_context();
    context.capability.commands.push_back("inspect|resize");
    context.capability.commands.push_back("inspect|close");
    context.capability.commands.push_back("inspect|click");
    auto& page = context.hashes.per_page["/index.html"];
    if (page.size() == 2) page[1] = "'sha256-" + std::string(43, 'A') + "='";
    return context;
  };
  options.extra_plugins.push_back(
      [] { return std::make_unique<terrix::window_test::InspectPlugin>(); });
  options.external_opener = [](const std::string& uri) {
    terrix::host::log(terrix::host::Level::Info, "window_test", "OPENED " + uri);
  };
  terrix::lib::start(std::move(options));
}

// The log plug-in's page command: the input is the invoke arguments as JSON text (read
// as the bridge reads it),
// handed to "plugin:log|log" and through the process-wide logger to the console and
// the rotating file. Oracles: every call is answered once; every record written is
// exactly one line, so a page cannot forge a second record.
#include <vector>

#include "fuzz_support.h"
#include "host/outside_json.h"
#include "host/testing/fake_plugin_context.h"
#include "plugins/log/log_plugin.h"
#include "scratch_dir.h"

namespace {

using terrix::fuzz::expect;
namespace host = terrix::host;
namespace plugins = terrix::plugins;

std::vector<std::string>& records() {
  static std::vector<std::string> written;
  return written;
}

struct Setup {
  host::testing::FakePluginContext context{terrix::fuzz::scratch_dir()};
  plugins::LogPlugin plugin{
      plugins::LogOptions{host::Level::Trace, plugins::RotationLimits{64 * 1024, 2},
                          [](std::string_view record) { records().emplace_back(record); }}};
  Setup() {
    if (auto ready = plugin.init(context); !ready)
      terrix::fuzz::fail("the log starts", ready.error());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  auto args = terrix::host::parse_outside_json(terrix::fuzz::as_text(data, size));
  if (!args) return 0;
  records().clear();
  host::testing::CapturedReply captured(setup.context.sync_runtime());
  auto call = host::testing::FakePluginContext::call("plugin:log|log", std::move(args).value());
  expect(setup.plugin.invoke("log", call, captured.responder), "the log takes its command");
  expect(captured.reply->has_value(), "every call is answered");
  for (const auto& record : records()) {
    expect(record.ends_with('\n') && record.find('\n') == record.size() - 1,
           "a record is exactly one line", record);
  }
  if ((*captured.reply)->ok) expect(records().size() <= 1, "one call writes at most one record");
  return 0;
}

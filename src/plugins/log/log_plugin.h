// The log plug-in: at init it opens a rotating file in the log directory and installs
// the process-wide logger, which writes every record to standard output and to that
// file, in order of arrival. Page command "plugin:log|log" {level 1-5, message,
// location, file?, line?, keyValues?} answers null; records below the minimum level
// are accepted and dropped. The sink may be called from any thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "host/log.h"
#include "host/plugin.h"
#include "plugins/log/rotating_file.h"

namespace terrix::plugins {

// Receives each formatted record (one line, newline included) for the console.
using ConsoleWriter = std::function<void(std::string_view record)>;

struct LogOptions {
  host::Level min_level = host::Level::Info;
  RotationLimits rotation;
  ConsoleWriter console;  // standard output when empty
};

class LogPlugin : public host::Plugin {
 public:
  explicit LogPlugin(LogOptions options = {});
  ~LogPlugin() override;

  std::string name() const override { return "log"; }
  Result<void> init(host::PluginContext& context) override;
  bool invoke(const std::string& command, const host::Invocation& call,
              host::Responder& responder) override;

  static constexpr const char* kFileName = "calvorin-terrix.log";

 private:
  struct Sink;
  LogOptions options_;
  std::shared_ptr<Sink> sink_;
};

}  // namespace terrix::plugins

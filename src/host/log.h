// Process-wide logging facade. The log plug-in installs the sink at build time;
// until then lines go to standard error. Safe to call from any thread.
#pragma once

#include <functional>
#include <string_view>

namespace terrix::host {

enum class Level { Trace = 1, Debug = 2, Info = 3, Warn = 4, Error = 5 };

using LogSink = std::function<void(Level level, std::string_view target, std::string_view message)>;

// Replaces the process-wide sink. Lines above max_level's verbosity (below it in severity) are
// dropped.
void install_logger(LogSink sink, Level min_level);

void log(Level level, std::string_view target, std::string_view message);

}  // namespace terrix::host

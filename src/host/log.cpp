/*
 * Keeps one process-wide sink and minimum level behind a mutex. log filters by level and copies
 * the sink under the lock, then calls it after the lock is released. Because of that, the sink may
 * itself log, or be replaced while it runs. Without a sink, each line is formatted and written to
 * standard error.
 */
#include "host/log.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace terrix::host {
namespace {

struct LoggerState {
  std::mutex mutex;
  LogSink sink;
  Level min_level = Level::Trace;
};

// Never destroyed: worker threads may still log while the process exits.
LoggerState& state() {
  // Allocated once by the first call; later calls return the same object.
  static LoggerState* s = new LoggerState();
  return *s;
}

const char* level_name(Level level) {
  switch (level) {
    case Level::Trace:
      return "TRACE";
    case Level::Debug:
      return "DEBUG";
    case Level::Info:
      return "INFO";
    case Level::Warn:
      return "WARN";
    case Level::Error:
      return "ERROR";
  }
  return "?";
}

}  // namespace

void install_logger(LogSink sink, Level min_level) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
  s.min_level = min_level;
}

void log(Level level, std::string_view target, std::string_view message) {
  auto& s = state();
  LogSink sink;
  {
    std::lock_guard lock(s.mutex);
    // Levels compare by number: with min_level Info (3), Debug (2) is dropped and Warn (4) is
    // kept.
    if (static_cast<int>(level) < static_cast<int>(s.min_level)) return;
    sink = s.sink;
  }
  if (sink) {
    sink(level, target, message);
    return;
  }
  // For example, Warn with target "ipc" and message "x" writes "[WARN][ipc] x".
  std::string line = std::string("[") + level_name(level) + "][" + std::string(target) + "] " +
                     std::string(message) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace terrix::host

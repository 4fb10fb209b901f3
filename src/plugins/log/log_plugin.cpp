/*
 * Formats log records, both the page's and the process's, and writes them to the console and to a
 * rotating file. init opens the file and installs a process-wide logger that holds a shared Sink.
 * invoke turns a page's "log" command into a host::log call, which reaches the Sink like any other
 * record. The Sink's mutex keeps the console and the file in the same order and guards the
 * one-time report of a failing file.
 */
#include "plugins/log/log_plugin.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <utility>

#include "plugins/log/log_record.h"

namespace terrix::plugins {

// The installed logger's lambda holds its own shared_ptr, so the sink stays alive for the logger
// even after the plugin is destroyed.
struct LogPlugin::Sink {
  Sink(RotatingFile f, ConsoleWriter c, host::Level min)
      : file(std::move(f)), console(std::move(c)), min_level(min) {}

  std::mutex mutex;
  RotatingFile file;
  ConsoleWriter console;
  host::Level min_level;
  // Set after the first failed append, so only that first failure is reported.
  bool file_failed = false;

  void write(host::Level level, std::string_view target, std::string_view message) {
    if (level < min_level) return;
    // The record is formatted before the lock is taken, so two threads may write in lock order
    // with timestamps slightly out of order.
    const auto record = format_log_record(std::chrono::system_clock::now(), level, target, message);
    const std::lock_guard lock(mutex);
    // Console first, then the file, under one lock, so both receive records in the same order.
    console(record);
    if (auto written = file.append(record); !written && !file_failed) {
      // Said once on the console: a full disk must not turn every record into two.
      file_failed = true;
      console(format_log_record(std::chrono::system_clock::now(), host::Level::Error, "log",
                                written.error()));
    }
  }
};

namespace {

void write_stdout(std::string_view record) {
  std::fwrite(record.data(), 1, record.size(), stdout);
  // Flushed after each record, so each line appears at once even when stdout is buffered.
  std::fflush(stdout);
}

struct PageRecord {
  host::Level level;
  std::string target;
  std::string message;
};

Result<PageRecord> parse_page_record(const nlohmann::json& args) {
  if (!args.is_object()) return make_error("log: expected named arguments level and message");
  const auto level = args.find("level");
  // The range is checked as long long, so values outside the int range are refused before get<int>
  // below.
  if (level == args.end() || !level->is_number_integer() || level->get<long long>() < 1 ||
      level->get<long long>() > 5) {
    return make_error("log: level must be an integer from 1 (trace) to 5 (error)");
  }
  const auto message = args.find("message");
  if (message == args.end() || !message->is_string()) {
    return make_error("log: message must be a string");
  }
  std::string target = "webview";
  if (const auto location = args.find("location");
      location != args.end() && location->is_string() &&
      !location->get_ref<const std::string&>().empty()) {
    target += ":" + location->get<std::string>();
  }
  return PageRecord{static_cast<host::Level>(level->get<int>()), std::move(target),
                    message->get<std::string>()};
}

}  // namespace

LogPlugin::LogPlugin(LogOptions options) : options_(std::move(options)) {
  if (!options_.console) options_.console = write_stdout;
}

LogPlugin::~LogPlugin() = default;

Result<void> LogPlugin::init(host::PluginContext& context) {
  auto file = RotatingFile::open(context.dirs().logs, kFileName, options_.rotation);
  if (!file) return make_error(file.error());
  // The minimum level is given both to install_logger and to the Sink, which filters again in
  // write.
  sink_ = std::make_shared<Sink>(std::move(file).value(), options_.console, options_.min_level);
  host::install_logger(
      [sink = sink_](host::Level level, std::string_view target, std::string_view message) {
        sink->write(level, target, message);
      },
      options_.min_level);
  return {};
}

bool LogPlugin::invoke(const std::string& command, const host::Invocation& call,
                       host::Responder& responder) {
  // Any other command is not handled here, and returning false says so.
  if (command != "log") return false;
  auto record = parse_page_record(call.args);
  if (!record) {
    responder.reject(record.error());
    return true;
  }
  // Goes through the installed logger, so page records meet the same minimum level, and levels
  // below it are answered but never written.
  host::log(record->level, record->target, record->message);
  responder.resolve(nullptr);
  return true;
}

}  // namespace terrix::plugins

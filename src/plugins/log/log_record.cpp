/*
 * Formats one log record as a single line: a UTC timestamp with milliseconds, the level name, the
 * escaped target, ": " and the escaped, length-capped message. Escaping keeps control characters
 * out, so the only raw newline is the one that ends the record.
 */
#include "plugins/log/log_record.h"

#include <cstdio>
#include <ctime>

namespace terrix::plugins {
namespace {

// Backslash is escaped too, so "\n" in the output can only come from a real newline, never from a
// backslash followed by n in the text.
void append_escaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      default:
        // Other control bytes and DEL become two lowercase hex digits, so byte 0x1B gives "\x1b".
        // Bytes from 0x80 up, such as UTF-8 sequences, pass through unchanged.
        if (byte < 0x20 || byte == 0x7F) {
          out += "\\x";
          out += kHex[byte >> 4];
          out += kHex[byte & 15];
        } else {
          out += c;
        }
    }
  }
}

std::string utc_timestamp(std::chrono::system_clock::time_point when) {
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
  // With 1500 ms since the epoch, this gives second 1, and the milliseconds part below gives
  // ".500".
  const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(millis % 1000));
  return buffer;
}

}  // namespace

std::string_view level_name(host::Level level) {
  switch (level) {
    case host::Level::Trace:
      return "TRACE";
    case host::Level::Debug:
      return "DEBUG";
    case host::Level::Info:
      return "INFO";
    case host::Level::Warn:
      return "WARN";
    case host::Level::Error:
      return "ERROR";
  }
  // A value outside the five named levels is printed as INFO.
  return "INFO";
}

std::string format_log_record(std::chrono::system_clock::time_point when, host::Level level,
                              std::string_view target, std::string_view message) {
  std::string out = utc_timestamp(when);
  out += ' ';
  out += level_name(level);
  out += ' ';
  append_escaped(out, target);
  out += ": ";
  // The cap counts raw bytes before escaping, so the escaped text may be longer. " [cut]" marks a
  // shortened message.
  if (message.size() > kMaxMessageBytes) {
    append_escaped(out, message.substr(0, kMaxMessageBytes));
    out += " [cut]";
  } else {
    append_escaped(out, message);
  }
  out += '\n';
  return out;
}

}  // namespace terrix::plugins

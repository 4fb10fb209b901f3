// The text form of one log record: "<UTC time> <LEVEL> <target>: <message>\n".
// Line breaks and other control characters inside the message are escaped ("\n",
// "\r", "\t", "\xNN", and "\\" for a backslash), so every record is exactly one line
// and a page cannot forge a second record. Overlong messages are cut. Pure.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "host/log.h"

namespace terrix::plugins {

inline constexpr std::size_t kMaxMessageBytes = 64 * 1024;

std::string_view level_name(host::Level level);

std::string format_log_record(std::chrono::system_clock::time_point when, host::Level level,
                              std::string_view target, std::string_view message);

}  // namespace terrix::plugins

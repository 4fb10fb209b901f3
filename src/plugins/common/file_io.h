// Small POSIX file helpers shared by the log and store plug-ins: errors that name the
// path and the system's reason, and a write that finishes or fails whole. Any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/result.h"

namespace terrix::plugins {

// what + " " + path + ": " + strerror(errno).
Error errno_error(const std::string& what, const std::filesystem::path& path);

// Writes every byte to fd, retrying after interruptions.
Result<void> write_fully(int fd, std::string_view bytes, const std::filesystem::path& path);

}  // namespace terrix::plugins

// File access of the build tools: reading an input whole, and writing a generated
// file only when its content changed, so unchanged input leaves the build untouched.
#pragma once

#include <filesystem>
#include <string>

#include "base/result.h"

namespace terrix::tools {

Result<std::string> read_file(const std::filesystem::path& path);

Result<void> write_if_changed(const std::filesystem::path& path, const std::string& content);

}  // namespace terrix::tools

// Replaces a file's content atomically: the bytes go to a temporary file in the same
// directory (mode 0600), are flushed to disk, and the temporary file is renamed over
// the target. A crash at any point leaves either the old or the new content.
// Blocking; any thread, but callers serialise writes to one path.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "base/result.h"

namespace terrix::plugins {

// The final step; tests replace it to simulate a crash just before it.
using RenameStep =
    std::function<Result<void>(const std::filesystem::path& from, const std::filesystem::path& to)>;

Result<void> rename_file(const std::filesystem::path& from, const std::filesystem::path& to);

Result<void> write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                   const RenameStep& rename_step = rename_file);

}  // namespace terrix::plugins

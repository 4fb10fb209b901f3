// An append-only log file with bounded disk use: when the current file would grow past
// max_bytes it is renamed to "<name>.1" (older generations shift up, the oldest is
// removed), so at most `generations` files of about max_bytes each exist.
// Not thread-safe: the log sink serialises its calls.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string_view>

#include "base/result.h"

namespace terrix::plugins {

struct RotationLimits {
  std::size_t max_bytes = 1024 * 1024;
  int generations = 5;  // the current file included
};

class RotatingFile {
 public:
  // Creates dir when missing and opens (or creates) dir/name for appending.
  static Result<RotatingFile> open(const std::filesystem::path& dir, std::string name,
                                   RotationLimits limits);

  RotatingFile(RotatingFile&& other) noexcept;
  RotatingFile& operator=(RotatingFile&& other) noexcept;
  RotatingFile(const RotatingFile&) = delete;
  RotatingFile& operator=(const RotatingFile&) = delete;
  ~RotatingFile();

  // Appends one whole record with a single write.
  Result<void> append(std::string_view record);

 private:
  RotatingFile(std::filesystem::path path, RotationLimits limits, int fd, std::size_t size);
  Result<void> rotate();
  std::filesystem::path generation(int n) const;

  std::filesystem::path path_;
  RotationLimits limits_;
  int fd_ = -1;
  std::size_t size_ = 0;
};

}  // namespace terrix::plugins

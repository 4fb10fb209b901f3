// A private directory for the targets that read files: made once per process under
// the system temporary directory and removed at exit.
#pragma once

#include <filesystem>
#include <fstream>
#include <string_view>

#include "plugins/testing/temp_dir.h"

namespace terrix::fuzz {

inline const std::filesystem::path& scratch_dir() {
  static const terrix::plugins::testing::TempDir dir;
  return dir.path();
}

// Empties the scratch directory and writes one file into it.
inline void write_scratch_file(const std::filesystem::path& path, std::string_view bytes) {
  for (const auto& entry : std::filesystem::directory_iterator(scratch_dir()))
    std::filesystem::remove_all(entry.path());
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace terrix::fuzz

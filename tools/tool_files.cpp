/*
 * Reads whole files and writes generated output only when its content differs, so unchanged output
 * keeps its file untouched.
 */
#include "tool_files.h"

#include <fstream>
#include <sstream>

namespace terrix::tools {

Result<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return make_error("cannot read " + path.string());
  std::ostringstream data;
  data << in.rdbuf();
  return data.str();
}

Result<void> write_if_changed(const std::filesystem::path& path, const std::string& content) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == content) return {};
    }
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) return make_error("cannot write " + path.string());
  return {};
}

}  // namespace terrix::tools

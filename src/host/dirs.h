// The application's data and log directories, named after its identifier.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "base/result.h"

namespace terrix::host {

struct Dirs {
  std::filesystem::path data;  // holds "clerk-store" and the web view's data ("webview")
  std::filesystem::path logs;  // <data>/logs
};

using EnvironmentReader = std::function<const char*(const char* name)>;

// ${XDG_DATA_HOME:-$HOME/.local/share}/<identifier>; XDG_DATA_HOME counts only when
// absolute. Fails when neither gives an absolute base.
Result<Dirs> app_dirs(const std::string& identifier, const EnvironmentReader& getenv);

// Creates the data directory (and its parents) and makes it 0700.
Result<void> create_data_dir(const Dirs& dirs);

}  // namespace terrix::host

// The application's data and log directories, named after its identifier.
#pragma once

#include <filesystem>

namespace terrix::host {

struct Dirs {
  std::filesystem::path data;  // holds "clerk-store" and the web view's data ("webview")
  std::filesystem::path logs;  // <data>/logs
};

}  // namespace terrix::host

/*
 * Works out the data and log paths from the environment, then creates the data directory and
 * restricts it to its owner.
 */
#include "host/dirs.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace terrix::host {

Result<Dirs> app_dirs(const std::string& identifier, const EnvironmentReader& getenv) {
  std::filesystem::path base;
  const char* xdg = getenv("XDG_DATA_HOME");
  // An empty or relative XDG_DATA_HOME falls back to HOME.
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = getenv("HOME");
    if (!home || home[0] != '/')
      return make_error("no data directory: HOME is not an absolute path");
    base = std::filesystem::path(home) / ".local" / "share";
  }
  Dirs dirs;
  dirs.data = base / identifier;
  dirs.logs = dirs.data / "logs";
  return dirs;
}

Result<void> create_data_dir(const Dirs& dirs) {
  std::error_code error;
  std::filesystem::create_directories(dirs.data, error);
  if (error) {
    return make_error("cannot create the data directory " + dirs.data.string() + ": " +
                      error.message());
  }
  // Runs even when the directory already existed, so an existing one is tightened too; parents
  // keep their modes.
  if (::chmod(dirs.data.c_str(), 0700) != 0) {
    return make_error("cannot restrict the data directory " + dirs.data.string() + ": " +
                      std::strerror(errno));
  }
  return {};
}

}  // namespace terrix::host

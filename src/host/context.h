// The application context: constant data assembled at build time (identity, window
// table, page policy, compiled-in files with their script hashes, icon, package
// information and the capability). Built once on the context thread and handed to
// the builder whole; nothing in it changes at run time.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace terrix::host {

struct Identity {
  std::string product_name;  // window title and package name
  std::string version;
  std::string identifier;  // names the data and log directories
};

struct WindowConfig {
  std::string label;
  std::string page;  // a key of the file table without its leading "/", e.g. "index.html"
  std::string title;
  double width = 0, height = 0;          // inner size, logical pixels
  double min_width = 0, min_height = 0;  // minimum inner size
  bool create_at_startup = true;
  bool centred = true;
  bool resizable = true;
  bool maximizable = true;
  bool minimizable = true;
  bool closable = true;
  bool decorations = true;
  bool visible = true;
  bool focus = true;
  bool developer_tools = false;
  bool zoom_shortcuts = false;
  bool private_browsing = false;
  bool drag_drop = true;
};

// One compiled-in file: Brotli bytes and the size they decompress to.
struct CompiledFile {
  std::string_view key;  // "/index.html"
  std::string_view brotli;
  std::size_t size = 0;
};

// The constant file table, sorted by key; lookups are exact.
struct CompiledFileTable {
  const CompiledFile* files = nullptr;
  std::size_t count = 0;

  const CompiledFile* find(std::string_view key) const;
};

struct ScriptHashes {
  std::vector<std::string> every_page;                       // one per script file
  std::map<std::string, std::vector<std::string>> per_page;  // page key -> inline script hashes
};

struct Icon {
  unsigned width = 0, height = 0;
  std::string_view rgba;  // 8 bits per channel, rows top to bottom
};

struct PackageInfo {
  std::string name;
  std::string version;
  std::string authors;
  std::string crate_name;  // internal package name
};

// What a window may call: "plugin|command" entries, and per plug-in URL scopes.
struct Capability {
  std::string identifier;
  std::vector<std::string> windows;                        // label patterns
  std::vector<std::string> commands;                       // "log|log", "window|title", ...
  std::map<std::string, std::vector<std::string>> scopes;  // plug-in -> allow patterns
};

// The manifests the host core and plug-ins publish: plug-in -> default-set commands.
using PermissionManifests = std::map<std::string, std::vector<std::string>>;

struct AppContext {
  Identity identity;
  std::vector<WindowConfig> windows;
  std::string policy;  // the configured content security policy
  CompiledFileTable files;
  ScriptHashes hashes;
  Icon icon;
  PackageInfo package;
  Capability capability;
  PermissionManifests manifests;
  bool isolated_ipc = false;  // the plain, non-isolated pattern
};

}  // namespace terrix::host

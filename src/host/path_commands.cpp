/*
 * Answers the path commands. join and resolve join a "paths" list, and resolve starts from the
 * current working directory. resolve_directory maps a directory name onto one of the host's
 * directories. basename, dirname, extname, is_absolute and normalize act on a single "path". All
 * of them work lexically with std::filesystem and never touch the disk.
 */
#include <filesystem>

#include "host/call_args.h"
#include "host/core_commands.h"

namespace terrix::host {
namespace {

namespace fs = std::filesystem;

Result<std::vector<std::string>> paths_arg(const Invocation& call) {
  auto value = arg(call, "paths");
  if (!value) return Error{value.error()};
  if (!value->is_array())
    return make_error("command " + call.command + ": key paths must be a list");
  std::vector<std::string> out;
  for (const auto& p : value.value()) {
    if (!p.is_string()) return make_error("command " + call.command + ": paths must hold strings");
    out.push_back(p.get<std::string>());
  }
  return out;
}

// A lone "/" is kept, so the root stays absolute; "a//" becomes "a".
std::string without_trailing_slash(std::string s) {
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

bool PathCommands::invoke(const std::string& command, const Invocation& call,
                          Responder& responder) {
  if (command == "join" || command == "resolve") {
    auto paths = paths_arg(call);
    if (!paths) return responder.reject(paths.error()), true;
    // Appending an absolute element replaces everything before it, as std::filesystem's /= does.
    // For example, "a/b/../c/" normalises to "a/c/" and is answered as "a/c".
    fs::path joined = command == "resolve" ? fs::current_path() : fs::path();
    for (const auto& p : paths.value()) joined /= p;
    responder.resolve(without_trailing_slash(joined.lexically_normal().string()));
    return true;
  }
  if (command == "resolve_directory") {
    auto directory = string_arg(call, "directory");
    if (!directory) return responder.reject(directory.error()), true;
    fs::path base;
    if (directory.value() == "appData" || directory.value() == "appLocalData")
      base = dirs_.data;
    else if (directory.value() == "appLog")
      base = dirs_.logs;
    else
      return responder.reject("unknown directory " + directory.value()), true;
    // A "path" that is present but not a string is ignored rather than refused. appData and
    // appLocalData both give the data directory.
    if (call.args.contains("path") && call.args["path"].is_string()) {
      base /= call.args["path"].get<std::string>();
    }
    responder.resolve(base.lexically_normal().string());
    return true;
  }
  // The path is read before the command is checked, but its error is reported only for the five
  // commands below. Any other command returns false, meaning it was not handled here.
  auto path = string_arg(call, "path");
  if (command != "basename" && command != "dirname" && command != "extname" &&
      command != "is_absolute" && command != "normalize") {
    return false;
  }
  if (!path) return responder.reject(path.error()), true;
  // Trailing slashes are stripped first because filename() of "/a/b/" is empty; stripped, basename
  // gives "b" and dirname gives "/a".
  fs::path p(without_trailing_slash(path.value()));
  if (command == "basename")
    responder.resolve(p.filename().string());
  else if (command == "dirname")
    responder.resolve(p.parent_path().string());
  else if (command == "extname") {
    std::string ext = p.extension().string();
    // extension() includes the dot, so "a.tar.gz" answers "gz". A name such as ".profile" has no
    // extension and is refused.
    if (ext.empty()) return responder.reject("the path has no extension"), true;
    responder.resolve(ext.substr(1));
  } else if (command == "is_absolute")
    responder.resolve(p.is_absolute());
  else
    responder.resolve(without_trailing_slash(p.lexically_normal().string()));
  return true;
}

}  // namespace terrix::host

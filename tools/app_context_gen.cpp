#include "app_context_gen.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "cpp_literal.h"
#include "plugins/clerk/publishable_key.h"
#include "tool_files.h"

namespace terrix::tools {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

Result<json> read_json(const fs::path& path) {
  auto text = read_file(path);
  if (!text) return Error{text.error()};
  auto value = json::parse(text.value(), nullptr, false);
  if (value.is_discarded()) return make_error(path.string() + " is not JSON");
  return value;
}

std::string lit(const std::string& s) { return cpp_string_literal(s); }
std::string lit(const json& j) { return cpp_string_literal(j.get<std::string>()); }

std::string list_literal(const std::vector<std::string>& items) {
  std::string out = "{";
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + lit(items[i]);
  return out + "}";
}

std::string bool_text(const json& window, const char* key, bool fallback) {
  return window.value(key, fallback) ? "true" : "false";
}

}  // namespace

Result<Profile> read_profile(const fs::path& env_file) {
  auto text = read_file(env_file);
  if (!text) return Error{text.error()};
  Profile profile;
  std::istringstream lines(text.value());
  static const std::regex line_form("^([A-Z_]+)=(.*)$");
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_match(line, m, line_form)) profile[m[1]] = m[2];
  }
  return profile;
}

Result<std::string> fill_slots(const std::string& text, const Profile& profile) {
  std::string out;
  std::size_t pos = 0;
  while (true) {
    auto open = text.find("${", pos);
    if (open == std::string::npos) break;
    auto close = text.find('}', open);
    if (close == std::string::npos) return make_error("unclosed slot in: " + text);
    std::string key = text.substr(open + 2, close - open - 2);
    auto it = profile.find(key);
    if (it == profile.end()) return make_error("the profile has no " + key);
    out += text.substr(pos, open - pos) + it->second;
    pos = close + 1;
  }
  return out + text.substr(pos);
}

Result<ResolvedCapability> resolve_capability(const json& capability, const json& manifests) {
  ResolvedCapability out;
  out.identifier = capability.value("identifier", "");
  out.windows = capability.value("windows", std::vector<std::string>{});
  std::set<std::string> commands;
  for (const auto& permission : capability.at("permissions")) {
    std::string name =
        permission.is_string() ? permission.get<std::string>() : permission.value("identifier", "");
    // "core:<module>:<set>" or "<plugin>:<set>".
    std::string plugin, set;
    if (name.starts_with("core:")) name = name.substr(5);
    auto colon = name.find(':');
    if (colon == std::string::npos) return make_error("bad permission " + name);
    plugin = name.substr(0, colon);
    set = name.substr(colon + 1);
    if (!manifests.contains(plugin) || !manifests[plugin].contains(set)) {
      return make_error("no permission set " + set + " for " + plugin);
    }
    for (const auto& command : manifests[plugin][set])
      commands.insert(plugin + "|" + command.get<std::string>());
    if (permission.is_object() && permission.contains("allow")) {
      for (const auto& entry : permission["allow"]) out.scopes[plugin].push_back(entry.at("url"));
    }
  }
  out.commands.assign(commands.begin(), commands.end());
  return out;
}

Result<DecodedIcon> decode_png(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return make_error("cannot read the icon " + path.string() + ": " + image.message);
  }
  image.format = PNG_FORMAT_RGBA;
  DecodedIcon icon;
  icon.width = image.width;
  icon.height = image.height;
  icon.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, icon.rgba.data(), 0, nullptr)) {
    return make_error("cannot decode the icon " + path.string() + ": " + image.message);
  }
  return icon;
}

Result<std::string> app_context_source(const fs::path& config_dir, const fs::path& profile_file) {
  auto profile = read_profile(profile_file);
  if (!profile) return Error{profile.error()};
  auto app = read_json(config_dir / "app.json");
  if (!app) return Error{app.error()};
  auto policy_template = read_file(config_dir / "policy.txt");
  if (!policy_template) return Error{policy_template.error()};
  std::string policy_text = policy_template.value();
  policy_text.erase(std::remove(policy_text.begin(), policy_text.end(), '\n'), policy_text.end());
  auto policy = fill_slots(policy_text, profile.value());
  if (!policy) return Error{policy.error()};
  auto capability_text = read_file(config_dir / "capabilities" / "main.json");
  if (!capability_text) return Error{capability_text.error()};
  auto capability_filled = fill_slots(capability_text.value(), profile.value());
  if (!capability_filled) return Error{capability_filled.error()};
  auto capability_json = json::parse(capability_filled.value(), nullptr, false);
  if (capability_json.is_discarded()) return make_error("capabilities/main.json is not JSON");

  json manifests = json::object();
  std::vector<fs::path> manifest_files;
  for (const auto& entry : fs::directory_iterator(config_dir / "permissions")) {
    if (entry.path().extension() == ".json") manifest_files.push_back(entry.path());
  }
  std::sort(manifest_files.begin(), manifest_files.end());
  for (const auto& file : manifest_files) {
    auto manifest = read_json(file);
    if (!manifest) return Error{manifest.error()};
    for (auto& [plugin, sets] : manifest->items()) manifests[plugin] = sets;
  }
  auto capability = resolve_capability(capability_json, manifests);
  if (!capability) return Error{capability.error()};

  const std::string& key = profile->at("VITE_CLERK_PUBLISHABLE_KEY");
  auto key_host = plugins::frontend_api_host(key);
  if (!key_host) return make_error(key_host.error());
  if (key_host.value() != profile->at("CLERK_FRONTEND_HOST")) {
    return make_error("the publishable key does not name CLERK_FRONTEND_HOST");
  }

  const json& identity = app.value();
  auto icon = decode_png(config_dir / identity.at("bundle").at("windowIcon").get<std::string>());
  if (!icon) return Error{icon.error()};

  std::ostringstream out;
  out << "// Generated by tools/gen_context from config/ and the build profile. Do not edit.\n"
      << "#include \"lib/generated_context.h\"\n\n"
      << "namespace terrix::generated {\nnamespace {\n\n"
      << "constexpr char kIcon[] =\n    " << cpp_string_literal(icon->rgba) << ";\n\n"
      << "}  // namespace\n\n"
      << "host::AppContext app_context() {\n  host::AppContext c;\n"
      << "  c.identity = {" << lit(identity.at("productName")) << ", "
      << lit(identity.at("version")) << ", " << lit(identity.at("identifier")) << "};\n";
  for (const auto& w : identity.at("windows")) {
    out << "  {\n    host::WindowConfig w;\n"
        << "    w.label = " << lit(w.at("label")) << ";\n"
        << "    w.page = " << lit(w.at("url")) << ";\n"
        << "    w.title = " << lit(w.at("title")) << ";\n"
        << "    w.width = " << w.at("width").get<double>() << ";\n"
        << "    w.height = " << w.at("height").get<double>() << ";\n"
        << "    w.min_width = " << w.at("minWidth").get<double>() << ";\n"
        << "    w.min_height = " << w.at("minHeight").get<double>() << ";\n"
        << "    w.create_at_startup = " << bool_text(w, "create", true) << ";\n"
        << "    w.centred = " << bool_text(w, "center", false) << ";\n"
        << "    w.resizable = " << bool_text(w, "resizable", true) << ";\n"
        << "    w.maximizable = " << bool_text(w, "maximizable", true) << ";\n"
        << "    w.minimizable = " << bool_text(w, "minimizable", true) << ";\n"
        << "    w.closable = " << bool_text(w, "closable", true) << ";\n"
        << "    w.decorations = " << bool_text(w, "decorations", true) << ";\n"
        << "    w.visible = " << bool_text(w, "visible", true) << ";\n"
        << "    w.focus = " << bool_text(w, "focus", true) << ";\n"
        << "    w.developer_tools = " << bool_text(w, "devtools", false) << ";\n"
        << "    w.zoom_shortcuts = " << bool_text(w, "zoomHotkeysEnabled", false) << ";\n"
        << "    w.private_browsing = " << bool_text(w, "incognito", false) << ";\n"
        << "    w.drag_drop = " << bool_text(w, "dragDropEnabled", true) << ";\n"
        << "    c.windows.push_back(std::move(w));\n  }\n";
  }
  out << "  c.policy = " << lit(policy.value()) << ";\n"
      << "  c.files = compiled_files();\n  c.hashes = script_hashes();\n"
      << "  c.icon = {" << icon->width << ", " << icon->height
      << ", std::string_view(kIcon, sizeof kIcon - 1)};\n";
  const json& package = identity.at("package");
  out << "  c.package = {" << lit(package.at("name")) << ", " << lit(package.at("version")) << ", "
      << lit(package.at("authors")) << ", " << lit(package.at("internalName")) << "};\n"
      << "  c.capability.identifier = " << lit(capability->identifier) << ";\n"
      << "  c.capability.windows = " << list_literal(capability->windows) << ";\n"
      << "  c.capability.commands = " << list_literal(capability->commands) << ";\n";
  for (const auto& [plugin, patterns] : capability->scopes) {
    out << "  c.capability.scopes[" << lit(plugin) << "] = " << list_literal(patterns) << ";\n";
  }
  for (const auto& [plugin, sets] : manifests.items()) {
    std::vector<std::string> defaults = sets.value("default", std::vector<std::string>{});
    out << "  c.manifests[" << lit(plugin) << "] = " << list_literal(defaults) << ";\n";
  }
  out << "  c.isolated_ipc = "
      << (identity.at("security").value("isolation", false) ? "true" : "false")
      << ";\n  return c;\n}\n\n}  // namespace terrix::generated\n";
  return out.str();
}

}  // namespace terrix::tools

/*
 * Answers window queries from the page by reading the platform's snapshot of the calling window
 * and turning the requested field into JSON. Sizes and positions are multiplied by a scale factor
 * into physical pixels, and monitors are fetched from the platform separately. A query for an
 * unknown window or command leaves the responder untouched and returns false.
 */
#include "host/core_commands.h"

namespace terrix::host {
namespace {

// With width 1200 and scale 1.5 this gives 1800, the physical width.
nlohmann::json size_json(const Size& s, double scale) {
  return {{"width", s.width * scale}, {"height", s.height * scale}};
}

nlohmann::json position_json(const Position& p, double scale) {
  return {{"x", p.x * scale}, {"y", p.y * scale}};
}

// Each monitor is scaled by its own factor, not the window's.
nlohmann::json monitor_json(const MonitorInfo& m) {
  return {{"name", m.name},
          {"position", position_json(m.position, m.scale_factor)},
          {"size", size_json(m.size, m.scale_factor)},
          {"scaleFactor", m.scale_factor}};
}

// Physical-pixel answers, as the host's window queries give them.
std::optional<nlohmann::json> query(const std::string& command, const WindowInfo& w,
                                    Platform& platform) {
  double scale = w.scale_factor;
  if (command == "title") return w.title;
  if (command == "inner_size") return size_json(w.inner_size, scale);
  if (command == "outer_size") return size_json(w.outer_size, scale);
  if (command == "inner_position") return position_json(w.inner_position, scale);
  if (command == "outer_position") return position_json(w.outer_position, scale);
  if (command == "scale_factor") return scale;
  if (command == "is_focused") return w.focused;
  if (command == "is_maximized") return w.maximized;
  if (command == "is_minimized") return w.minimized;
  if (command == "is_fullscreen") return w.fullscreen;
  if (command == "is_visible") return w.visible;
  if (command == "is_decorated") return w.decorated;
  if (command == "is_resizable") return w.resizable;
  if (command == "is_maximizable") return w.maximizable;
  if (command == "is_minimizable") return w.minimizable;
  if (command == "is_closable") return w.closable;
  if (command == "is_enabled") return w.enabled;
  if (command == "is_always_on_top") return w.always_on_top;
  if (command == "theme") return w.theme;
  if (command == "current_monitor") {
    return w.monitor ? monitor_json(*w.monitor) : nlohmann::json(nullptr);
  }
  // The platform's monitor list is read only for these two queries; its first entry is taken as
  // primary, and an empty list gives null.
  if (command == "primary_monitor" || command == "available_monitors") {
    auto monitors = platform.monitors();
    if (command == "primary_monitor") {
      return monitors.empty() ? nlohmann::json(nullptr) : monitor_json(monitors.front());
    }
    nlohmann::json list = nlohmann::json::array();
    for (const auto& m : monitors) list.push_back(monitor_json(m));
    return list;
  }
  return std::nullopt;
}

}  // namespace

bool WindowCommands::invoke(const std::string& command, const Invocation& call,
                            Responder& responder) {
  if (command == "get_all_windows") {
    // Answered without asking the platform: the list holds only the calling window's label.
    responder.resolve(nlohmann::json::array({call.window_label}));
    return true;
  }
  auto info = platform_.window_info(call.window_label);
  // No info for this label: the command is not handled and nothing is answered.
  if (!info) return false;
  auto answer = query(command, *info, platform_);
  if (!answer) return false;
  responder.resolve(std::move(*answer));
  return true;
}

}  // namespace terrix::host

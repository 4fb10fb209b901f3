// The narrow seam a desktop backend implements (WebKitGTK here, Cocoa planned).
// Everything above it is portable; every call below runs on the main thread unless
// it says otherwise.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "host/context.h"
#include "host/served_response.h"

namespace terrix::host {

struct Size {
  double width = 0, height = 0;
};
struct Position {
  double x = 0, y = 0;
};

struct MonitorInfo {
  std::string name;
  Position position;
  Size size;
  double scale_factor = 1;
};

// What the read-only window queries answer.
struct WindowInfo {
  std::string title;
  Size inner_size, outer_size;
  Position inner_position, outer_position;
  double scale_factor = 1;
  bool focused = false, maximized = false, minimized = false, fullscreen = false;
  bool visible = false, decorated = true, resizable = true, maximizable = true;
  bool minimizable = true, closable = true, enabled = true, always_on_top = false;
  std::string theme;  // "light" or "dark"
  std::optional<MonitorInfo> monitor;
};

// A navigation the web view is about to make.
struct NavigationRequest {
  std::string uri;
  bool new_window = false;  // target=_blank or window.open
};

// Calls from the backend into the host core, for one window.
class WindowDelegate {
 public:
  virtual ~WindowDelegate() = default;
  // A request to the application's own origin; uri is the full request address.
  virtual ServedResponse serve(const std::string& uri) = 0;
  // A main-frame load starts: the previous page has gone. Returns the document-start
  // script for the new page (it carries a fresh token).
  virtual std::string begin_page() = 0;
  // A message posted to the bridge. view_uri is the view's current address; reply is
  // called once, on the main thread, with the envelope text.
  virtual void message(const std::string& view_uri, std::string text,
                       std::function<void(std::string)> reply) = 0;
  // True to let the web view navigate; false refuses (external links are handed on).
  virtual bool decide_navigation(const NavigationRequest& request) = 0;
  // The window was closed by the user.
  virtual void closed() = 0;
};

struct WindowSetup {
  WindowConfig config;
  std::string url;  // "terrix://localhost/index.html"
  Icon icon;
  std::string data_directory;  // website data ("<data dir>/webview")
  std::string cache_directory;
  std::string bridge_name;  // the script message handler
};

class Platform {
 public:
  virtual ~Platform() = default;
  // Callable from any thread.
  virtual void post_to_main(std::function<void()> task) = 0;
  // Runs the event loop; on_ready runs once it is running. Returns the exit status
  // when the loop ends.
  virtual int run(std::function<void()> on_ready) = 0;
  virtual Result<void> create_window(const WindowSetup& window_setup, WindowDelegate& delegate) = 0;
  // Calls window.<function>(listener, payload_json) in the window's top document.
  virtual void deliver_event(const std::string& label, const std::string& function,
                             std::uint64_t listener, const std::string& payload_json) = 0;
  virtual std::optional<WindowInfo> window_info(const std::string& label) = 0;
  virtual std::vector<MonitorInfo> monitors() = 0;
  // Hands a link to the system (browser, mail client, dialler).
  virtual void open_external(const std::string& uri) = 0;
  virtual void quit(int status) = 0;
  virtual std::string version() const = 0;
};

}  // namespace terrix::host

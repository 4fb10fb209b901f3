/*
 * Implements the Platform interface on GTK 3 and a GLib main loop, keeping one WebWindow per label
 * in a map. run initialises GTK, queues on_ready and blocks in the loop until quit stops it, then
 * returns the status that quit stored. post_to_main wraps each task as a default-priority idle
 * source, so tasks run on the loop's thread. create_window fails when GTK could not open a
 * display; the other window calls look windows up by label and do nothing or return empty when
 * none matches.
 */
#include "host/gtk/gtk_platform.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <map>

#include "host/gtk/web_window.h"

namespace terrix::host::gtk {
namespace {

// Runs the heap-held task once; returning G_SOURCE_REMOVE drops the source, and GLib then calls
// delete_task to free the std::function.
gboolean run_task(gpointer data) {
  (*static_cast<std::function<void()>*>(data))();
  return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { delete static_cast<std::function<void()>*>(data); }

class GtkPlatform : public Platform {
 public:
  explicit GtkPlatform(Options options) : options_(options) {}

  void post_to_main(std::function<void()> task) override {
    g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new std::function<void()>(std::move(task)),
                    delete_task);
  }

  int run(std::function<void()> on_ready) override {
    // gtk_init_check returns false instead of aborting when no display opens; create_window
    // reports this later, naming $DISPLAY when it is set.
    display_ = gtk_init_check(nullptr, nullptr);
    loop_ = g_main_loop_new(nullptr, FALSE);
    // on_ready is posted before the loop starts, so it runs only once the loop is running.
    post_to_main(std::move(on_ready));
    g_main_loop_run(loop_);
    g_main_loop_unref(loop_);
    loop_ = nullptr;
    return status_;
  }

  Result<void> create_window(const WindowSetup& window_setup, WindowDelegate& delegate) override {
    if (!display_) {
      const char* name = g_getenv("DISPLAY");
      return make_error(std::string("cannot open the display") +
                        (name ? std::string(" ") + name : ""));
    }
    windows_.emplace(window_setup.config.label,
                     std::make_unique<WebWindow>(window_setup, delegate, options_.automation));
    return {};
  }

  void deliver_event(const std::string& label, const std::string& function, std::uint64_t listener,
                     const std::string& payload) override {
    if (auto it = windows_.find(label); it != windows_.end())
      it->second->deliver_event(function, listener, payload);
  }

  std::optional<WindowInfo> window_info(const std::string& label) override {
    auto it = windows_.find(label);
    if (it == windows_.end() || !it->second->window()) return std::nullopt;
    return it->second->info();
  }

  std::vector<MonitorInfo> monitors() override {
    std::vector<MonitorInfo> out;
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return out;
    int count = gdk_display_get_n_monitors(display);
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    for (int i = 0; i < count; ++i) {
      GdkMonitor* m = gdk_display_get_monitor(display, i);
      GdkRectangle area;
      gdk_monitor_get_geometry(m, &area);
      const char* model = gdk_monitor_get_model(m);
      MonitorInfo info{model ? model : "",
                       {double(area.x), double(area.y)},
                       {double(area.width), double(area.height)},
                       double(gdk_monitor_get_scale_factor(m))};
      // The primary monitor is inserted at the front, so out[0] is the primary whenever GDK
      // reports one.
      if (m == primary) {
        out.insert(out.begin(), info);
      } else {
        out.push_back(info);
      }
    }
    return out;
  }

  void open_external(const std::string& uri) override {
    // The dialog parent is the first window in label order, or none when no window exists.
    GtkWindow* parent = windows_.empty() ? nullptr : windows_.begin()->second->window();
    GError* error = nullptr;
    // A failure to open the URI is not reported; the error is only freed.
    if (!gtk_show_uri_on_window(parent, uri.c_str(), GDK_CURRENT_TIME, &error)) {
      if (error) g_error_free(error);
    }
  }

  void quit(int status) override {
    status_ = status;
    // When called before run starts the loop, only the status is stored.
    if (loop_) g_main_loop_quit(loop_);
  }

  std::string version() const override {
    return "WebKitGTK " + std::to_string(webkit_get_major_version()) + "." +
           std::to_string(webkit_get_minor_version()) + "." +
           std::to_string(webkit_get_micro_version());
  }

 private:
  Options options_;
  bool display_ = false;
  GMainLoop* loop_ = nullptr;
  int status_ = 0;
  std::map<std::string, std::unique_ptr<WebWindow>> windows_;
};

}  // namespace

std::unique_ptr<Platform> make_platform(Options options) {
  return std::make_unique<GtkPlatform>(options);
}

}  // namespace terrix::host::gtk

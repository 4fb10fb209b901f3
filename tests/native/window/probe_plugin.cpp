/*
 * Test-only plug-in that logs each top-level window as it maps and drives the visible window on
 * request. init installs a process-wide emission hook on the widget "map" signal, so the log line
 * appears for any toplevel window with no per-window wiring. Each command acts on the last visible
 * toplevel window GTK lists. resize answers asynchronously from a main-loop timeout, click feeds a
 * synthetic press and release straight into GTK, and close answers first and then asks the window
 * to close.
 */
#include "probe_plugin.h"

#include <gtk/gtk.h>

#include <string>

#include "host/log.h"

namespace terrix::window_test {
namespace {

// Runs for every widget that emits "map". values[0] is the emitting instance. Returning TRUE keeps
// the hook installed for later emissions.
gboolean on_map(GSignalInvocationHint*, guint, const GValue* values, gpointer) {
  GObject* object = G_OBJECT(g_value_get_object(&values[0]));
  if (GTK_IS_WINDOW(object) && gtk_widget_is_toplevel(GTK_WIDGET(object))) {
    const char* title = gtk_window_get_title(GTK_WINDOW(object));
    host::log(host::Level::Info, "window_test",
              std::string("INSPECT mapped ") + (title ? title : ""));
  }
  return TRUE;
}

// Keeps the last visible window in the list, or null when none is visible. Only the list is freed;
// the windows are not owned here.
GtkWindow* main_window() {
  GList* all = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* l = all; l; l = l->next) {
    if (gtk_widget_get_visible(GTK_WIDGET(l->data))) found = GTK_WINDOW(l->data);
  }
  g_list_free(all);
  return found;
}

struct PendingSize {
  host::Responder responder;
};

// Runs once on the main loop. It reports 0x0 when no window is visible, frees the heap-held
// responder, and returns G_SOURCE_REMOVE so the timeout does not repeat.
gboolean answer_size(gpointer data) {
  auto* pending = static_cast<PendingSize*>(data);
  int w = 0, h = 0;
  if (GtkWindow* window = main_window()) gtk_window_get_size(window, &w, &h);
  pending->responder.resolve({{"width", w}, {"height", h}});
  delete pending;
  return G_SOURCE_REMOVE;
}

// A real pointer click on the web view at page coordinates: a user gesture to the engine.
void click(GtkWindow* window, double x, double y) {
  GtkWidget* view = gtk_bin_get_child(GTK_BIN(window));
  GdkWindow* target = gtk_widget_get_window(view);
  GdkDevice* pointer =
      gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_window_get_display(target)));
  for (GdkEventType type : {GDK_BUTTON_PRESS, GDK_BUTTON_RELEASE}) {
    GdkEvent* event = gdk_event_new(type);
    // The event holds its own reference to the target window, which gdk_event_free releases.
    event->button.window = GDK_WINDOW(g_object_ref(target));
    event->button.send_event = TRUE;
    event->button.time = GDK_CURRENT_TIME;
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
    gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    gdk_event_free(event);
  }
}

}  // namespace

Result<void> InspectPlugin::init(host::PluginContext&) {
  // The class must exist before its signals can be looked up (gtk_init has not run yet).
  g_type_class_unref(g_type_class_ref(GTK_TYPE_WINDOW));
  g_signal_add_emission_hook(g_signal_lookup("map", GTK_TYPE_WIDGET), 0, on_map, nullptr, nullptr);
  return {};
}

bool InspectPlugin::invoke(const std::string& command, const host::Invocation& call,
                           host::Responder& responder) {
  GtkWindow* window = main_window();
  // Without a visible window, every command is reported as unhandled.
  if (!window) return false;
  if (command == "resize") {
    gtk_window_resize(window, call.args.value("width", 0), call.args.value("height", 0));
    // The responder moves into heap state so the answer waits 400 ms for GTK to settle the size,
    // rather than echoing the requested one.
    g_timeout_add(400, answer_size, new PendingSize{std::move(responder)});
    return true;
  }
  if (command == "click") {
    click(window, call.args.value("x", 0.0), call.args.value("y", 0.0));
    responder.resolve(nullptr);
    return true;
  }
  if (command == "close") {
    responder.resolve(nullptr);
    gtk_window_close(window);
    return true;
  }
  return false;
}

}  // namespace terrix::window_test

#include "host/gtk/web_window.h"

#include <cstring>
#include <memory>

#include "host/gtk/automation.h"

namespace terrix::host::gtk {
namespace {

// A script message reply kept alive until the core answers (or drops) it.
struct PendingReply {
  // Holds its own references to the reply and to the JavaScript context, so the answer may come
  // after on_message has returned and from a later main-loop task.
  WebKitScriptMessageReply* reply;
  JSCContext* context;
  PendingReply(WebKitScriptMessageReply* r, JSCContext* c)
      : reply(webkit_script_message_reply_ref(r)), context(JSC_CONTEXT(g_object_ref(c))) {}
  ~PendingReply() {
    webkit_script_message_reply_unref(reply);
    g_object_unref(context);
  }
  // Builds a JS string from the raw bytes of text and returns it as the result of the page's
  // message call.
  void answer(const std::string& text) {
    GBytes* bytes = g_bytes_new(text.data(), text.size());
    JSCValue* value = jsc_value_new_string_from_bytes(context, bytes);
    g_bytes_unref(bytes);
    webkit_script_message_reply_return_value(reply, value);
    g_object_unref(value);
  }
};

// Returns null unless rgba holds exactly width × height × 4 bytes and width is non-zero; for
// example, a 16×16 icon needs 1024 bytes. The caller owns the returned pixbuf.
GdkPixbuf* icon_pixbuf(const Icon& icon) {
  if (icon.rgba.size() != std::size_t{icon.width} * icon.height * 4 || icon.width == 0)
    return nullptr;
  GBytes* bytes = g_bytes_new(icon.rgba.data(), icon.rgba.size());
  GdkPixbuf* pixbuf =
      gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, static_cast<int>(icon.width),
                                static_cast<int>(icon.height), static_cast<int>(icon.width * 4));
  // The pixbuf keeps its own reference to the bytes, so this one is released.
  g_bytes_unref(bytes);
  return pixbuf;
}

}  // namespace

WebWindow::WebWindow(const WindowSetup& window_setup, WindowDelegate& delegate, bool automation)
    : label_(window_setup.config.label), delegate_(delegate) {
  const WindowConfig& config = window_setup.config;
  resizable_ = config.resizable;
  maximizable_ = config.maximizable;
  minimizable_ = config.minimizable;
  closable_ = config.closable;

  // Private browsing gets an in-memory data manager; otherwise storage and cache live under the
  // setup's data and cache directories.
  WebKitWebsiteDataManager* data =
      config.private_browsing
          ? webkit_website_data_manager_new_ephemeral()
          : webkit_website_data_manager_new(
                "base-data-directory", window_setup.data_directory.c_str(), "base-cache-directory",
                window_setup.cache_directory.c_str(), nullptr);
  context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);
  webkit_web_context_register_uri_scheme(context_, "terrix", &WebWindow::on_scheme, this, nullptr);

  content_ = webkit_user_content_manager_new();
  // The signal name is detailed with the bridge name, so only messages posted to that handler
  // reach on_message.
  webkit_user_content_manager_register_script_message_handler_with_reply(
      content_, window_setup.bridge_name.c_str(), nullptr);
  std::string signal = "script-message-with-reply-received::" + window_setup.bridge_name;
  g_signal_connect(content_, signal.c_str(), G_CALLBACK(&WebWindow::on_message), this);

  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, config.developer_tools);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);

  // Automation has to be allowed on the context before the view exists; the view is attached right
  // after it is created.
  if (automation) allow_automation(context_, config.title);
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_,
                                       "user-content-manager", content_, "settings", settings,
                                       "is-controlled-by-automation", automation, nullptr));
  g_object_unref(settings);
  if (automation) attach_automation(context_, view_);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(&WebWindow::on_decide_policy), this);
  g_signal_connect(view_, "load-changed", G_CALLBACK(&WebWindow::on_load_changed), this);

  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_default_size(window_, static_cast<int>(config.width),
                              static_cast<int>(config.height));
  GdkGeometry geometry{};
  geometry.min_width = static_cast<int>(config.min_width);
  geometry.min_height = static_cast<int>(config.min_height);
  // Only a minimum size is hinted; no maximum is set.
  gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  if (config.centred) gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(window_, config.resizable);
  gtk_window_set_decorated(window_, config.decorations);
  gtk_window_set_deletable(window_, config.closable);
  gtk_window_set_accept_focus(window_, config.focus);
  if (GdkPixbuf* icon = icon_pixbuf(window_setup.icon)) {
    gtk_window_set_icon(window_, icon);
    g_object_unref(icon);
  }
  // WebKitGTK has no zoom shortcuts of its own, so config.zoom_shortcuts needs nothing here.
  if (!config.drag_drop) gtk_drag_dest_unset(GTK_WIDGET(view_));
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
  g_signal_connect(window_, "destroy", G_CALLBACK(&WebWindow::on_destroy), this);
  if (config.visible) gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_widget_grab_focus(GTK_WIDGET(view_));
  // Loading is the last step, after every signal is connected, so the first decide-policy and
  // load-changed already reach this object.
  webkit_web_view_load_uri(view_, window_setup.url.c_str());
}

// Drops only the context and content-manager references taken in the constructor.
WebWindow::~WebWindow() {
  if (content_) g_object_unref(content_);
  if (context_) g_object_unref(context_);
}

void WebWindow::on_scheme(WebKitURISchemeRequest* request, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  ServedResponse served = w->delegate_.serve(webkit_uri_scheme_request_get_uri(request));
  std::size_t size = served.body.size();
  // Copied because served is gone when this returns, while WebKit reads the stream afterwards; the
  // stream frees the copy with g_free.
  gpointer data = g_memdup2(served.body.data(), size);
  GInputStream* stream =
      g_memory_input_stream_new_from_data(data, static_cast<gssize>(size), g_free);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(served.status), nullptr);
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [name, value] : served.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
    // Matched case-sensitively, so a header spelt "content-type" is still sent but does not set
    // the content type.
    if (name == "Content-Type")
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
  g_object_unref(stream);
}

// A message that is not a string reaches the delegate as empty text. The reply is wrapped in a
// shared PendingReply captured by the callback, so its references last until every copy of the
// callback is destroyed. Returning TRUE tells WebKit the reply is handled here.
gboolean WebWindow::on_message(WebKitUserContentManager*, JSCValue* value,
                               WebKitScriptMessageReply* reply, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  std::string text;
  if (jsc_value_is_string(value)) {
    gchar* raw = jsc_value_to_string(value);
    text = raw;
    g_free(raw);
  }
  // The view's URI at the moment the message arrives is passed on as the sender's address, or an
  // empty string when the view has none.
  const gchar* uri = webkit_web_view_get_uri(w->view_);
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value));
  w->delegate_.message(uri ? uri : "", std::move(text),
                       [pending](std::string envelope) { pending->answer(envelope); });
  return TRUE;
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self) {
  // Response decisions return FALSE so WebKit applies its default handling to them.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;
  }
  auto* w = static_cast<WebWindow*>(self);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  NavigationRequest request;
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  request.uri = uri ? uri : "";
  request.new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
  // Both use and ignore settle the decision here, which is why TRUE is returned either way.
  if (w->delegate_.decide_navigation(request)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

// Acts only on WEBKIT_LOAD_STARTED. The script from begin_page replaces every earlier user script,
// so each load carries only the latest one, injected into the top frame at document start.
void WebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  if (event != WEBKIT_LOAD_STARTED) return;
  auto* w = static_cast<WebWindow*>(self);
  std::string source = w->delegate_.begin_page();
  webkit_user_content_manager_remove_all_scripts(w->content_);
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(w->content_, script);
  webkit_user_script_unref(script);
}

void WebWindow::on_destroy(GtkWidget*, gpointer self) {
  auto* w = static_cast<WebWindow*>(self);
  // Cleared before closed() runs, so deliver_event and info already treat the window as gone
  // during that call.
  w->window_ = nullptr;
  w->delegate_.closed();
}

// Calls window.<function>(listener, payload) in the page, with listener as a 64-bit unsigned
// argument and payload as a string. The call is asynchronous and its result is ignored. It does
// nothing once the window is destroyed.
void WebWindow::deliver_event(const std::string& function, std::uint64_t listener,
                              const std::string& payload) {
  if (!window_) return;
  GVariantDict args;
  g_variant_dict_init(&args, nullptr);
  g_variant_dict_insert(&args, "listener", "t", static_cast<guint64>(listener));
  g_variant_dict_insert(&args, "payload", "s", payload.c_str());
  std::string body = "window." + function + "(listener, payload);";
  webkit_web_view_call_async_javascript_function(
      view_, body.c_str(), static_cast<gssize>(body.size()), g_variant_dict_end(&args), nullptr,
      nullptr, nullptr, nullptr, nullptr);
}

// Returns a default WindowInfo after destroy. Inner size and position come from GTK. The outer
// figures start as copies of the inner ones and are replaced by the frame extents only when the
// widget has a GdkWindow.
WindowInfo WebWindow::info() const {
  WindowInfo info;
  if (!window_) return info;
  info.title = gtk_window_get_title(window_) ? gtk_window_get_title(window_) : "";
  int w = 0, h = 0, x = 0, y = 0;
  gtk_window_get_size(window_, &w, &h);
  gtk_window_get_position(window_, &x, &y);
  info.inner_size = {static_cast<double>(w), static_cast<double>(h)};
  info.inner_position = {static_cast<double>(x), static_cast<double>(y)};
  info.outer_size = info.inner_size;
  info.outer_position = info.inner_position;
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window_));
  if (gdk) {
    GdkRectangle frame;
    gdk_window_get_frame_extents(gdk, &frame);
    info.outer_size = {static_cast<double>(frame.width), static_cast<double>(frame.height)};
    info.outer_position = {static_cast<double>(frame.x), static_cast<double>(frame.y)};
    GdkWindowState state = gdk_window_get_state(gdk);
    // Each state flag is a bit test on the GDK window state mask.
    info.maximized = state & GDK_WINDOW_STATE_MAXIMIZED;
    info.minimized = state & GDK_WINDOW_STATE_ICONIFIED;
    info.fullscreen = state & GDK_WINDOW_STATE_FULLSCREEN;
    info.always_on_top = state & GDK_WINDOW_STATE_ABOVE;
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk);
    if (monitor) {
      GdkRectangle area;
      gdk_monitor_get_geometry(monitor, &area);
      const char* model = gdk_monitor_get_model(monitor);
      info.monitor = MonitorInfo{model ? model : "",
                                 {double(area.x), double(area.y)},
                                 {double(area.width), double(area.height)},
                                 double(gdk_monitor_get_scale_factor(monitor))};
    }
  }
  info.scale_factor = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  info.focused = gtk_window_is_active(window_);
  info.visible = gtk_widget_get_visible(GTK_WIDGET(window_));
  info.decorated = gtk_window_get_decorated(window_);
  // These four come from the values copied out of the config at construction, not from GTK.
  info.resizable = resizable_;
  info.maximizable = maximizable_;
  info.minimizable = minimizable_;
  info.closable = closable_;
  info.enabled = gtk_widget_get_sensitive(GTK_WIDGET(window_));
  gboolean dark = FALSE;
  // theme follows GTK's prefer-dark setting, not anything the page chose.
  g_object_get(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", &dark, nullptr);
  info.theme = dark ? "dark" : "light";
  return info;
}

}  // namespace terrix::host::gtk

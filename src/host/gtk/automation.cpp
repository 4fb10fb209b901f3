/*
 * Lets a WebKit context accept WebDriver sessions and points each session at one view. The
 * application name and the view are kept as object data on the context. allow_automation must run
 * before sessions start. attach_automation stores the view that on_automation_started reads when a
 * session begins.
 */
#include "host/gtk/automation.h"

namespace terrix::host::gtk {
namespace {

// Ignores the session and returns whatever view was bound as user data when the handler was
// connected.
WebKitWebView* answer_main_view(WebKitAutomationSession*, gpointer view) {
  return WEBKIT_WEB_VIEW(view);
}

void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session, gpointer) {
  const char* name =
      static_cast<const char*>(g_object_get_data(G_OBJECT(context), "terrix-app-name"));
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, name ? name : "");
  webkit_application_info_set_version(info, 0, 1, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  // The view pointer is read when the session starts, not when the session later asks for a view.
  gpointer view = g_object_get_data(G_OBJECT(context), "terrix-main-view");
  g_signal_connect(session, "create-web-view", G_CALLBACK(answer_main_view), view);
}

}  // namespace

void allow_automation(WebKitWebContext* context, const std::string& application_name) {
  webkit_web_context_set_automation_allowed(context, TRUE);
  // The context owns this copy of the name and frees it with g_free.
  g_object_set_data_full(G_OBJECT(context), "terrix-app-name", g_strdup(application_name.c_str()),
                         g_free);
  g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), nullptr);
}

void attach_automation(WebKitWebContext* context, WebKitWebView* view) {
  // Plain set_data: the context takes no reference to the view.
  g_object_set_data(G_OBJECT(context), "terrix-main-view", view);
}

}  // namespace terrix::host::gtk

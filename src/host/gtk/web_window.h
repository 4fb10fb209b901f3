// One top-level GTK window with its web view, wired to a WindowDelegate: serves the
// application's scheme, receives bridge messages, decides navigations and swaps the
// transport script with its fresh token when a main-frame load starts.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "host/platform.h"

namespace terrix::host::gtk {

class WebWindow {
 public:
  WebWindow(const WindowSetup& window_setup, WindowDelegate& delegate, bool automation);
  ~WebWindow();
  WebWindow(const WebWindow&) = delete;
  WebWindow& operator=(const WebWindow&) = delete;

  const std::string& label() const { return label_; }
  GtkWindow* window() const { return window_; }
  WebKitWebView* view() const { return view_; }
  void deliver_event(const std::string& function, std::uint64_t listener,
                     const std::string& payload);
  WindowInfo info() const;

 private:
  static void on_scheme(WebKitURISchemeRequest* request, gpointer self);
  static gboolean on_message(WebKitUserContentManager*, JSCValue* value,
                             WebKitScriptMessageReply* reply, gpointer self);
  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static void on_destroy(GtkWidget*, gpointer self);

  std::string label_;
  WindowDelegate& delegate_;
  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWindow* window_ = nullptr;
  bool resizable_ = true, maximizable_ = true, minimizable_ = true, closable_ = true;
};

}  // namespace terrix::host::gtk

// WebDriver automation of the main view (test builds only; a deployment build
// links the empty variant and holds none of this).
#pragma once

#include <webkit2/webkit2.h>

#include <string>

namespace terrix::host::gtk {

// Before the view exists: let the context accept automation sessions.
void allow_automation(WebKitWebContext* context, const std::string& application_name);
// After: every session's "create-web-view" answers this view.
void attach_automation(WebKitWebContext* context, WebKitWebView* view);

}  // namespace terrix::host::gtk

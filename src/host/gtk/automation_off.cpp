// Deployment builds: no automation session is ever accepted.
#include "host/gtk/automation.h"

namespace terrix::host::gtk {

void allow_automation(WebKitWebContext*, const std::string&) {}
void attach_automation(WebKitWebContext*, WebKitWebView*) {}

}  // namespace terrix::host::gtk

// The WebKitGTK 4.1 (GTK 3) backend of the host's platform seam: the GLib main
// loop, the one window with its web view, the terrix:// scheme, the reply-capable
// message handler, the document-start transport, the navigation lock, event
// delivery and window queries. The only file set that includes GTK or WebKit.
#pragma once

#include <memory>

#include "host/platform.h"

namespace terrix::host::gtk {

struct Options {
  // Test builds only: accept a WebDriver automation session on the main view.
  bool automation = false;
};

std::unique_ptr<Platform> make_platform(Options options);

}  // namespace terrix::host::gtk

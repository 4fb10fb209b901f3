// The window tests' inspection plug-in (never shipped): logs "INSPECT mapped ..."
// when a top-level window maps, and serves the page commands resize {width, height}
// (answers the size GTK settles on), click {x, y} (a real pointer click on the page)
// and close (closes the window like the user).
#pragma once

#include "host/plugin.h"

namespace terrix::window_test {

class InspectPlugin : public host::Plugin {
 public:
  std::string name() const override { return "inspect"; }
  Result<void> init(host::PluginContext& context) override;
  bool invoke(const std::string& command, const host::Invocation& call,
              host::Responder& responder) override;
};

}  // namespace terrix::window_test

// The plug-in interface of the host. Plug-ins are registered in order, initialised
// in that order at build time, and receive the page calls "plugin:<name>|<command>"
// that passed the capability check. init and page_gone run on the main thread;
// invoke runs there too and hands long work to the runtime.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "host/dirs.h"
#include "host/events.h"
#include "host/ipc.h"
#include "host/runtime.h"

namespace terrix::host {

class Plugin;

// What a plug-in's init can reach: the directories, the runtime, the events and the
// plug-ins initialised before it.
class PluginContext {
 public:
  virtual ~PluginContext() = default;
  virtual const Dirs& dirs() const = 0;
  virtual Runtime& runtime() = 0;
  virtual Events& events() = 0;
  // A plug-in registered and initialised earlier, or nullptr.
  virtual Plugin* find(std::string_view name) const = 0;

  // The allow scope the capability gives this plug-in's commands (URL patterns such
  // as "https://host/**"); empty when it gives none.
  virtual std::vector<std::string> allow_scope(std::string_view plugin) const {
    (void)plugin;
    return {};
  }

  template <typename T>
  T* find_as(std::string_view name) const {
    return dynamic_cast<T*>(find(name));
  }
};

class Plugin {
 public:
  virtual ~Plugin() = default;
  virtual std::string name() const = 0;
  virtual Result<void> init(PluginContext& context) = 0;
  // command is the part after "|". Returns false when this host does not implement it;
  // the host then answers "not supported by this host".
  virtual bool invoke(const std::string& command, const Invocation& call, Responder& responder) {
    (void)command, (void)call, (void)responder;
    return false;
  }
  // The page with this id has gone (main-frame navigation, reload or window closed).
  virtual void page_gone(PageId page) { (void)page; }
};

}  // namespace terrix::host

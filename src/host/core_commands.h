// The host core's own modules as plug-ins: event (listen, unlisten, emit, emit_to),
// app (read-only identity queries), path (pure path operations and the
// application's directories) and window (read-only queries through the backend).
// Granted commands not listed in their invoke answer "not supported by this host".
#pragma once

#include "host/context.h"
#include "host/dirs.h"
#include "host/event_hub.h"
#include "host/platform.h"
#include "host/plugin.h"

namespace terrix::host {

class EventCommands : public Plugin {
 public:
  explicit EventCommands(EventHub& hub) : hub_(hub) {}
  std::string name() const override { return "event"; }
  Result<void> init(PluginContext&) override { return {}; }
  bool invoke(const std::string& command, const Invocation& call, Responder& responder) override;
  void page_gone(PageId page) override { hub_.page_gone(page); }

 private:
  EventHub& hub_;
};

class AppCommands : public Plugin {
 public:
  AppCommands(const Identity& identity, std::string host_version)
      : identity_(identity), host_version_(std::move(host_version)) {}
  std::string name() const override { return "app"; }
  Result<void> init(PluginContext&) override { return {}; }
  bool invoke(const std::string& command, const Invocation& call, Responder& responder) override;

 private:
  const Identity& identity_;
  std::string host_version_;
};

class PathCommands : public Plugin {
 public:
  explicit PathCommands(const Dirs& dirs) : dirs_(dirs) {}
  std::string name() const override { return "path"; }
  Result<void> init(PluginContext&) override { return {}; }
  bool invoke(const std::string& command, const Invocation& call, Responder& responder) override;

 private:
  const Dirs& dirs_;
};

class WindowCommands : public Plugin {
 public:
  explicit WindowCommands(Platform& platform) : platform_(platform) {}
  std::string name() const override { return "window"; }
  Result<void> init(PluginContext&) override { return {}; }
  bool invoke(const std::string& command, const Invocation& call, Responder& responder) override;

 private:
  Platform& platform_;
};

}  // namespace terrix::host

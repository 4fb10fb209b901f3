// Test doubles for plug-in unit tests: a synchronous runtime (spawned tasks and
// main-thread posts run at once, on the calling thread), an event recorder, and a
// PluginContext over a temporary data directory holding plug-ins added earlier.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/plugin.h"

namespace terrix::host::testing {

class SynchronousRuntime : public Runtime {
 public:
  void spawn(std::function<void()> task) override { task(); }
  void post_to_main(std::function<void()> task) override { task(); }
  bool quitting() const override { return quitting_; }
  void set_quitting(bool quitting) { quitting_ = quitting; }

 private:
  bool quitting_ = false;
};

struct EmittedEvent {
  std::string event;
  nlohmann::json payload;
  std::optional<std::string> target;
};

class RecordingEvents : public Events {
 public:
  void emit(const std::string& event, const nlohmann::json& payload,
            const std::optional<std::string>& target_label) override {
    emitted.push_back({event, payload, target_label});
  }
  std::vector<EmittedEvent> emitted;
};

// A Responder whose reply lands in `reply` (synchronously, through the runtime).
struct CapturedReply {
  std::shared_ptr<std::optional<Reply>> reply = std::make_shared<std::optional<Reply>>();
  Responder responder;

  explicit CapturedReply(Runtime& runtime)
      : responder([&runtime](std::function<void()> task) { runtime.post_to_main(std::move(task)); },
                  [r = reply](Reply answer) { *r = std::move(answer); }) {}
};

class FakePluginContext : public PluginContext {
 public:
  // data_dir: usually a fresh temporary directory; logs go to <data_dir>/logs.
  explicit FakePluginContext(std::filesystem::path data_dir) {
    dirs_.data = data_dir;
    dirs_.logs = data_dir / "logs";
  }

  const Dirs& dirs() const override { return dirs_; }
  Runtime& runtime() override { return runtime_; }
  Events& events() override { return events_; }
  Plugin* find(std::string_view name) const override {
    for (const auto& p : plugins_) {
      if (p->name() == name) return p.get();
    }
    return nullptr;
  }
  std::vector<std::string> allow_scope(std::string_view plugin) const override {
    auto it = scopes_.find(std::string(plugin));
    return it == scopes_.end() ? std::vector<std::string>{} : it->second;
  }

  // Adds an earlier plug-in (already initialised by the test, or not: the test decides).
  Plugin& add(std::unique_ptr<Plugin> plugin) {
    plugins_.push_back(std::move(plugin));
    return *plugins_.back();
  }
  void set_scope(const std::string& plugin, std::vector<std::string> patterns) {
    scopes_[plugin] = std::move(patterns);
  }

  // A call as the bridge would hand it to the plug-in.
  static Invocation call(std::string command, nlohmann::json args = nlohmann::json::object(),
                         PageId page = 1, std::string label = "main") {
    Invocation c;
    c.command = std::move(command);
    c.args = std::move(args);
    c.page = page;
    c.window_label = std::move(label);
    return c;
  }

  SynchronousRuntime& sync_runtime() { return runtime_; }
  RecordingEvents& recorded_events() { return events_; }

 private:
  Dirs dirs_;
  SynchronousRuntime runtime_;
  RecordingEvents events_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  std::map<std::string, std::vector<std::string>> scopes_;
};

}  // namespace terrix::host::testing

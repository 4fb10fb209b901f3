// Building and running the application. The Builder takes plug-ins in order (one
// of the same name replaces the earlier in its place), one command handler and one
// setup hook; build() initialises the plug-ins in order (each can find those before
// it) and creates no window; App::run() hands the main thread to the event loop,
// creates the start-up windows when it is ready, runs the setup hook once, and
// returns the exit status after the last window closed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/result.h"
#include "host/bridge.h"
#include "host/command_router.h"
#include "host/context.h"
#include "host/dirs.h"
#include "host/platform.h"
#include "host/plugin.h"

namespace terrix::host {

class App;

// Runs once, after the start-up windows exist. An error stops the process (101).
using SetupHook = std::function<Result<void>(App&)>;

// The text a failure in the ready step (window creation, setup hook) is reported with.
inline constexpr const char* kSetupFailurePrefix = "error while setting up the application: ";

class App {
 public:
  App(App&&) noexcept;
  App& operator=(App&&) noexcept;
  ~App();

  int run();

  const AppContext& context() const;
  const Dirs& dirs() const;
  Runtime& runtime();
  Events& events();
  Plugin* plugin(std::string_view name) const;

 private:
  friend class Builder;
  struct State;
  explicit App(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

class Builder {
 public:
  explicit Builder(std::unique_ptr<Platform> platform);
  Builder(Builder&&) noexcept;
  ~Builder();

  Builder& plugin(std::unique_ptr<Plugin> plugin);
  Builder& invoke_handler(CommandHandler handler);
  Builder& setup(SetupHook hook);
  // Where links for the system go; the backend's opener when not set.
  Builder& external_opener(ExternalOpener opener);
  // Where the data directory is looked up; the process environment when not set.
  Builder& environment(EnvironmentReader getenv);

  std::vector<std::string> plugin_names() const;

  Result<App> build(AppContext context);

 private:
  std::unique_ptr<Platform> platform_;
  std::vector<std::unique_ptr<Plugin>> plugins_;
  CommandHandler handler_;
  SetupHook setup_;
  ExternalOpener opener_;
  EnvironmentReader getenv_;
};

}  // namespace terrix::host

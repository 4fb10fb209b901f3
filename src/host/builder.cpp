/*
 * Assembles and runs the application. Builder collects plug-ins, a command handler, a setup hook,
 * an external opener and an environment reader; build resolves and creates the data directories,
 * moves everything into an App::State, initialises each plug-in in order and registers it and the
 * core command sets with the router. App::run hands control to the platform loop, which creates
 * the startup windows, each with its own Bridge, and then runs the setup hook; when the loop
 * returns it starts quitting and waits for background tasks.
 */
#include "host/builder.h"

#include <cstdlib>
#include <map>

#include "host/core_commands.h"
#include "host/event_hub.h"
#include "host/fatal.h"
#include "host/origin.h"
#include "host/task_runtime.h"

namespace terrix::host {
namespace {

// The page-side entry point every EventHub delivery is handed to.
constexpr const char* kEventEntry = "__TERRIX_EVENTS__.deliver";

}  // namespace

// Owns everything the running app needs and is itself the PluginContext passed to each plug-in's
// init.
struct App::State : PluginContext {
  std::unique_ptr<Platform> platform;
  AppContext context;
  Dirs data_dirs;
  TaskRuntime tasks;
  EventHub hub;
  CommandRouter router;
  std::vector<std::unique_ptr<Plugin>> plugins;
  std::vector<std::unique_ptr<Plugin>> core;
  // Plug-ins whose init has finished; find sees only these, so during init a plug-in can look up
  // earlier ones but not itself or later ones.
  std::size_t initialised = 0;
  // The transparent comparator allows lookup by string_view without building a string.
  std::map<std::string, std::unique_ptr<Bridge>, std::less<>> bridges;
  SetupHook setup;
  ExternalOpener opener;

  // Member order matters: platform is initialised before tasks and hub capture it, and router
  // reads the capability from the already-moved context member.
  State(std::unique_ptr<Platform> p, AppContext c, Dirs d, CommandHandler handler)
      : platform(std::move(p)),
        context(std::move(c)),
        data_dirs(std::move(d)),
        tasks([this](std::function<void()> task) { platform->post_to_main(std::move(task)); }),
        hub(tasks,
            [this](const std::string& label, std::uint64_t listener, const std::string& payload) {
              platform->deliver_event(label, kEventEntry, listener, payload);
            }),
        router(context.capability, std::move(handler), tasks) {}

  // PluginContext, as an initialising plug-in sees it.
  const Dirs& dirs() const override { return data_dirs; }
  Runtime& runtime() override { return tasks; }
  Events& events() override { return hub; }
  // Linear search by name; a name not yet initialised gives null.
  Plugin* find(std::string_view name) const override {
    for (std::size_t i = 0; i < initialised && i < plugins.size(); ++i) {
      if (plugins[i]->name() == name) return plugins[i].get();
    }
    return nullptr;
  }
  // A plug-in with no entry in the capability's scopes gets an empty list.
  std::vector<std::string> allow_scope(std::string_view plugin) const override {
    auto it = context.capability.scopes.find(std::string(plugin));
    return it == context.capability.scopes.end() ? std::vector<std::string>{} : it->second;
  }

  void create_windows(App& app);
  void quit();
};

void App::State::quit() {
  // The runtime's quit flag is raised before the platform loop is asked to stop.
  tasks.begin_quit();
  platform->quit(0);
}

void App::State::create_windows(App& app) {
  for (const WindowConfig& window : context.windows) {
    // Windows not marked for startup get no bridge here.
    if (!window.create_at_startup) continue;
    auto bridge = std::make_unique<Bridge>(
        window.label,
        BridgeServices{context, router, tasks,
                       opener ? opener : ExternalOpener([this](const std::string& uri) {
                         platform->open_external(uri);
                       }),
                       [this] { quit(); }});
    WindowSetup window_setup;
    window_setup.config = window;
    // The page URL is the app origin, "/", then the window's page.
    window_setup.url = std::string(kAppOrigin) + "/" + window.page;
    window_setup.icon = context.icon;
    // All windows share one web data and cache directory under the app's data directory.
    window_setup.data_directory = (data_dirs.data / "webview").string();
    window_setup.cache_directory = (data_dirs.data / "webview-cache").string();
    window_setup.bridge_name = kBridgeName;
    // A window the platform cannot create goes to fatal with the setup-failure prefix; otherwise
    // its bridge is kept in the map.
    if (auto created = platform->create_window(window_setup, *bridge); !created) {
      fatal(std::string(kSetupFailurePrefix) + created.error());
    }
    bridges.emplace(window.label, std::move(bridge));
  }
  if (setup) {
    // The hook is moved out and cleared before it runs, so a later pass through create_windows
    // does not run it again.
    SetupHook hook = std::move(setup);
    setup = nullptr;
    if (auto done = hook(app); !done) fatal(std::string(kSetupFailurePrefix) + done.error());
  }
}

App::App(std::unique_ptr<State> state) : state_(std::move(state)) {}
App::App(App&&) noexcept = default;
App& App::operator=(App&&) noexcept = default;
App::~App() = default;

int App::run() {
  // create_windows runs from inside the platform loop, so windows and the setup hook come after
  // the loop starts.
  int status = state_->platform->run([this] { state_->create_windows(*this); });
  // Runs whether or not quit() already raised the flag.
  state_->tasks.begin_quit();
  // A credential save still on its way to disk must land; transfers abort on the flag.
  state_->tasks.drain(std::chrono::seconds(5));
  return status;
}

const AppContext& App::context() const { return state_->context; }
const Dirs& App::dirs() const { return state_->data_dirs; }
Runtime& App::runtime() { return state_->tasks; }
Events& App::events() { return state_->hub; }
Plugin* App::plugin(std::string_view name) const { return state_->find(name); }

Builder::Builder(std::unique_ptr<Platform> platform) : platform_(std::move(platform)) {}
Builder::Builder(Builder&&) noexcept = default;
Builder::~Builder() = default;

// A plug-in whose name was already added replaces the earlier one in its place; otherwise order
// follows the calls.
Builder& Builder::plugin(std::unique_ptr<Plugin> plugin) {
  for (auto& existing : plugins_) {
    if (existing->name() == plugin->name()) {
      existing = std::move(plugin);
      return *this;
    }
  }
  plugins_.push_back(std::move(plugin));
  return *this;
}

Builder& Builder::invoke_handler(CommandHandler handler) {
  handler_ = std::move(handler);
  return *this;
}

Builder& Builder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

Builder& Builder::external_opener(ExternalOpener opener) {
  opener_ = std::move(opener);
  return *this;
}

Builder& Builder::environment(EnvironmentReader getenv) {
  getenv_ = std::move(getenv);
  return *this;
}

std::vector<std::string> Builder::plugin_names() const {
  std::vector<std::string> names;
  for (const auto& p : plugins_) names.push_back(p->name());
  return names;
}

Result<App> Builder::build(AppContext context) {
  // Without an injected reader, the process environment is used.
  EnvironmentReader getenv = getenv_ ? getenv_ : EnvironmentReader([](const char* name) {
    return static_cast<const char*>(std::getenv(name));
  });
  auto dirs = app_dirs(context.identity.identifier, getenv);
  // Directory errors stop the build before any state exists.
  if (!dirs) return Error{dirs.error()};
  if (auto made = create_data_dir(dirs.value()); !made) return Error{made.error()};

  // The platform, handler and other Builder fields are moved into the state, leaving the Builder
  // without them.
  auto state = std::make_unique<App::State>(std::move(platform_), std::move(context),
                                            std::move(dirs.value()), std::move(handler_));
  state->setup = std::move(setup_);
  state->opener = std::move(opener_);
  state->plugins = std::move(plugins_);
  // Plug-ins init in insertion order and reach the router only after init succeeds; the first
  // failure aborts the build and drops the state.
  for (auto& plugin : state->plugins) {
    if (auto done = plugin->init(*state); !done) return Error{done.error()};
    // Raising the count after a successful init makes this plug-in visible to find for the ones
    // that follow.
    ++state->initialised;
    state->router.add(plugin.get());
  }
  const AppContext& ctx = state->context;
  // Core command sets are registered after all plug-ins.
  state->core.push_back(std::make_unique<EventCommands>(state->hub));
  // The host version reported to the page comes from the platform.
  state->core.push_back(std::make_unique<AppCommands>(ctx.identity, state->platform->version()));
  state->core.push_back(std::make_unique<PathCommands>(state->data_dirs));
  state->core.push_back(std::make_unique<WindowCommands>(*state->platform));
  for (auto& module : state->core) state->router.add(module.get());
  return App(std::move(state));
}

}  // namespace terrix::host

// The command bridge of the main window over the fake platform: each input line is
// one message from the application's page (the page token is put in front), read by
// the bridge, checked against the compiled-in capability and routed to the host's
// core modules, the application's command handler (proxy_request; its network task is
// never run) and stand-ins of the four plug-ins that echo their arguments. Oracles:
// every message is answered exactly once, with a {ok, value | error} envelope, and
// a message nested deeper than the host's limit is refused as such, and every
// delivered event payload is JSON.
#include <deque>
#include <nlohmann/json.hpp>
#include <set>

#include "fuzz_support.h"
#include "host/bridge.h"
#include "host/core_commands.h"
#include "host/event_hub.h"
#include "host/outside_json.h"
#include "host/testing/fake_platform.h"
#include "json_depth.h"
#include "lib/command_dispatcher.h"
#include "lib/generated_context.h"

namespace {

using nlohmann::json;
using terrix::fuzz::expect;
namespace host = terrix::host;

// Main-thread posts wait for drain(). Spawned work is dropped unrun: the only task is
// proxy_request's transfer, and dropping it must still answer its call.
class QueueRuntime : public host::Runtime {
 public:
  void spawn(std::function<void()>) override {}
  void post_to_main(std::function<void()> task) override { tasks_.push_back(std::move(task)); }
  bool quitting() const override { return false; }
  void drain() {
    while (!tasks_.empty()) {
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      task();
    }
  }

 private:
  std::deque<std::function<void()>> tasks_;
};

// Answers its commands with the arguments it was given.
class EchoPlugin : public host::Plugin {
 public:
  EchoPlugin(std::string name, std::set<std::string> commands)
      : name_(std::move(name)), commands_(std::move(commands)) {}
  std::string name() const override { return name_; }
  terrix::Result<void> init(host::PluginContext&) override { return {}; }
  bool invoke(const std::string& command, const host::Invocation& call,
              host::Responder& responder) override {
    if (!commands_.contains(command)) return false;
    responder.resolve(call.args);
    return true;
  }

 private:
  std::string name_;
  std::set<std::string> commands_;
};

const host::AppContext& context() {
  static const host::AppContext c = terrix::generated::app_context();
  return c;
}

const std::string kToken(32, 'f');
constexpr const char* kPage = "terrix://localhost/index.html";

struct Harness {
  QueueRuntime runtime;
  std::shared_ptr<host::testing::FakePlatformLog> log =
      std::make_shared<host::testing::FakePlatformLog>();
  host::testing::FakePlatform platform{log};
  host::Dirs dirs{"/nonexistent/data", "/nonexistent/data/logs"};
  host::EventHub hub{
      runtime, [this](const std::string& label, std::uint64_t handler, const std::string& payload) {
        platform.deliver_event(label, "event", handler, payload);
      }};
  host::EventCommands events{hub};
  host::AppCommands app{context().identity, "fuzz"};
  host::PathCommands paths{dirs};
  host::WindowCommands window{platform};
  EchoPlugin log_plugin{"log", {"log"}};
  EchoPlugin clerk{
      "clerk",
      {"initialize", "get_client_authorization_header", "set_client_authorization_header"}};
  EchoPlugin http{"http",
                  {"fetch", "fetch_send", "fetch_read_body", "fetch_cancel", "fetch_cancel_body"}};
  EchoPlugin store{"store", {"get", "set"}};
  host::CommandRouter router{context().capability, terrix::lib::command_dispatcher, runtime};
  host::Bridge bridge{"main", host::BridgeServices{context(), router, runtime, nullptr, nullptr,
                                                   host::random_nonce, [] { return kToken; }}};

  Harness() {
    for (host::Plugin* p : std::initializer_list<host::Plugin*>{&events, &app, &paths, &window,
                                                                &log_plugin, &clerk, &http, &store})
      router.add(p);
    bridge.begin_page();
  }
};

void check_envelope(const std::string& text) {
  auto envelope = json::parse(text, nullptr, false);
  expect(envelope.is_object() && envelope.contains("ok") && envelope["ok"].is_boolean(),
         "an answer is an {ok, ...} envelope", text);
  expect(envelope.contains(envelope["ok"] == true ? "value" : "error"),
         "an answer carries its value or its error", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Harness h;
  terrix::fuzz::InputReader input(data, size);
  while (!input.empty()) {
    std::string_view line = input.line();
    std::string message = kToken + std::string(line);
    auto answers = std::make_shared<std::vector<std::string>>();
    h.bridge.message(kPage, std::move(message),
                     [answers](std::string envelope) { answers->push_back(std::move(envelope)); });
    h.runtime.drain();
    expect(answers->size() == 1, "every call is answered exactly once",
           std::to_string(answers->size()) + " answers");
    check_envelope(answers->front());
    if (terrix::fuzz::json_depth(line) > host::kMaxJsonDepth && json::accept(line)) {
      expect(
          json::parse(answers->front())["error"] == std::string("the call ") + host::kTooDeepText,
          "a message nested too deep is refused as such", answers->front());
    }
  }
  for (const auto& event : h.log->events) {
    expect(!json::parse(event.payload, nullptr, false).is_discarded(),
           "a delivered event payload is JSON", event.payload);
  }
  return 0;
}

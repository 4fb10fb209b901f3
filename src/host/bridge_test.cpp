/*
 * Drives Bridge end to end against the real capability files, a fake platform and recording
 * plug-ins. Each test builds a Harness whose router holds those plug-ins and core command sets,
 * sends token-prefixed text through a bridge, drains the queued main-thread work and inspects the
 * parsed reply envelopes. The tests cover the sender gate, capability checks, depth limits on
 * arguments, answers released after a reload, reply encoding, event delivery and navigation
 * verdicts.
 */
#include "host/bridge.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "app_context_gen.h"
#include "host/core_commands.h"
#include "host/event_hub.h"
#include "host/outside_json.h"
#include "host/testing/fake_platform.h"

namespace terrix::host {
namespace {

using nlohmann::json;

// Main-thread posts queue up until drain(); spawned tasks run at once.
class QueueRuntime : public Runtime {
 public:
  // Running spawned work inline keeps every test single-threaded; only main-thread posts are
  // deferred.
  void spawn(std::function<void()> task) override { task(); }
  void post_to_main(std::function<void()> task) override { tasks.push_back(std::move(task)); }
  bool quitting() const override { return false; }
  // The loop rechecks emptiness each turn, so tasks posted by a running task also run before drain
  // returns.
  void drain() {
    while (!tasks.empty()) {
      // The task is moved out and popped before it runs, so any work it posts only appends to the
      // queue.
      auto t = std::move(tasks.front());
      tasks.pop_front();
      t();
    }
  }
  std::deque<std::function<void()>> tasks;
};

// Answers {plugin, command} for the commands it implements.
class RecordingPlugin : public Plugin {
 public:
  RecordingPlugin(std::string name, std::set<std::string> implemented)
      : name_(std::move(name)), implemented_(std::move(implemented)) {}
  std::string name() const override { return name_; }
  Result<void> init(PluginContext&) override { return {}; }
  bool invoke(const std::string& command, const Invocation& call, Responder& responder) override {
    // Returning false leaves the command unhandled, which the tests see as the not-supported error
    // for granted commands.
    if (!implemented_.contains(command)) return false;
    // Takes the call and lets the responder go.
    if (command == "get_client_authorization_header") return true;
    // The literal is split so the hex escape does not take the following b as another hex digit;
    // the resulting string is not valid UTF-8.
    if (command == "fetch_send")
      return responder.resolve(std::string("a\xff"
                                           "b")),
             true;
    // The page number lets a test see which page a call was tied to.
    responder.resolve(json{{"plugin", name_}, {"command", command}, {"page", call.page}});
    return true;
  }

 private:
  std::string name_;
  std::set<std::string> implemented_;
};

// Builds the capability from the config files: the test profile fills the slots of the main
// capability file, and every permission manifest in the permissions directory is merged into one
// object before resolving.
Capability real_capability() {
  namespace fs = std::filesystem;
  auto profile = tools::read_profile(TERRIX_TEST_PROFILE).value();
  std::ifstream cap_in(fs::path(TERRIX_CONFIG_DIR) / "capabilities/main.json");
  std::stringstream cap_text;
  cap_text << cap_in.rdbuf();
  json manifests = json::object();
  for (const auto& e : fs::directory_iterator(fs::path(TERRIX_CONFIG_DIR) / "permissions")) {
    std::ifstream in(e.path());
    json m = json::parse(in);
    // A key repeated across files keeps whichever file is read last.
    for (auto& [k, v] : m.items()) manifests[k] = v;
  }
  auto resolved = tools::resolve_capability(
                      json::parse(tools::fill_slots(cap_text.str(), profile).value()), manifests)
                      .value();
  Capability c;
  c.windows = resolved.windows;
  c.commands = resolved.commands;
  return c;
}

// Wires a router, event hub, plug-ins and bridges together, with a fake platform and a queue
// runtime standing where the real ones go.
struct Harness {
  QueueRuntime runtime;
  std::shared_ptr<testing::FakePlatformLog> platform_log =
      std::make_shared<testing::FakePlatformLog>();
  testing::FakePlatform platform{platform_log};
  AppContext context;
  std::vector<std::string> dispatched;
  std::vector<std::string> opened;
  std::unique_ptr<CommandRouter> router;
  // Deliveries go to the fake platform, which records them in platform_log for the tests to read.
  EventHub hub{runtime,
               [this](const std::string& label, std::uint64_t handler, const std::string& payload) {
                 platform.deliver_event(label, "entry", handler, payload);
               }};
  // Each recording plug-in implements only its listed commands, so the capability table decides
  // what is allowed and the plug-in decides what is implemented.
  RecordingPlugin log{"log", {"log"}};
  RecordingPlugin clerk{"clerk", {"initialize", "get_client_authorization_header"}};
  RecordingPlugin http{"http", {"fetch", "fetch_send"}};
  RecordingPlugin store{"store", {"get", "set"}};
  EventCommands events{hub};
  WindowCommands window{platform};
  std::map<std::string, std::unique_ptr<Bridge>> bridges;
  // Counts tokens handed out; token k is 32 copies of the letter 'a' + k.
  int token_counter = 0;

  Harness() {
    context.capability = real_capability();
    router = std::make_unique<CommandRouter>(
        context.capability,
        [this](const Invocation& call, Responder& responder, Runtime&) {
          if (call.command != "proxy_request") return false;
          dispatched.push_back(call.command);
          // The handler answers through its own moved copy of the responder.
          Responder taken = std::move(responder);
          taken.reject("proxy_request ran");
          return true;
        },
        runtime);
    // Every plug-in and core command set is registered before any bridge exists.
    for (Plugin* p : std::initializer_list<Plugin*>{&log, &clerk, &http, &store, &events, &window})
      router->add(p);
  }

  // Creates a window's bridge on first use and starts its first page, drawing the next token;
  // later calls return the same bridge.
  Bridge& bridge(const std::string& label) {
    auto& b = bridges[label];
    if (!b) {
      b = std::make_unique<Bridge>(
          label, BridgeServices{context, *router, runtime,
                                [this](const std::string& uri) { opened.push_back(uri); }, nullptr,
                                random_nonce,
                                [this] { return std::string(32, char('a' + token_counter++)); }});
      // Without a started page the bridge holds no token and refuses every message.
      b->begin_page();
    }
    return *b;
  }

  // The token of the newest page (each bridge's begin_page draws the next one).
  std::string token(const std::string&) const {
    // The label is ignored: this is the newest token drawn by any bridge, which matches a window
    // only if it started the latest page.
    return std::string(32, char('a' + token_counter - 1));
  }

  // Sends text through the gate; returns every envelope it was answered with.
  std::vector<json> send(const std::string& label, const std::string& text,
                         const std::string& view_uri = "terrix://localhost/index.html") {
    // Shared because the bridge keeps its own copy of the callback inside the responder.
    auto replies = std::make_shared<std::vector<json>>();
    bridge(label).message(view_uri, text, [replies](std::string envelope) {
      replies->push_back(json::parse(envelope));
    });
    // Answers are posted to the main thread, so none arrive until the queue is drained.
    runtime.drain();
    return *replies;
  }
  std::vector<json> call(const std::string& command, json args = json::object(),
                         const std::string& label = "main",
                         const std::string& view_uri = "terrix://localhost/index.html") {
    // The bridge must exist before token() is read, since its begin_page draws the token that
    // token() returns.
    Bridge& b = bridge(label);
    (void)b;
    return send(label, token(label) + json{{"cmd", command}, {"args", args}}.dump(), view_uri);
  }
};

// A call whose args hold value under "x", written as text: a value this deep cannot
// be built and dumped as a json without the recursion the bridge guards against.
std::string call_text(const std::string& command, const std::string& value,
                      const std::string& key = "x") {
  // The value is spliced in unparsed, and args always carry "event":"ping" beside the given key.
  return R"({"cmd":")" + command + R"(","args":{"event":"ping",")" + key + R"(":)" + value + "}}";
}

// nested(2) is "[[]]", an array two levels deep.
std::string nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// True only for exactly one envelope with ok true.
bool allowed(const std::vector<json>& replies) {
  return replies.size() == 1 && replies[0]["ok"] == true;
}
std::string error_of(const std::vector<json>& replies) {
  return replies.size() == 1 && replies[0]["ok"] == false ? replies[0]["error"].get<std::string>()
                                                          : "<none>";
}

// Commands the main capability grants succeed; those outside it are refused with text containing
// "is not allowed".
TEST(CommandBridge, CapabilityOfTheMainWindow) {
  Harness h;
  for (const char* cmd :
       {"plugin:log|log", "plugin:clerk|initialize", "plugin:http|fetch", "plugin:window|title"}) {
    EXPECT_TRUE(allowed(h.call(cmd))) << cmd;
  }
  EXPECT_TRUE(allowed(h.call("plugin:event|listen", {{"event", "e"}, {"handler", 1}})));
  for (const char* cmd : {"plugin:store|get", "plugin:store|set", "plugin:window|set_title"}) {
    EXPECT_NE(error_of(h.call(cmd)).find("is not allowed"), std::string::npos) << cmd;
  }
}

// A window label the capability does not cover is refused by the router, while a view off the app
// origin, including a host that only begins with localhost, is refused earlier at the sender gate.
TEST(CommandBridge, OtherWindowsAndForeignPagesAreRefused) {
  Harness h;
  EXPECT_NE(error_of(h.call("plugin:log|log", {}, "other")).find("not allowed in window \"other\""),
            std::string::npos);
  EXPECT_EQ(error_of(h.call("plugin:log|log", {}, "main", "https://evil.example/")),
            kSenderRefusedText);
  EXPECT_EQ(error_of(h.call("plugin:log|log", {}, "main", "terrix://localhost.evil/")),
            kSenderRefusedText);
}

// Own commands skip the capability table and match by exact name, so a case change or trailing
// space falls through to not found and the handler runs once.
TEST(CommandBridge, OwnCommandsGoToTheHandlerUnchecked) {
  Harness h;
  EXPECT_EQ(error_of(h.call("proxy_request", {{"request", "x"}})), "proxy_request ran");
  EXPECT_EQ(h.dispatched, std::vector<std::string>{"proxy_request"});
  for (const char* cmd : {"Proxy_request", "proxy_request ", "nope"}) {
    EXPECT_EQ(error_of(h.call(cmd)), not_found_text(cmd)) << cmd;
  }
  EXPECT_EQ(h.dispatched.size(), 1u);
}

// Commands the capability grants but no registered plug-in implements answer with the
// not-supported text.
TEST(CommandBridge, GrantedButNotImplemented) {
  Harness h;
  for (const char* cmd :
       {"plugin:menu|new", "plugin:tray|new", "plugin:webview|internal_toggle_devtools",
        "plugin:window|internal_toggle_maximize", "plugin:clerk|set_client_authorization_header"}) {
    EXPECT_EQ(error_of(h.call(cmd)), not_supported_text(cmd)) << cmd;
  }
}

// Each case is sent as raw text to one bridge and must draw exactly one envelope.
TEST(CommandBridge, MessagesThroughTheGate) {
  Harness h;
  h.bridge("main");
  const std::string good = json{{"cmd", "plugin:log|log"}, {"args", json::object()}}.dump();
  struct Case {
    std::string name;
    std::string text;
    std::string view;
    std::string expect;  // "ok" or the error text, or a fragment after "~"
  };
  // Read once: no case starts a new page, so this token stays current throughout.
  const std::string t = h.token("main");
  // The bytes case shows a Base64 payload that decodes but then fails a command reading named
  // keys.
  const std::vector<Case> cases = {
      {"valid", t + good, "terrix://localhost/", "ok"},
      {"wrong token", std::string(32, 'z') + good, "terrix://localhost/", kSenderRefusedText},
      {"no token", good, "terrix://localhost/", kSenderRefusedText},
      {"view off the origin", t + good, "https://example.invalid/", kSenderRefusedText},
      {"not JSON", t + "{nope", "terrix://localhost/", "the call could not be read"},
      {"bytes to named keys", t + json{{"cmd", "plugin:event|listen"}, {"bytes", "AQL/"}}.dump(),
       "terrix://localhost/",
       "command plugin:event|listen expected a value for key event but the IPC call used a bytes "
       "payload"},
      {"unknown own command", t + json{{"cmd", "nope"}}.dump(), "terrix://localhost/",
       not_found_text("nope")},
      {"plug-in command outside the table", t + json{{"cmd", "plugin:store|clear"}}.dump(),
       "terrix://localhost/", "~is not allowed"},
      // The envelope and args take two of the levels.
      {"nested to the limit", t + call_text("plugin:log|log", nested(kMaxJsonDepth - 2)),
       "terrix://localhost/", "ok"},
      {"nested past the limit", t + call_text("plugin:log|log", nested(kMaxJsonDepth - 1)),
       "terrix://localhost/", "the call is nested deeper than 128 levels"},
  };
  // ASSERT stops at a missing or doubled reply, since allowed and error_of assume one.
  for (const auto& c : cases) {
    auto replies = h.send("main", c.text, c.view);
    ASSERT_EQ(replies.size(), 1u) << c.name;
    if (c.expect == "ok") {
      EXPECT_TRUE(allowed(replies)) << c.name << ": " << replies[0].dump();
    } else if (c.expect.starts_with("~")) {
      EXPECT_NE(error_of(replies).find(c.expect.substr(1)), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(error_of(replies), c.expect) << c.name;
    }
  }
}

// Deep JSON is refused while the call is parsed, before any command runs: no handler records a
// call and no event is delivered, while a shallow payload to the same command still goes through.
TEST(CommandBridge, DeeplyNestedArgumentsNeverReachACommand) {
  Harness h;
  // A listener exists first, so an emit that slipped past the limit would show up in platform_log.
  ASSERT_TRUE(allowed(h.call("plugin:event|listen", {{"event", "ping"}, {"handler", 1}})));
  const struct {
    const char* command;
    const char* key;
  } entries[] = {{"plugin:event|emit", "payload"},
                 {"proxy_request", "request"},
                 {"plugin:log|log", "message"}};
  for (const auto& entry : entries) {
    // About the depth of the page message that once ended the process.
    auto replies =
        h.send("main", h.token("main") + call_text(entry.command, nested(75000), entry.key));
    EXPECT_EQ(error_of(replies), "the call is nested deeper than 128 levels") << entry.command;
  }
  // Neither the own-command handler nor the event hub saw any of the deep calls.
  EXPECT_TRUE(h.dispatched.empty());
  EXPECT_TRUE(h.platform_log->events.empty());
  // The same entries still take a payload of a real message's depth.
  EXPECT_TRUE(allowed(
      h.send("main", h.token("main") + call_text("plugin:event|emit", nested(20), "payload"))));
  // The delivered payload is the nested array text as sent, twenty levels deep.
  ASSERT_EQ(h.platform_log->events.size(), 1u);
  EXPECT_EQ(h.platform_log->events[0].payload, nested(20));
}

// The clerk plug-in keeps the call but lets its responder go without answering; the page still
// gets one error envelope with the dropped text.
TEST(CommandBridge, ADroppedResponderStillAnswers) {
  Harness h;
  EXPECT_EQ(error_of(h.call("plugin:clerk|get_client_authorization_header")),
            Responder::kDroppedText);
}

// The 0xFF byte from fetch_send becomes EF BF BD, the UTF-8 replacement character, in the
// envelope.
TEST(CommandBridge, InvalidUtf8InAnAnswerIsReplaced) {
  Harness h;
  auto replies = h.call("plugin:http|fetch_send");
  ASSERT_TRUE(allowed(replies));
  EXPECT_EQ(replies[0]["value"],
            "a\xEF\xBF\xBD"
            "b");
}

// A reload between the call and the drain drops the answer, and the old token stops passing the
// gate.
TEST(CommandBridge, AnAnswerForAPageThatHasGoneIsReleased) {
  Harness h;
  Bridge& b = h.bridge("main");
  auto replies = std::make_shared<int>(0);
  std::string t = h.token("main");
  // Calls message directly so the answer stays queued until after the reload.
  b.message("terrix://localhost/", t + json{{"cmd", "plugin:log|log"}}.dump(),
            [replies](std::string) { ++*replies; });
  b.begin_page();  // reload before the answer reaches the main thread
  h.runtime.drain();
  EXPECT_EQ(*replies, 0);
  // The new page has a new token; the old one no longer passes.
  EXPECT_EQ(error_of(h.send("main", t + json{{"cmd", "plugin:log|log"}}.dump())),
            kSenderRefusedText);
  // The token drawn by the reload passes.
  EXPECT_TRUE(allowed(h.send("main", h.token("main") + json{{"cmd", "plugin:log|log"}}.dump())));
}

// An ordered value keeps its own key order and a plain json value comes out with sorted keys;
// invalid UTF-8 in an error is replaced too.
TEST(CommandBridge, ReplyEnvelopes) {
  nlohmann::ordered_json ordered;
  ordered["status"] = 200;
  ordered["body"] = "b";
  const struct {
    Reply reply;
    const char* envelope;
  } cases[] = {
      {{true, ordered}, R"({"ok":true,"value":{"status":200,"body":"b"}})"},
      {{true, json{{"z", 1}, {"a", nullptr}}}, R"({"ok":true,"value":{"a":null,"z":1}})"},
      {{true, nullptr}, R"({"ok":true,"value":null})"},
      {{false, "no \xff"}, "{\"ok\":false,\"error\":\"no \xEF\xBF\xBD\"}"},
  };
  for (const auto& c : cases) EXPECT_EQ(reply_envelope(c.reply), c.envelope);
}

// Real tokens are 32 characters, differ between draws, and appear quoted in the script with no
// placeholder left.
TEST(CommandBridge, TransportScriptCarriesTheToken) {
  std::string token = random_token();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_NE(token, random_token());
  std::string script = transport_script(token);
  EXPECT_NE(script.find("\"" + token + "\""), std::string::npos);
  EXPECT_EQ(script.find(kTokenPlaceholder), std::string::npos);
}

// Only the first emit reaches the listener: emit_to targets another window, "unrelated" has no
// listener, and the last emit follows the unlisten.
TEST(Events, ListenEmitUnlisten) {
  Harness h;
  auto listened = h.call("plugin:event|listen", {{"event", "auth"}, {"handler", 7}});
  ASSERT_TRUE(allowed(listened));
  // listen answers with the id that unlisten later takes as eventId.
  auto id = listened[0]["value"].get<std::uint64_t>();
  EXPECT_TRUE(
      allowed(h.call("plugin:event|emit", {{"event", "auth"}, {"payload", {{"in", true}}}})));
  EXPECT_TRUE(allowed(
      h.call("plugin:event|emit_to", {{"target", "other"}, {"event", "auth"}, {"payload", 1}})));
  EXPECT_TRUE(allowed(h.call("plugin:event|emit", {{"event", "unrelated"}})));
  EXPECT_TRUE(allowed(h.call("plugin:event|unlisten", {{"eventId", id}})));
  EXPECT_TRUE(allowed(h.call("plugin:event|emit", {{"event", "auth"}, {"payload", 2}})));
  ASSERT_EQ(h.platform_log->events.size(), 1u);
  EXPECT_EQ(h.platform_log->events[0].label, "main");
  // The listener delivered to is the handler number given at listen.
  EXPECT_EQ(h.platform_log->events[0].listener, 7u);
  EXPECT_EQ(h.platform_log->events[0].payload, "{\"in\":true}");
}

// After a reload and page_gone for page 1, the listener that page registered no longer receives
// emits.
TEST(Events, ListenersOfAPageThatHasGoneAreDropped) {
  Harness h;
  ASSERT_TRUE(allowed(h.call("plugin:event|listen", {{"event", "auth"}, {"handler", 1}})));
  h.bridge("main").begin_page();
  h.router->page_gone(1);
  EXPECT_TRUE(allowed(h.call("plugin:event|emit", {{"event", "auth"}})));
  EXPECT_TRUE(h.platform_log->events.empty());
}

// App-origin pages and about:srcdoc stay in the view; https links opened as a new window and
// mailto or tel links go to the external opener; everything else is only refused.
TEST(NavigationLock, Decisions) {
  Harness h;
  Bridge& b = h.bridge("main");
  struct Case {
    const char* uri;
    bool new_window;
    bool allow;
    bool external;
  };
  const Case cases[] = {
      {"terrix://localhost/index.html", false, true, false},
      {"terrix://localhost/progress?x#y", false, true, false},
      {"https://example.invalid/", false, false, false},
      {"terrix://localhost.evil/", false, false, false},
      {"http://example.invalid/", true, false, false},
      {"https://example.invalid/help", true, false, true},
      {"mailto:hello@example.invalid", false, false, true},
      {"tel:+442079460958", true, false, true},
      {"file:///etc/passwd", false, false, false},
      {"about:srcdoc", false, true, false},
  };
  for (const auto& c : cases) {
    // Cleared per case so each case sees only its own opener calls.
    h.opened.clear();
    EXPECT_EQ(b.decide_navigation({c.uri, c.new_window}), c.allow) << c.uri;
    EXPECT_EQ(h.opened, c.external ? std::vector<std::string>{c.uri} : std::vector<std::string>{})
        << c.uri;
  }
}

}  // namespace
}  // namespace terrix::host

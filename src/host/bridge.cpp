/*
 * Implements a window's delegate: it serves compiled files, puts a fresh token per page into the
 * transport script, and for each message checks the token prefix and the view's origin, parses the
 * JSON after the token and hands the call to the router with a responder. begin_page must run
 * before any message passes, since an empty token fails the size check. An answer reaches the page
 * only while the page counter still equals the one the call arrived under, wrapped as {ok, value}
 * or {ok, error}.
 */
#include "host/bridge.h"

#include <openssl/rand.h>

#include <stdexcept>

#include "base/base64.h"
#include "host/navigation_policy.h"
#include "host/origin.h"
#include "host/outside_json.h"
#include "host/served_files.h"

namespace terrix::host {

extern const std::string_view kTransportSource;

namespace {

// Hex characters in a token, two per random byte, so 16 bytes are drawn.
constexpr std::size_t kTokenLength = 32;

// A "bytes" key wins over "args" and must be Base64 text; a call with neither gets an empty object
// as args.
Result<Invocation> parse_call(std::string_view body) {
  auto parsed = parse_outside_json(body);
  if (!parsed) return make_error("the call " + parsed.error());
  nlohmann::json& json = parsed.value();
  if (!json.is_object()) return make_error(std::string("the call ") + kNotJsonText);
  auto cmd = json.find("cmd");
  if (cmd == json.end() || !cmd->is_string()) return make_error("the call names no command");
  Invocation call;
  call.command = cmd->get<std::string>();
  if (auto bytes = json.find("bytes"); bytes != json.end()) {
    auto decoded =
        bytes->is_string() ? base64_decode(bytes->get_ref<const std::string&>()) : std::nullopt;
    if (!decoded) return make_error("the call's bytes payload could not be read");
    call.bytes_payload = true;
    call.bytes = std::move(*decoded);
  } else if (auto args = json.find("args"); args != json.end()) {
    call.args = std::move(*args);
  } else {
    call.args = nlohmann::json::object();
  }
  return call;
}

}  // namespace

std::string random_token() {
  unsigned char bytes[kTokenLength / 2];
  // Throws if the generator reports failure, so no token is built from unfilled bytes.
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  static const char* hex = "0123456789abcdef";
  std::string token;
  for (unsigned char b : bytes) {
    token += hex[b >> 4];
    token += hex[b & 15];
  }
  return token;
}

std::string transport_script(std::string_view token) {
  std::string script(kTransportSource);
  auto at = script.find(kTokenPlaceholder);
  // Only the first placeholder is replaced; a script without one comes back unchanged.
  if (at != std::string::npos) script.replace(at, kTokenPlaceholder.size(), token);
  return script;
}

std::string reply_envelope(Reply reply) {
  nlohmann::ordered_json envelope{{"ok", reply.ok},
                                  {reply.ok ? "value" : "error", std::move(reply.value)}};
  // No indent, no ASCII escaping, and invalid UTF-8 replaced by U+FFFD instead of throwing, so a
  // byte 0xFF in a value comes out as EF BF BD; the ordered type keeps "ok" first.
  return envelope.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

Bridge::Bridge(std::string label, BridgeServices services)
    : label_(std::move(label)), services_(std::move(services)) {}

ServedResponse Bridge::serve(const std::string& uri) {
  return serve_compiled_file(services_.context, uri, services_.nonce);
}

std::string Bridge::begin_page() {
  // The old page's router state is dropped before the counter moves on; the first call skips this
  // because page 0 never existed.
  if (page_ != 0) services_.router.page_gone(page_);
  ++page_;
  token_ = services_.token();
  return transport_script(token_);
}

void Bridge::message(const std::string& view_uri, std::string text,
                     std::function<void(std::string)> reply) {
  // The text must start with exactly the current 32-character token.
  bool token_ok = token_.size() == kTokenLength && text.size() >= kTokenLength &&
                  text.compare(0, kTokenLength, token_) == 0;
  // Token and origin failures share one refusal text.
  if (!token_ok || !is_app_origin(view_uri)) {
    reply(reply_envelope(Reply{false, kSenderRefusedText}));
    return;
  }
  auto call = parse_call(std::string_view(text).substr(kTokenLength));
  if (!call) {
    reply(reply_envelope(Reply{false, call.error()}));
    return;
  }
  call->window_label = label_;
  call->page = page_;
  // Copied by value so the reply callback can compare it with page_ when it runs later.
  PageId page = page_;
  // The first function moves work onto the main thread; the second envelopes an answer only if no
  // new page began since the call arrived, and drops it otherwise.
  Responder responder(
      [this](std::function<void()> task) { services_.runtime.post_to_main(std::move(task)); },
      [this, page, reply = std::move(reply)](Reply answer) {
        if (page == page_) reply(reply_envelope(answer));
      });
  services_.router.route(call.value(), std::move(responder));
}

bool Bridge::decide_navigation(const NavigationRequest& request) {
  NavigationVerdict verdict = terrix::host::decide_navigation(request);
  // A refused navigation can still go to the external opener when the verdict marks it external.
  if (verdict.external && services_.open_external) services_.open_external(*verdict.external);
  return verdict.allow;
}

void Bridge::closed() {
  // The page's router state is dropped before the close hook runs, which the builder uses to quit.
  if (page_ != 0) services_.router.page_gone(page_);
  if (services_.on_closed) services_.on_closed();
}

}  // namespace terrix::host

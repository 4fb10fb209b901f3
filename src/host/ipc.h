// One command call from the page and the responder that answers it.
// A Responder answers exactly once, from any thread; a Responder destroyed without
// an answer rejects the call, so no page promise is left pending. Answers are posted
// to the main thread and dropped when the calling page has gone since the call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace terrix::host {

// Generation of the main frame's document: a new id for every main-frame load.
using PageId = std::uint64_t;

struct Invocation {
  std::string command;         // as sent: "proxy_request" or "plugin:<plugin>|<command>"
  nlohmann::json args;         // the named arguments (an object) or null
  bool bytes_payload = false;  // the page sent raw bytes instead of named arguments
  std::string bytes;           // those bytes, when bytes_payload
  std::string window_label;    // known natively from the receiving view, never taken from the page
  PageId page = 0;
};

struct Reply {
  bool ok = false;
  // The value when ok, else the error text as a JSON string. Ordered, so a value
  // resolved with its keys in order is sent in that order.
  nlohmann::ordered_json value;
};

// Delivers a reply to the page that made the call (runs on the main thread).
using ReplyDelivery = std::function<void(Reply)>;

class Responder {
 public:
  // post_to_main runs a task on the main thread; deliver is called there, once.
  Responder(std::function<void(std::function<void()>)> post_to_main, ReplyDelivery deliver);
  Responder(Responder&&) noexcept = default;
  Responder& operator=(Responder&&) noexcept = default;
  Responder(const Responder&) = delete;
  Responder& operator=(const Responder&) = delete;
  ~Responder();

  void resolve(nlohmann::json value);
  // Resolves with a value whose object keys must keep their order.
  void resolve_ordered(nlohmann::ordered_json value);
  void reject(std::string error);
  bool answered() const;

  static constexpr const char* kDroppedText = "the command ended without an answer";

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace terrix::host

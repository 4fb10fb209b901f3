/*
 * Responder keeps its delivery in a shared State, so moving a Responder moves the pending call
 * with it. The first answer, whether from resolve, resolve_ordered, reject or destruction, claims
 * the atomic flag and posts the delivery to the main thread. Any later answer is ignored.
 */
#include "host/ipc.h"

#include <atomic>
#include <utility>

namespace terrix::host {

struct Responder::State {
  std::function<void(std::function<void()>)> post_to_main;
  ReplyDelivery deliver;
  std::atomic<bool> answered{false};

  void answer(Reply reply) {
    // exchange claims the flag atomically, so when threads race only one of them proceeds.
    if (answered.exchange(true)) return;
    // Moved out so that State holds no delivery after the first answer.
    auto delivery = std::move(deliver);
    post_to_main([delivery = std::move(delivery), reply = std::move(reply)]() mutable {
      delivery(std::move(reply));
    });
  }
};

Responder::Responder(std::function<void(std::function<void()>)> post_to_main, ReplyDelivery deliver)
    : state_(std::make_shared<State>()) {
  state_->post_to_main = std::move(post_to_main);
  state_->deliver = std::move(deliver);
}

Responder::~Responder() {
  // A moved-from Responder has no state and sends nothing.
  if (state_ && !state_->answered.load()) state_->answer(Reply{false, kDroppedText});
}

void Responder::resolve(nlohmann::json value) { state_->answer(Reply{true, std::move(value)}); }

void Responder::resolve_ordered(nlohmann::ordered_json value) {
  state_->answer(Reply{true, std::move(value)});
}

void Responder::reject(std::string error) { state_->answer(Reply{false, std::move(error)}); }

// A moved-from Responder has handed its call on, so it counts as answered here.
bool Responder::answered() const { return !state_ || state_->answered.load(); }

}  // namespace terrix::host

/*
 * Keeps listeners under growing ids, each tied to a window label, page and event name; emit queues
 * delivery on the main thread with copies of its arguments.
 */
#include "host/event_hub.h"

#include <vector>

namespace terrix::host {

EventHub::EventHub(Runtime& runtime, EventDelivery deliver)
    : runtime_(runtime), deliver_(std::move(deliver)) {}

std::uint64_t EventHub::listen(const std::string& label, PageId page, const std::string& event,
                               std::uint64_t handler) {
  std::uint64_t id = next_id_++;
  listeners_.emplace(id, Listener{label, page, event, handler});
  return id;
}

void EventHub::unlisten(const std::string& label, std::uint64_t listener) {
  auto it = listeners_.find(listener);
  // Unknown ids and ids from another window are ignored, so one window cannot remove another's
  // listener.
  if (it != listeners_.end() && it->second.label == label) listeners_.erase(it);
}

void EventHub::page_gone(PageId page) {
  std::erase_if(listeners_, [page](const auto& entry) { return entry.second.page == page; });
}

void EventHub::emit(const std::string& event, const nlohmann::json& payload,
                    const std::optional<std::string>& target_label) {
  // The task captures this, so the hub must outlive the queued task.
  runtime_.post_to_main(
      [this, event, payload, target_label] { deliver_now(event, payload, target_label); });
}

void EventHub::deliver_now(const std::string& event, const nlohmann::json& payload,
                           const std::optional<std::string>& target_label) {
  // Serialised once for all listeners; the replace handler swaps invalid UTF-8 for U+FFFD instead
  // of throwing.
  std::string text = payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // Matches are copied first, so a deliver_ that changes listeners_ cannot disturb the loop.
  std::vector<Listener> targets;
  for (const auto& [id, l] : listeners_) {
    if (l.event == event && (!target_label || l.label == *target_label)) targets.push_back(l);
  }
  for (const auto& l : targets) deliver_(l.label, l.handler, text);
}

}  // namespace terrix::host

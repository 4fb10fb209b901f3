// The event hub: listeners registered by pages (per window label and page), and
// delivery of emitted events to them through the backend. Listeners of a page that
// has gone are dropped. Delivery happens on the main thread; emit may be called from
// any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host/events.h"
#include "host/ipc.h"
#include "host/runtime.h"

namespace terrix::host {

// Delivers (label, handler id, payload JSON text) to a page.
using EventDelivery = std::function<void(const std::string&, std::uint64_t, const std::string&)>;

class EventHub : public Events {
 public:
  EventHub(Runtime& runtime, EventDelivery deliver);

  // handler is the page-side id the delivery carries. Returns the listener id.
  std::uint64_t listen(const std::string& label, PageId page, const std::string& event,
                       std::uint64_t handler);
  void unlisten(const std::string& label, std::uint64_t listener);
  void page_gone(PageId page);

  void emit(const std::string& event, const nlohmann::json& payload,
            const std::optional<std::string>& target_label = std::nullopt) override;
  // The same, on the main thread, now.
  void deliver_now(const std::string& event, const nlohmann::json& payload,
                   const std::optional<std::string>& target_label);

 private:
  struct Listener {
    std::string label;
    PageId page;
    std::string event;
    std::uint64_t handler;
  };
  Runtime& runtime_;
  EventDelivery deliver_;
  std::map<std::uint64_t, Listener> listeners_;
  std::uint64_t next_id_ = 1;
};

}  // namespace terrix::host

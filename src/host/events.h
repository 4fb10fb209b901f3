// Named events with a JSON payload, sent to every window or to one label.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace terrix::host {

class Events {
 public:
  virtual ~Events() = default;
  // Delivers to the listeners of event in every window, or only in target_label's.
  virtual void emit(const std::string& event, const nlohmann::json& payload,
                    const std::optional<std::string>& target_label = std::nullopt) = 0;
};

}  // namespace terrix::host

// Reading the named arguments of a call, with the host's error texts (a missing
// key, a wrong type, or a bytes payload where named keys were expected).
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "host/ipc.h"

namespace terrix::host {

std::string bytes_payload_text(std::string_view command, std::string_view key);

// The value under key; an error when the call carried bytes or no such key.
Result<nlohmann::json> arg(const Invocation& call, std::string_view key);
Result<std::string> string_arg(const Invocation& call, std::string_view key);
Result<std::uint64_t> id_arg(const Invocation& call, std::string_view key);

}  // namespace terrix::host

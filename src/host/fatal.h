// Fatal start-up failures: one text on standard error, then exit status 101 at
// once, with no unwinding and nothing retried.
#pragma once

#include <string_view>

namespace terrix::host {

inline constexpr int kFatalStatus = 101;

[[noreturn]] void fatal(std::string_view text);

}  // namespace terrix::host

// Reading JSON that comes from outside the process: bridge messages from the page
// and the key-value store files. The JSON library copies, compares and dumps values
// by recursion, so a value nested some ten thousand levels deep ends the process on
// a stack overflow; text nested deeper than kMaxJsonDepth is refused here, before any
// value is built. Every reader of outside JSON goes through this one
// function. Any thread.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string_view>

#include "base/result.h"

namespace terrix::host {

// Arrays and objects inside each other; far above what any real message or store
// file holds (the deepest are a handful of levels).
inline constexpr std::size_t kMaxJsonDepth = 128;

// The errors, each to follow the caller's subject ("the call ...").
inline constexpr const char* kNotJsonText = "could not be read";
inline constexpr const char* kTooDeepText = "is nested deeper than 128 levels";

// Whether text opens more than limit arrays or objects inside each other. Brackets in
// strings do not count; text that is not JSON gets some answer, which the parser
// then refuses anyway.
bool nested_deeper_than(std::string_view text, std::size_t limit);

Result<nlohmann::json> parse_outside_json(std::string_view text);

}  // namespace terrix::host

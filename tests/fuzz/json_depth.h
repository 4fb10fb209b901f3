// An independent reading of how deep a JSON text nests arrays and objects (brackets
// inside strings do not count), for the oracles of the readers that must refuse
// outside JSON nested deeper than the host's limit.
#pragma once

#include <cstddef>
#include <string_view>

namespace terrix::fuzz {

inline std::size_t json_depth(std::string_view text) {
  std::size_t depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      if (c == '\\') ++i;
      if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace terrix::fuzz

/*
 * Returns the environment value unchanged when it is set, non-empty and valid UTF-8, otherwise the
 * compiled-in key.
 */
#include "lib/publishable_key.h"

#include "host/utf8.h"

namespace terrix::lib {

std::string_view compiled_in_publishable_key() { return TERRIX_COMPILED_IN_PUBLISHABLE_KEY; }

std::string choose_publishable_key(const char* environment_value, std::string_view compiled_in) {
  if (environment_value == nullptr) return std::string(compiled_in);
  std::string_view value(environment_value);
  // A lone space passes this check; only empty or invalid values fall back.
  if (value.empty() || !host::is_valid_utf8(value)) return std::string(compiled_in);
  return std::string(value);
}

}  // namespace terrix::lib

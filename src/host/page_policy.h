// The content security policy of one served page: the configured policy with the
// build-time script hashes (and a nonce per placeholder in the page) added to
// script-src. Pure; the nonce source is injected so tests can pin it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace terrix::host {

inline constexpr std::string_view kScriptNoncePlaceholder = "__TERRIX_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__TERRIX_STYLE_NONCE__";

using NonceSource = std::function<std::uint64_t()>;

// A fresh 64-bit number from the system's CSPRNG.
std::uint64_t random_nonce();

struct PolicySources {
  std::vector<std::string> script_hashes;  // every-page list, then the page's own
  std::vector<std::string> style_hashes;
};

// Replaces the nonce placeholders in page_text and returns the policy header text.
std::string compute_page_policy(std::string_view configured, std::string& page_text,
                                const PolicySources& sources, const NonceSource& nonce);

}  // namespace terrix::host

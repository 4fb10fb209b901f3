/*
 * Builds a page's Content-Security-Policy header. The configured policy is split into directives,
 * each nonce placeholder in the page text is replaced in place by a fresh number, and those
 * numbers plus the given hashes are appended to script-src and style-src. The result is written
 * back out as "name source ...;" directives joined by spaces. Script placeholders are replaced
 * before style ones, so with a counting nonce source the script nonces get the lower numbers.
 */
#include "host/page_policy.h"

#include <openssl/rand.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <stdexcept>

namespace terrix::host {
namespace {

struct Directive {
  std::string name;
  std::vector<std::string> sources;
};

// Text that is only whitespace gives an empty view, which parse_policy then skips.
std::string_view trim(std::string_view s) {
  const char* space = " \t\r\n\f";
  auto begin = s.find_first_not_of(space);
  if (begin == std::string_view::npos) return {};
  auto end = s.find_last_not_of(space);
  return s.substr(begin, end - begin + 1);
}

std::vector<Directive> parse_policy(std::string_view text) {
  std::vector<Directive> directives;
  std::size_t start = 0;
  // Using <= also handles the piece after the last ';'. For "a; b" the pieces are "a" and "b"; for
  // "a;" the final piece is empty and skipped. The first word becomes the name, the rest become
  // sources, and repeated names are kept as separate directives.
  while (start <= text.size()) {
    auto end = text.find(';', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view part = trim(text.substr(start, end - start));
    if (!part.empty()) {
      std::istringstream words{std::string(part)};
      Directive d;
      words >> d.name;
      for (std::string w; words >> w;) d.sources.push_back(w);
      directives.push_back(std::move(d));
    }
    start = end + 1;
  }
  return directives;
}

// Each occurrence calls nonce() on its own, so two placeholders get two numbers. Advancing pos
// past the inserted digits means those digits are never searched again.
std::vector<std::string> replace_placeholders(std::string& text, std::string_view placeholder,
                                              const NonceSource& nonce) {
  std::vector<std::string> sources;
  std::size_t pos = 0;
  while ((pos = text.find(placeholder, pos)) != std::string::npos) {
    std::string number = std::to_string(nonce());
    text.replace(pos, placeholder.size(), number);
    pos += number.size();
    sources.push_back("'nonce-" + number + "'");
  }
  return sources;
}

void extend(std::vector<Directive>& directives, const std::string& name,
            const std::vector<std::string>& nonces, const std::vector<std::string>& hashes) {
  // Nothing to add leaves the directive untouched: 'self' is not added and no empty directive is
  // created.
  if (nonces.empty() && hashes.empty()) return;
  auto it = std::find_if(directives.begin(), directives.end(),
                         [&](const Directive& d) { return d.name == name; });
  if (it == directives.end()) {
    directives.push_back(Directive{name, {}});
    it = std::prev(directives.end());
  }
  auto& sources = it->sources;
  // 'self' goes after the existing sources when absent. "script-src 'wasm-unsafe-eval'" with hash
  // A becomes "script-src 'wasm-unsafe-eval' 'self' 'sha256-A'". Nonces come before hashes, and a
  // directive that was absent is appended last.
  if (std::find(sources.begin(), sources.end(), "'self'") == sources.end()) {
    sources.push_back("'self'");
  }
  sources.insert(sources.end(), nonces.begin(), nonces.end());
  sources.insert(sources.end(), hashes.begin(), hashes.end());
}

}  // namespace

// Throws std::runtime_error when RAND_bytes fails. The eight random bytes are copied into the
// integer in the host's byte order.
std::uint64_t random_nonce() {
  std::uint64_t value = 0;
  unsigned char bytes[sizeof value];
  if (RAND_bytes(bytes, sizeof bytes) != 1) throw std::runtime_error("no random bytes");
  std::memcpy(&value, bytes, sizeof value);
  return value;
}

std::string compute_page_policy(std::string_view configured, std::string& page_text,
                                const PolicySources& sources, const NonceSource& nonce) {
  auto directives = parse_policy(configured);
  auto script_nonces = replace_placeholders(page_text, kScriptNoncePlaceholder, nonce);
  auto style_nonces = replace_placeholders(page_text, kStyleNoncePlaceholder, nonce);
  extend(directives, "script-src", script_nonces, sources.script_hashes);
  extend(directives, "style-src", style_nonces, sources.style_hashes);
  std::string out;
  for (const auto& d : directives) {
    if (!out.empty()) out += ' ';
    out += d.name;
    for (const auto& s : d.sources) out += ' ' + s;
    out += ';';
  }
  return out;
}

}  // namespace terrix::host

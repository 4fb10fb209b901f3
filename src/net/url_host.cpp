/*
 * Parses and serialises a URL host, choosing the path by the input's form. Bracketed text is read
 * into eight 16-bit pieces and rewritten in compressed form. An opaque host is only checked for
 * forbidden bytes and encoded. Any other host is percent-decoded, turned into ASCII (lower-cased,
 * or through one shared ICU UTS #46 instance), and checked for forbidden bytes. It is then
 * reparsed as IPv4 when its last label looks numeric. Failures come back as an error Result with a
 * short reason.
 */
#include "net/url_host.h"

#include <unicode/uidna.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "net/url_encode.h"

namespace terrix::net {
namespace {

using namespace url_encode;

bool is_forbidden_host(unsigned char c) {
  switch (c) {
    case 0x00:
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

bool is_forbidden_domain(unsigned char c) {
  // A domain refuses everything an opaque host does, plus C0 controls, DEL and '%'. The '%' check
  // works because percent-decoding has already run.
  return is_forbidden_host(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

using Ipv6 = std::array<std::uint16_t, 8>;

// Reads the dotted IPv4 tail of an IPv6 address ("::ffff:1.2.3.4", from p) into two pieces
// from piece on, and moves piece past them.
bool read_ipv4_tail(std::string_view in, std::size_t p, Ipv6& address, int& piece) {
  // The tail fills two pieces, so it must start at piece 6 or earlier.
  if (piece > 6) return false;
  int numbers_seen = 0;
  while (p < in.size()) {
    if (numbers_seen > 0) {
      // Numbers after the first must follow a dot, and a fifth number is refused.
      if (in[p] != '.' || numbers_seen == 4) return false;
      ++p;
    }
    if (p == in.size() || !is_ascii_digit(in[p])) return false;
    int number = -1;
    for (; p < in.size() && is_ascii_digit(in[p]); ++p) {
      // A number that is already 0 and gets another digit had a leading zero: "01" is refused, but
      // "0" alone is accepted.
      if (number == 0) return false;  // no leading zeros
      number = (number == -1 ? 0 : number * 10) + (in[p] - '0');
      if (number > 255) return false;
    }
    // Each number shifts into its piece high byte first, so "1.2" makes the piece 0x0102.
    address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + number);
    ++numbers_seen;
    if (numbers_seen == 2 || numbers_seen == 4) ++piece;
  }
  return numbers_seen == 4;
}

// Moves the pieces read after a "::" (at compress) to the end, leaving zeros in between.
void expand_compression(Ipv6& address, int piece, int compress) {
  // Example: "1::2" leaves {1,0,2,0,...}, piece 3 and compress 2. The single swap moves the 2 to
  // index 7, giving {1,0,0,0,0,0,0,2}.
  int swaps = piece - compress;
  for (int i = 7; i != 0 && swaps > 0; --i, --swaps)
    std::swap(address[i], address[compress + swaps - 1]);
}

// IPv6 text without the brackets → its eight pieces.
std::optional<Ipv6> read_ipv6(std::string_view in) {
  Ipv6 address{};
  int piece = 0;
  int compress = -1;
  std::size_t p = 0;
  auto at = [&](std::size_t i) -> int {
    return i < in.size() ? static_cast<unsigned char>(in[i]) : -1;
  };
  if (at(0) == ':') {
    if (at(1) != ':') return std::nullopt;
    p = 2;
    // A leading "::" counts as one zero piece before any digits are read, so "::1" puts the 1 at
    // piece 1 for expand_compression to move.
    compress = ++piece;
  }
  while (at(p) != -1) {
    if (piece == 8) return std::nullopt;
    if (at(p) == ':') {
      if (compress != -1) return std::nullopt;
      ++p;
      // Stepping past a piece here makes "::" stand for at least one zero piece. That is why nine
      // groups around a "::" hit the piece-8 check.
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    // At most four hex digits are read. With a fifth digit, as in "12345", the byte after them is
    // neither ':' nor the end, so the address is refused.
    for (; length < 4 && is_ascii_hex_digit(static_cast<char>(at(p))); ++p, ++length)
      value = value * 16 + static_cast<unsigned>(hex_value(static_cast<unsigned char>(at(p))));
    if (at(p) == '.') {
      // The digits just read as hex are reread from their start as the first decimal IPv4 number.
      // The tail must run to the end of the text, which is why the loop breaks.
      if (length == 0 || !read_ipv4_tail(in, p - length, address, piece)) return std::nullopt;
      break;
    }
    if (at(p) == ':') {
      // A single ':' that ends the text is refused.
      if (at(++p) == -1) return std::nullopt;
    } else if (at(p) != -1) {
      return std::nullopt;
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  if (compress != -1)
    expand_compression(address, piece, compress);
  else if (piece != 8)
    return std::nullopt;
  return address;
}

// The first longest run of two or more zero pieces as {start, length}; start -1 when none.
std::pair<int, int> longest_zero_run(const Ipv6& address) {
  // best_length starts at 1, so a lone zero piece is never compressed. The strict '>' keeps the
  // first of two equal runs: in {1,0,0,2,0,0,3,4} the run at index 1 wins.
  int best = -1, best_length = 1;
  for (int i = 0; i < 8;) {
    int j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length) {
      best = i;
      best_length = j - i;
    }
    i = j == i ? i + 1 : j;
  }
  return {best, best_length};
}

// The bracketed, compressed serialisation: lower-case hex, the longest zero run as "::".
std::string serialize_ipv6(const Ipv6& address) {
  auto [zeros, zeros_length] = longest_zero_run(address);
  std::string out = "[";
  for (int i = 0; i < 8; ++i) {
    if (i == zeros) {
      // A run at the start needs both colons. Elsewhere, the previous piece has already written
      // one ':'. A run that reaches the end gives "1::", because the loop ends right after the
      // jump.
      out += i == 0 ? "::" : ":";
      i += zeros_length - 1;
      continue;
    }
    char hex[4];
    // to_chars in base 16 writes lower-case digits with no leading zeros, and four characters hold
    // any 16-bit value.
    out.append(hex, std::to_chars(hex, hex + 4, address[i], 16).ptr);
    if (i != 7) out += ':';
  }
  return out + "]";
}

Result<std::string> parse_ipv6(std::string_view in) {
  auto address = read_ipv6(in);
  if (!address) return make_error("invalid IPv6 address");
  return serialize_ipv6(*address);
}

// One IPv4 part: decimal, "0x" hex or leading-zero octal. Large values saturate.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view s) {
  if (s.empty()) return std::nullopt;
  unsigned radix = 10;
  // "0x" alone leaves nothing to read and gives 0. "0" alone stays decimal. "09" is octal and is
  // refused at the '9'.
  if (s.size() >= 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    s.remove_prefix(2);
    radix = 16;
  } else if (s.size() >= 2 && s[0] == '0') {
    s.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (unsigned char c : s) {
    unsigned digit;
    if (radix == 16 && is_ascii_hex_digit(c))
      digit = static_cast<unsigned>(hex_value(c));
    else if (is_ascii_digit(c) && static_cast<unsigned>(c - '0') < radix)
      digit = c - '0';
    else
      return std::nullopt;
    // Once the value passes 2^40 it stops growing. This avoids 64-bit overflow, and the value
    // still stays above every IPv4 limit, which is at most 2^32.
    value = value > (1ULL << 40) ? value : value * radix + digit;
  }
  return value;
}

std::vector<std::string_view> split_dots(std::string_view s) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == '.') {
      // There is always at least one part: "" gives {""}, and "a." gives {"a", ""}.
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

bool ends_in_number(std::string_view domain) {
  auto parts = split_dots(domain);
  // One trailing dot is ignored, so "1.2.3.4." still ends in a number. The empty domain does not.
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  std::string_view last = parts.back();
  bool digits = !last.empty();
  for (unsigned char c : last) digits = digits && is_ascii_digit(c);
  // A last label like "0x1f" counts too, so "a.0x1f" is sent to parse_ipv4 and refused there,
  // because "a" is no number.
  return digits || parse_ipv4_number(last).has_value();
}

Result<std::string> parse_ipv4(std::string_view domain) {
  const Error bad = make_error("invalid IPv4 address");
  auto parts = split_dots(domain);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return bad;
  std::vector<std::uint64_t> numbers;
  for (auto part : parts) {
    auto n = parse_ipv4_number(part);
    if (!n) return bad;
    numbers.push_back(*n);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    // Every part but the last must fit in one byte.
    if (numbers[i] > 255) return bad;
  }
  if (numbers.back() >= (1ULL << (8 * (5 - numbers.size())))) return bad;
  std::uint64_t ipv4 = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) ipv4 += numbers[i] << (8 * (3 - i));
  std::string out;
  for (int shift = 24; shift >= 0; shift -= 8) {
    out += std::to_string((ipv4 >> shift) & 0xFF);
    if (shift) out += '.';
  }
  return out;
}

// Error bits the URL rules do not apply: CheckHyphens and VerifyDnsLength are false.
constexpr std::uint32_t kIgnoredIdnaErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

const UIDNA* idna() {
  // The function-local static opens the ICU instance once, even with concurrent first calls. Its
  // status is not checked; idna_convert treats a null instance as failure.
  static const UIDNA* instance = [] {
    UErrorCode status = U_ZERO_ERROR;
    return uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                               UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
                           &status);
  }();
  return instance;
}

bool is_ascii(std::string_view text) {
  for (unsigned char c : text) {
    if (c >= 0x80) return false;
  }
  return true;
}

using IdnaConversion = int32_t (*)(const UIDNA*, const char*, int32_t, char*, int32_t, UIDNAInfo*,
                                   UErrorCode*);

// Runs one of ICU's UTS #46 conversions over UTF-8 text and adds the errors it reports.
std::optional<std::string> idna_convert(IdnaConversion convert, std::string_view text,
                                        std::uint32_t& errors) {
  if (idna() == nullptr) return std::nullopt;
  // Output that needs more room than this makes ICU set a failure status, which is answered as
  // nullopt.
  std::string out(text.size() * 4 + 64, '\0');
  UIDNAInfo info = UIDNA_INFO_INITIALIZER;
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = convert(idna(), text.data(), static_cast<int32_t>(text.size()), out.data(),
                           static_cast<int32_t>(out.size()), &info, &status);
  if (U_FAILURE(status)) return std::nullopt;
  // Errors are OR-ed in, so the caller's earlier bits are kept.
  errors |= info.errors;
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// ICU 72 reports a Punycode label that decodes to one starting with "xn--" only as a hyphen
// error, which the URL rules mask; UTS #46 refuses such a label whatever CheckHyphens says.
bool decodes_to_xn_label(std::string_view ascii) {
  std::uint32_t errors = 0;
  auto unicode = idna_convert(uidna_nameToUnicodeUTF8, ascii, errors);
  // Text that cannot be decoded back is treated as such a label and refused.
  if (!unicode) return true;
  for (auto label : split_dots(*unicode)) {
    if (label.size() >= 4 && ascii_iequals(label.substr(0, 4), "xn--")) return true;
  }
  return false;
}

Result<std::string> domain_to_ascii(const std::string& domain) {
  const Error bad = make_error("invalid international domain name");
  std::string out;
  // An ASCII domain is only lower-cased: its "xn--" labels are kept as written, not checked
  // as Punycode.
  if (is_ascii(domain)) {
    out = ascii_lower(domain);
  } else {
    std::uint32_t errors = 0;
    auto ascii = idna_convert(uidna_nameToASCII_UTF8, domain, errors);
    // Any error bit outside the masked set refuses the domain.
    if (!ascii || (errors & ~kIgnoredIdnaErrors) != 0) return bad;
    // The extra decode runs only when the hyphen bit is set.
    if ((errors & UIDNA_ERROR_HYPHEN_3_4) != 0 && decodes_to_xn_label(*ascii)) return bad;
    out = std::move(*ascii);
  }
  // An empty result, for example from an empty host, is refused.
  if (out.empty()) return bad;
  return out;
}

Result<std::string> parse_opaque_host(std::string_view input) {
  for (unsigned char c : input) {
    if (is_forbidden_host(c)) return make_error("invalid host character");
  }
  // An opaque host is not percent-decoded; only C0 controls and non-ASCII bytes are encoded.
  return encode(input, Set::c0_control);
}

}  // namespace

Result<std::string> parse_host(std::string_view input, bool opaque) {
  if (!input.empty() && input.front() == '[') {
    // A lone "[" fails the ']' check, and the brackets are stripped before the address is read.
    if (input.back() != ']' || input.size() < 2) return make_error("invalid IPv6 address");
    return parse_ipv6(input.substr(1, input.size() - 2));
  }
  if (opaque) return parse_opaque_host(input);
  // Decoding happens before IDNA, so "%41" reaches it as "A" and is lower-cased to "a".
  auto ascii = domain_to_ascii(percent_decode(input));
  if (!ascii) return ascii;
  for (unsigned char c : ascii.value()) {
    // Forbidden bytes are checked after decoding, so a "%2F" that became '/' is refused.
    if (is_forbidden_domain(c)) return make_error("invalid domain character");
  }
  // Once the last label is numeric, the whole host must be valid IPv4 or it is refused.
  if (ends_in_number(ascii.value())) return parse_ipv4(ascii.value());
  return ascii;
}

}  // namespace terrix::net

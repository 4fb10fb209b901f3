/*
 * Parses an absolute URL in one pass with a state machine and serialises the resulting Url. The
 * constructor cleans the input, and run() feeds every byte and then -1, as the end of input, to
 * step, which hands each group of states to its handler. The handlers share buffer_ for the text
 * of the part being read and p_ for the position. A handler moves p_ back so the same byte is read
 * again in the next state, or forward to skip one. The Url accessors build pathname, search, hash,
 * href and origin from the stored parts.
 */
#include "net/url.h"

#include "net/url_encode.h"
#include "net/url_host.h"

namespace terrix::net {

using namespace url_encode;

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

namespace {

// file counts as special although it has no default port.
bool is_special_scheme(std::string_view s) { return s == "file" || default_port(s).has_value(); }

// Matching ignores case, so "%2E" and ".%2E" count as dot segments too.
bool is_single_dot(std::string_view s) { return s == "." || ascii_iequals(s, "%2e"); }
bool is_double_dot(std::string_view s) {
  return s == ".." || ascii_iequals(s, ".%2e") || ascii_iequals(s, "%2e.") ||
         ascii_iequals(s, "%2e%2e");
}
bool is_windows_drive_letter(std::string_view s) {
  // Both "C:" and "c|" qualify; end_segment turns the '|' of a first file segment into ':'.
  return s.size() == 2 && is_ascii_alpha(s[0]) && (s[1] == ':' || s[1] == '|');
}

// Drops leading and trailing C0 controls and blanks, and every tab and newline.
std::string clean_input(std::string_view in) {
  while (!in.empty() && static_cast<unsigned char>(in.front()) <= 0x20) in.remove_prefix(1);
  while (!in.empty() && static_cast<unsigned char>(in.back()) <= 0x20) in.remove_suffix(1);
  std::string out;
  for (char c : in) {
    if (c != '\t' && c != '\n' && c != '\r') out.push_back(c);
  }
  return out;
}

}  // namespace

class UrlParser {
 public:
  explicit UrlParser(std::string_view raw) : in_(clean_input(raw)) {}
  Result<Url> run();

 private:
  enum class State {
    scheme_start,
    scheme,
    special_authority_slashes,
    special_authority_ignore_slashes,
    path_or_authority,
    authority,
    host,
    port,
    file,
    file_slash,
    file_host,
    path_start,
    path,
    opaque_path,
    query,
    fragment
  };
  // -1 stands for the end of input, so every state sees the end as one more code unit; real bytes
  // read as 0 to 255.
  int at(std::size_t i) const { return i < in_.size() ? static_cast<unsigned char>(in_[i]) : -1; }
  bool special() const { return is_special_scheme(url_.scheme_); }
  // Where the authority, the port and each path segment end.
  bool ends_part(int c) const {
    // A backslash ends a part only under a special scheme.
    return c == -1 || c == '/' || c == '?' || c == '#' || (special() && c == '\\');
  }
  Result<void> step(int c);
  Result<void> scheme_states(int c);
  Result<void> authority_states(int c);
  Result<void> host_state(int c);
  Result<void> port_state(int c);
  Result<void> file_states(int c);
  void path_states(int c);
  void end_segment(int c);
  void query_states(int c);
  void start_query();
  void start_fragment();
  void shorten_path();
  void take_userinfo();
  // Parses buffer_ as the host and empties it.
  Result<void> set_host_from_buffer();

  std::string in_;
  // Index of the byte being read; handlers decrement it to reread that byte in the next state, or
  // increment it to skip the following one.
  std::size_t p_ = 0;
  State state_ = State::scheme_start;
  // Text of the part being read: scheme, userinfo, host, port, path segment or raw query.
  std::string buffer_;
  // Set by the first '@' and kept, so a later '@' is encoded into the userinfo and only the first
  // ':' across all userinfo parts starts the password.
  bool at_sign_seen_ = false;
  bool password_token_seen_ = false;
  // True between '[' and ']', so the colons of an IPv6 address do not start the port.
  bool inside_brackets_ = false;
  Url url_;
};

void UrlParser::shorten_path() {
  auto& path = url_.path_;
  if (url_.scheme_ == "file" && path.size() == 1 && path[0].size() == 2 &&
      is_ascii_alpha(path[0][0]) && path[0][1] == ':')
    return;
  if (!path.empty()) path.pop_back();
}

void UrlParser::take_userinfo() {
  // A second '@' means the earlier one belonged to the userinfo: it goes back in as "%40" ahead of
  // the text collected since.
  if (at_sign_seen_) buffer_.insert(0, "%40");
  at_sign_seen_ = true;
  for (unsigned char c : buffer_) {
    if (c == ':' && !password_token_seen_) {
      password_token_seen_ = true;
      continue;
    }
    append(password_token_seen_ ? url_.password_ : url_.username_, c, Set::userinfo);
  }
  buffer_.clear();
}

Result<void> UrlParser::set_host_from_buffer() {
  auto host = parse_host(buffer_, !special());
  // On a failed host parse, buffer_ is left as it was and the error is passed on.
  if (!host) return make_error(host.error());
  url_.host_ = std::move(host).value();
  buffer_.clear();
  return {};
}

// One state machine step per input code unit; each state group below follows the URL rules'
// states of the same names.
Result<void> UrlParser::step(int c) {
  switch (state_) {
    case State::scheme_start:
    case State::scheme:
      return scheme_states(c);
    case State::special_authority_slashes:
    case State::special_authority_ignore_slashes:
    case State::path_or_authority:
    case State::authority:
      return authority_states(c);
    case State::host:
      return host_state(c);
    case State::port:
      return port_state(c);
    case State::file:
    case State::file_slash:
    case State::file_host:
      return file_states(c);
    case State::path_start:
    case State::path:
    case State::opaque_path:
      path_states(c);
      return {};
    case State::query:
    case State::fragment:
      query_states(c);
      return {};
  }
  return {};
}

Result<void> UrlParser::scheme_states(int c) {
  const Error relative = make_error("relative URL without a base");
  if (state_ == State::scheme_start) {
    if (!is_ascii_alpha(static_cast<char>(c))) return relative;
    buffer_.push_back(ascii_lower(static_cast<char>(c)));
    state_ = State::scheme;
    return {};
  }
  if (is_ascii_alnum(static_cast<char>(c)) || c == '+' || c == '-' || c == '.') {
    buffer_.push_back(ascii_lower(static_cast<char>(c)));
    return {};
  }
  // Any other character, the end (-1) included, means the input has no scheme: "example.com/x"
  // fails at its '/'.
  if (c != ':') return relative;
  url_.scheme_ = std::move(buffer_);
  buffer_.clear();
  if (url_.scheme_ == "file") {
    state_ = State::file;
  } else if (special()) {
    state_ = State::special_authority_slashes;
  } else if (at(p_ + 1) == '/') {
    state_ = State::path_or_authority;
    ++p_;
  } else {
    url_.opaque_path_ = true;
    state_ = State::opaque_path;
  }
  return {};
}

Result<void> UrlParser::authority_states(int c) {
  switch (state_) {
    case State::special_authority_slashes:
      state_ = State::special_authority_ignore_slashes;
      // After "//" the second slash is skipped; otherwise c is read again by the next state, which
      // skips any run of slashes and backslashes, so "http:a" and "http:/\a" both reach the
      // authority.
      if (c == '/' && at(p_ + 1) == '/')
        ++p_;
      else
        --p_;
      break;
    case State::special_authority_ignore_slashes:
      if (c != '/' && c != '\\') {
        state_ = State::authority;
        --p_;
      }
      break;
    case State::path_or_authority:
      if (c == '/') {
        state_ = State::authority;
      } else {
        state_ = State::path;
        --p_;
      }
      break;
    default:  // authority: collects up to the last "@", then reads the host part again
      if (c == '@') {
        take_userinfo();
      } else if (ends_part(c)) {
        if (at_sign_seen_ && buffer_.empty()) return make_error("empty host");
        p_ -= buffer_.size() + 1;
        buffer_.clear();
        state_ = State::host;
      } else {
        buffer_.push_back(static_cast<char>(c));
      }
  }
  return {};
}

Result<void> UrlParser::host_state(int c) {
  if (c == ':' && !inside_brackets_) {
    if (buffer_.empty()) return make_error("empty host");
    if (auto r = set_host_from_buffer(); !r) return r;
    state_ = State::port;
  } else if (ends_part(c)) {
    // The terminator is read again in path_start; an empty host passes here only for non-special
    // schemes.
    --p_;
    if (special() && buffer_.empty()) return make_error("empty host");
    if (auto r = set_host_from_buffer(); !r) return r;
    state_ = State::path_start;
  } else {
    if (c == '[') inside_brackets_ = true;
    if (c == ']') inside_brackets_ = false;
    buffer_.push_back(static_cast<char>(c));
  }
  return {};
}

Result<void> UrlParser::port_state(int c) {
  const Error bad = make_error("invalid port number");
  if (is_ascii_digit(static_cast<char>(c))) {
    buffer_.push_back(static_cast<char>(c));
    return {};
  }
  if (!ends_part(c)) return bad;
  if (!buffer_.empty()) {
    unsigned long port = 0;
    for (char d : buffer_) {
      port = port * 10 + static_cast<unsigned long>(d - '0');
      // Checked after every digit, so a long run of digits fails before the sum can overflow:
      // "65536" fails, while "0080" gives 80.
      if (port > 65535) return bad;
    }
    if (default_port(url_.scheme_) == port)
      url_.port_.reset();
    else
      url_.port_ = static_cast<std::uint16_t>(port);
    buffer_.clear();
  }
  state_ = State::path_start;
  --p_;
  return {};
}

Result<void> UrlParser::file_states(int c) {
  bool slash = c == '/' || c == '\\';
  if (state_ == State::file || state_ == State::file_slash) {
    // A file URL always gets a host, empty unless file_host reads one.
    url_.host_ = "";
    if (slash) {
      state_ = state_ == State::file ? State::file_slash : State::file_host;
    } else {
      // With at most one slash after "file:", as in "file:x", the path starts here and c is read
      // again.
      state_ = State::path;
      --p_;
    }
    return {};
  }
  if (!slash && c != -1 && c != '?' && c != '#') {
    buffer_.push_back(static_cast<char>(c));
    return {};
  }
  --p_;
  // buffer_ is kept: path reads the terminator again, and end_segment makes "C:" the first path
  // segment.
  if (is_windows_drive_letter(buffer_)) {
    // "file://C:/x": the drive letter starts the path; it is no host.
    state_ = State::path;
    return {};
  }
  if (!buffer_.empty()) {
    if (auto r = set_host_from_buffer(); !r) return r;
    // "localhost" as a file host is stored as the empty host.
    if (url_.host_ == "localhost") url_.host_ = "";
  }
  state_ = State::path_start;
  return {};
}

void UrlParser::path_states(int c) {
  if (state_ == State::path_start) {
    if (special()) {
      state_ = State::path;
      if (c != '/' && c != '\\') --p_;
    } else if (c == '?') {
      start_query();
    } else if (c == '#') {
      start_fragment();
    } else if (c != -1) {
      state_ = State::path;
      if (c != '/') --p_;
    }
  } else if (state_ == State::path) {
    if (ends_part(c))
      end_segment(c);
    else
      append(buffer_, static_cast<unsigned char>(c), Set::path);
  } else if (c == '?') {
    start_query();
  } else if (c == '#') {
    start_fragment();
  } else if (c == ' ' && (at(p_ + 1) == '?' || at(p_ + 1) == '#')) {
    // Encoded so that the path keeps its last space when the href is parsed again without
    // its query or fragment (a trailing space would be trimmed).
    url_.opaque_ += "%20";
  } else if (c != -1) {
    append(url_.opaque_, static_cast<unsigned char>(c), Set::c0_control);
  }
}

// The segment in buffer_ ends at c: dot segments act on the path, any other is appended.
void UrlParser::end_segment(int c) {
  bool slash = c == '/' || (special() && c == '\\');
  if (is_double_dot(buffer_)) {
    shorten_path();
    if (!slash) url_.path_.emplace_back();
  } else if (is_single_dot(buffer_)) {
    if (!slash) url_.path_.emplace_back();
  } else {
    if (url_.scheme_ == "file" && url_.path_.empty() && is_windows_drive_letter(buffer_))
      buffer_[1] = ':';
    url_.path_.push_back(buffer_);
  }
  buffer_.clear();
  if (c == '?') start_query();
  if (c == '#') start_fragment();
}

void UrlParser::query_states(int c) {
  if (state_ == State::fragment) {
    if (c != -1) append(*url_.fragment_, static_cast<unsigned char>(c), Set::fragment);
    return;
  }
  if (c != '#' && c != -1) {
    buffer_.push_back(static_cast<char>(c));
    return;
  }
  *url_.query_ += encode(buffer_, special() ? Set::special_query : Set::query);
  buffer_.clear();
  if (c == '#') start_fragment();
}

void UrlParser::start_query() {
  // An empty query still exists: href writes "?" while search() gives "".
  url_.query_ = "";
  state_ = State::query;
}

void UrlParser::start_fragment() {
  url_.fragment_ = "";
  state_ = State::fragment;
}

Result<Url> UrlParser::run() {
  for (;; ++p_) {
    if (auto r = step(at(p_)); !r) return make_error(r.error());
    // A step that moved back before the end runs the end again.
    if (p_ >= in_.size()) break;
  }
  return std::move(url_);
}

Result<Url> parse_url(std::string_view input) { return UrlParser(input).run(); }

bool Url::is_special() const { return is_special_scheme(scheme_); }

std::optional<std::uint16_t> Url::effective_port() const {
  return port_ ? port_ : default_port(scheme_);
}

std::string Url::pathname() const {
  // An empty path_ gives "".
  if (opaque_path_) return opaque_;
  std::string out;
  for (const auto& segment : path_) out += "/" + segment;
  return out;
}

std::string Url::search() const { return query_ && !query_->empty() ? "?" + *query_ : ""; }
std::string Url::hash() const { return fragment_ && !fragment_->empty() ? "#" + *fragment_ : ""; }

std::string Url::href() const {
  std::string out = scheme_ + ":";
  if (host_) {
    out += "//";
    if (!username_.empty() || !password_.empty()) {
      out += username_;
      if (!password_.empty()) out += ":" + password_;
      out += "@";
    }
    out += *host_;
    if (port_) out += ":" + std::to_string(*port_);
  } else if (!opaque_path_ && path_.size() > 1 && path_[0].empty()) {
    out += "/.";
  }
  out += pathname();
  // Unlike search() and hash(), an empty query or fragment is still written with its '?' or '#'.
  if (query_) out += "?" + *query_;
  if (fragment_) out += "#" + *fragment_;
  return out;
}

std::string Url::origin() const {
  if (scheme_ == "blob") {
    // A blob URL takes the origin of the URL in its path when that one is http or https.
    auto inner = parse_url(pathname());
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return inner->origin();
    return "null";
  }
  // file and opaque schemes have no default port, so their origin is "null".
  if (!default_port(scheme_)) return "null";
  std::string out = scheme_ + "://" + host();
  // port_ holds only a non-default port, so a default port never appears here.
  if (port_) out += ":" + std::to_string(*port_);
  return out;
}

}  // namespace terrix::net

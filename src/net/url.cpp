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

bool is_special_scheme(std::string_view s) { return s == "file" || default_port(s).has_value(); }

bool is_single_dot(std::string_view s) { return s == "." || ascii_iequals(s, "%2e"); }
bool is_double_dot(std::string_view s) {
  return s == ".." || ascii_iequals(s, ".%2e") || ascii_iequals(s, "%2e.") ||
         ascii_iequals(s, "%2e%2e");
}
bool is_windows_drive_letter(std::string_view s) {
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
  int at(std::size_t i) const { return i < in_.size() ? static_cast<unsigned char>(in_[i]) : -1; }
  bool special() const { return is_special_scheme(url_.scheme_); }
  bool ends_segment(int c) const {
    return c == -1 || c == '/' || c == '?' || c == '#' || (special() && c == '\\');
  }
  void shorten_path();
  Result<void> step(int c);
  void take_userinfo();
  Result<void> set_host(std::string_view text);

  std::string in_;
  std::size_t p_ = 0;
  State state_ = State::scheme_start;
  std::string buffer_;
  bool at_sign_seen_ = false;
  bool password_token_seen_ = false;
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

Result<void> UrlParser::set_host(std::string_view text) {
  auto host = parse_host(text, !special());
  if (!host) return make_error(host.error());
  url_.host_ = std::move(host).value();
  return {};
}

Result<void> UrlParser::step(int c) {
  switch (state_) {
    case State::scheme_start:
      if (c != -1 && is_ascii_alpha(static_cast<char>(c))) {
        buffer_.push_back(ascii_lower(static_cast<char>(c)));
        state_ = State::scheme;
        return {};
      }
      return make_error("relative URL without a base");
    case State::scheme:
      if (c != -1 && (is_ascii_alpha(static_cast<char>(c)) ||
                      is_ascii_digit(static_cast<char>(c)) || c == '+' || c == '-' || c == '.')) {
        buffer_.push_back(ascii_lower(static_cast<char>(c)));
        return {};
      }
      if (c != ':') return make_error("relative URL without a base");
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
    case State::special_authority_slashes:
      state_ = State::special_authority_ignore_slashes;
      if (c == '/' && at(p_ + 1) == '/')
        ++p_;
      else
        --p_;
      return {};
    case State::special_authority_ignore_slashes:
      if (c != '/' && c != '\\') {
        state_ = State::authority;
        --p_;
      }
      return {};
    case State::path_or_authority:
      if (c == '/') {
        state_ = State::authority;
      } else {
        state_ = State::path;
        --p_;
      }
      return {};
    case State::authority:
      if (c == '@') {
        take_userinfo();
      } else if (c == -1 || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
        if (at_sign_seen_ && buffer_.empty()) return make_error("empty host");
        p_ -= buffer_.size() + 1;
        buffer_.clear();
        state_ = State::host;
      } else {
        buffer_.push_back(static_cast<char>(c));
      }
      return {};
    case State::host:
      if (c == ':' && !inside_brackets_) {
        if (buffer_.empty()) return make_error("empty host");
        if (auto r = set_host(buffer_); !r) return r;
        buffer_.clear();
        state_ = State::port;
      } else if (c == -1 || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
        --p_;
        if (special() && buffer_.empty()) return make_error("empty host");
        if (auto r = set_host(buffer_); !r) return r;
        buffer_.clear();
        state_ = State::path_start;
      } else {
        if (c == '[') inside_brackets_ = true;
        if (c == ']') inside_brackets_ = false;
        buffer_.push_back(static_cast<char>(c));
      }
      return {};
    case State::port:
      if (c != -1 && is_ascii_digit(static_cast<char>(c))) {
        buffer_.push_back(static_cast<char>(c));
      } else if (c == -1 || c == '/' || c == '?' || c == '#' || (special() && c == '\\')) {
        if (!buffer_.empty()) {
          unsigned long port = 0;
          for (char d : buffer_) {
            port = port * 10 + static_cast<unsigned long>(d - '0');
            if (port > 65535) return make_error("invalid port number");
          }
          if (default_port(url_.scheme_) == port)
            url_.port_.reset();
          else
            url_.port_ = static_cast<std::uint16_t>(port);
          buffer_.clear();
        }
        state_ = State::path_start;
        --p_;
      } else {
        return make_error("invalid port number");
      }
      return {};
    case State::file:
      url_.host_ = "";
      if (c == '/' || c == '\\') {
        state_ = State::file_slash;
      } else {
        state_ = State::path;
        --p_;
      }
      return {};
    case State::file_slash:
      if (c == '/' || c == '\\') {
        state_ = State::file_host;
      } else {
        state_ = State::path;
        --p_;
      }
      return {};
    case State::file_host:
      if (c == -1 || c == '/' || c == '\\' || c == '?' || c == '#') {
        --p_;
        if (is_windows_drive_letter(buffer_)) {
          state_ = State::path;
        } else if (buffer_.empty()) {
          url_.host_ = "";
          state_ = State::path_start;
        } else {
          if (auto r = set_host(buffer_); !r) return r;
          if (url_.host_ == "localhost") url_.host_ = "";
          buffer_.clear();
          state_ = State::path_start;
        }
      } else {
        buffer_.push_back(static_cast<char>(c));
      }
      return {};
    case State::path_start:
      if (special()) {
        state_ = State::path;
        if (c != '/' && c != '\\') --p_;
      } else if (c == '?') {
        url_.query_ = "";
        state_ = State::query;
      } else if (c == '#') {
        url_.fragment_ = "";
        state_ = State::fragment;
      } else if (c != -1) {
        state_ = State::path;
        if (c != '/') --p_;
      }
      return {};
    case State::path:
      if (ends_segment(c)) {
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
        if (c == '?') {
          url_.query_ = "";
          state_ = State::query;
        } else if (c == '#') {
          url_.fragment_ = "";
          state_ = State::fragment;
        }
      } else {
        append(buffer_, static_cast<unsigned char>(c), Set::path);
      }
      return {};
    case State::opaque_path:
      if (c == '?') {
        url_.query_ = "";
        state_ = State::query;
      } else if (c == '#') {
        url_.fragment_ = "";
        state_ = State::fragment;
      } else if (c == ' ' && (at(p_ + 1) == '?' || at(p_ + 1) == '#')) {
        // Encoded so that the path keeps its last space when the href is parsed again without
        // its query or fragment (a trailing space would be trimmed).
        url_.opaque_ += "%20";
      } else if (c != -1) {
        append(url_.opaque_, static_cast<unsigned char>(c), Set::c0_control);
      }
      return {};
    case State::query:
      if (c == '#' || c == -1) {
        *url_.query_ += encode(buffer_, special() ? Set::special_query : Set::query);
        buffer_.clear();
        if (c == '#') {
          url_.fragment_ = "";
          state_ = State::fragment;
        }
      } else {
        buffer_.push_back(static_cast<char>(c));
      }
      return {};
    case State::fragment:
      if (c != -1) append(*url_.fragment_, static_cast<unsigned char>(c), Set::fragment);
      return {};
  }
  return {};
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
  if (query_) out += "?" + *query_;
  if (fragment_) out += "#" + *fragment_;
  return out;
}

std::string Url::origin() const {
  if (scheme_ == "blob") {
    auto inner = parse_url(pathname());
    if (inner && (inner->scheme() == "http" || inner->scheme() == "https")) return inner->origin();
    return "null";
  }
  if (!default_port(scheme_)) return "null";
  std::string out = scheme_ + "://" + host();
  if (port_) out += ":" + std::to_string(*port_);
  return out;
}

}  // namespace terrix::net

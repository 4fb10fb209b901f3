/*
 * Wraps one libcurl easy handle per client. create() sets the fixed options and points curl's
 * header, body and progress callbacks at the client, and prepare() sets what depends on the
 * request. The exchange then runs inside perform(), or on a multi handle that advance(), wait(),
 * wake() and resume() drive. Header bytes pass through the head parser, body bytes go straight to
 * the sink, and end() records curl's result for outcome() to judge.
 */
#include "net/http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <mutex>

namespace terrix::net {

// Functions in the form curl calls back, each given the client as its user pointer; as a nested
// member they reach its private state.
struct HttpClient::Callbacks {
  static_assert(sizeof(HttpClient::error_) >= CURL_ERROR_SIZE);

  // Any count other than size * count, here 0 for a malformed head, makes curl end the transfer
  // with an error.
  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpClient*>(user);
    self->head_.feed(std::string_view(data, size * count));
    if (self->head_.malformed()) return 0;  // ends the transfer
    if (self->head_.complete() && !self->head_delivered_) {
      self->head_delivered_ = true;
      self->sink_->on_head(self->head_.status(), self->head_.fields());
    }
    return size * count;
  }
  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<HttpClient*>(user);
    // On a pause curl keeps these bytes and hands them over again after resume().
    return self->sink_->on_body(std::string_view(data, size * count)) ? size * count
                                                                      : CURL_WRITEFUNC_PAUSE;
  }
  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<HttpClient*>(user);
    // Nonzero ends the transfer as aborted by callback; curl calls this only because create()
    // turns progress reporting on.
    return self->should_abort_ && self->should_abort_() ? 1 : 0;
  }
};

namespace {

// Applies options in order until one fails; answers curl's description of that failure.
class Options {
 public:
  explicit Options(CURL* curl) : curl_(curl) {}
  template <typename T>
  Options& set(CURLoption option, T value) {
    // Once one call fails the rest are skipped, so result() describes the first failure.
    if (code_ == CURLE_OK) code_ = curl_easy_setopt(curl_, option, value);
    return *this;
  }
  Result<void> result() const {
    if (code_ != CURLE_OK) return make_error(curl_easy_strerror(code_));
    return {};
  }

 private:
  CURL* curl_;
  CURLcode code_ = CURLE_OK;
};

// curl_global_init runs once per process, and its result is kept, so after a failure every later
// create() fails with the same description.
Result<void> global_init() {
  static std::once_flag once;
  static CURLcode code = CURLE_OK;
  std::call_once(once, [] { code = curl_global_init(CURL_GLOBAL_DEFAULT); });
  if (code != CURLE_OK) return make_error(curl_easy_strerror(code));
  return {};
}

bool all_blank(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) { return c == ' ' || c == '\t'; });
}

}  // namespace

std::string header_line(std::string_view name, std::string_view value) {
  // ("X-A", " \t") gives "X-A;", and ("X-A", "1") gives "X-A: 1"; an empty value also takes the
  // first form.
  return all_blank(value) ? std::string(name) + ";" : std::string(name) + ": " + std::string(value);
}

Result<std::unique_ptr<HttpClient>> HttpClient::create(const ClientConfig& config,
                                                       const ConnectionRules& rules,
                                                       std::function<bool()> should_abort) {
  if (auto ready = global_init(); !ready) return make_error(ready.error());
  // The client owns the handle and lists from here on, so each early return below frees them
  // through the destructor.
  std::unique_ptr<HttpClient> client(new HttpClient());
  client->should_abort_ = std::move(should_abort);
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return make_error("could not initialise the transfer handle");
  client->curl_ = curl;
  curl_slist* connect_to = nullptr;
  for (const auto& entry : config.connect_to)
    connect_to = curl_slist_append(connect_to, entry.c_str());
  client->connect_to_ = connect_to;

  Options options(curl);
  // The empty proxy string keeps curl from taking a proxy from the environment. The callbacks'
  // data pointer is the client, whose heap address stays fixed once create() returns it.
  options.set(CURLOPT_PROXY, "")
      .set(CURLOPT_FOLLOWLOCATION, 0L)
      .set(CURLOPT_PROTOCOLS_STR, config.protocols.c_str())
      .set(CURLOPT_REDIR_PROTOCOLS_STR, config.protocols.c_str())
      .set(CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED))
      .set(CURLOPT_TIMEOUT_MS, 0L)
      .set(CURLOPT_LOW_SPEED_LIMIT, 0L)
      // curl reads 0 as its default limit, so "no limit" is the largest one.
      .set(CURLOPT_CONNECTTIMEOUT_MS,
           rules.connect_timeout_ms > 0 ? rules.connect_timeout_ms : static_cast<long>(INT_MAX))
      .set(CURLOPT_FRESH_CONNECT, 1L)
      .set(CURLOPT_FORBID_REUSE, 1L)
      .set(CURLOPT_SSL_SESSIONID_CACHE, 0L)
      .set(CURLOPT_SSL_VERIFYPEER, 1L)
      .set(CURLOPT_SSL_VERIFYHOST, 2L)
      .set(CURLOPT_NOSIGNAL, 1L)
      .set(CURLOPT_TCP_KEEPALIVE, 1L)
      .set(CURLOPT_ERRORBUFFER, client->error_)
      .set(CURLOPT_HEADERFUNCTION, &Callbacks::on_header)
      .set(CURLOPT_HEADERDATA, client.get())
      .set(CURLOPT_WRITEFUNCTION, &Callbacks::on_body)
      .set(CURLOPT_WRITEDATA, client.get())
      .set(CURLOPT_NOPROGRESS, 0L)
      .set(CURLOPT_XFERINFOFUNCTION, &Callbacks::on_progress)
      .set(CURLOPT_XFERINFODATA, client.get());
  // Left alone, curl negotiates HTTP/2 where it can.
  if (!rules.allow_http2)
    options.set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
  if (!config.ca_file.empty()) {
    // The file replaces the system's trust store rather than adding to it.
    options.set(CURLOPT_CAINFO, config.ca_file.c_str()).set(CURLOPT_CAPATH, nullptr);
  }
  if (connect_to != nullptr) options.set(CURLOPT_CONNECT_TO, connect_to);
  if (auto set = options.result(); !set) return make_error(set.error());
  return client;
}

// The easy handle leaves the multi handle before either is cleaned up, and the lists are freed
// only after the handle that uses them is gone.
HttpClient::~HttpClient() {
  auto* curl = static_cast<CURL*>(curl_);
  if (multi_ != nullptr) {
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), curl);
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
  }
  if (curl != nullptr) curl_easy_cleanup(curl);
  curl_slist_free_all(static_cast<curl_slist*>(connect_to_));
  curl_slist_free_all(static_cast<curl_slist*>(header_list_));
}

Result<void> HttpClient::prepare(HttpRequest request, ResponseSink& sink) {
  // Kept in the client because curl is given pointers into it, among them the body, which curl
  // does not copy.
  request_ = std::move(request);
  sink_ = &sink;
  auto* curl = static_cast<CURL*>(curl_);
  curl_slist* headers = nullptr;
  for (const auto& line : request_.header_lines) headers = curl_slist_append(headers, line.c_str());
  header_list_ = headers;

  Options options(curl);
  options.set(CURLOPT_URL, request_.url.c_str()).set(CURLOPT_HTTPHEADER, headers);
  // HEAD asks for no body, and a GET without a body is a plain GET. Every other method, or a GET
  // with a body, sends its own method word.
  if (request_.method == "HEAD") {
    options.set(CURLOPT_NOBODY, 1L);
  } else if (request_.method == "GET" && !request_.body) {
    options.set(CURLOPT_HTTPGET, 1L);
  } else {
    options.set(CURLOPT_CUSTOMREQUEST, request_.method.c_str());
  }
  if (request_.body) {
    // The client holds the request until it ends, so curl need not copy the body.
    options.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body->size()))
        .set(CURLOPT_POSTFIELDS, request_.body->data());
  }
  return options.result();
}

void HttpClient::end(int code) { code_ = code; }

std::optional<TransferFailure> HttpClient::perform(HttpRequest request, ResponseSink& sink) {
  if (auto prepared = prepare(std::move(request), sink); !prepared)
    return TransferFailure{false, prepared.error()};
  // Blocks until the exchange ends; every sink call happens inside this call.
  end(curl_easy_perform(static_cast<CURL*>(curl_)));
  return outcome();
}

Result<void> HttpClient::start(HttpRequest request, ResponseSink& sink) {
  if (auto prepared = prepare(std::move(request), sink); !prepared) return prepared;
  CURLM* multi = curl_multi_init();
  if (multi == nullptr) return make_error("could not initialise the transfer handle");
  multi_ = multi;
  if (curl_multi_add_handle(multi, static_cast<CURL*>(curl_)) != CURLM_OK) {
    curl_multi_cleanup(multi);
    multi_ = nullptr;
    return make_error("could not start the transfer");
  }
  return {};
}

bool HttpClient::advance() {
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  // Does whatever network work is ready without blocking, and the sink callbacks run inside it.
  // The end is taken from the DONE message, not from the running count.
  curl_multi_perform(multi, &running);
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
    if (message->msg == CURLMSG_DONE) end(message->data.result);
  }
  return code_.has_value();
}

void HttpClient::wait(int timeout_ms) {
  curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, timeout_ms, nullptr);
}

void HttpClient::wake() { curl_multi_wakeup(static_cast<CURLM*>(multi_)); }

void HttpClient::resume() { curl_easy_pause(static_cast<CURL*>(curl_), CURLPAUSE_CONT); }

std::optional<TransferFailure> HttpClient::outcome() const {
  const auto code = static_cast<CURLcode>(code_.value_or(CURLE_OK));
  // Success needs both curl's OK and a delivered head. A connection that closes before the head is
  // complete gives OK from curl but still fails here.
  if (code == CURLE_OK && head_delivered_) return std::nullopt;
  TransferFailure failure;
  failure.after_head = head_delivered_;
  // Named first, since curl's own code would then only say that the header callback stopped the
  // transfer.
  if (head_.malformed()) {
    failure.reason = "the answer's head is malformed";
  } else if (code == CURLE_OK) {
    failure.reason = "the answer ended before its head was complete";
  } else {
    // Uses curl's detailed message when it wrote one, otherwise the generic text for the code. The
    // buffer starts zeroed, so an empty buffer means curl wrote nothing.
    failure.reason = error_[0] != '\0' ? error_ : curl_easy_strerror(code);
  }
  return failure;
}

}  // namespace terrix::net

#include "plugins/http/transfer.h"

#include <algorithm>
#include <utility>

#include "net/http_head.h"
#include "plugins/http/redirect.h"

namespace terrix::plugins {
namespace {

constexpr int kPollMilliseconds = 100;

bool hidden_from_scripts(std::string_view name) {
  return ascii_iequals(name, "set-cookie") || ascii_iequals(name, "set-cookie2");
}

// Framing and cookie headers are curl's business, never the page's.
bool sent_by_curl_only(std::string_view name) {
  static constexpr std::string_view kNames[] = {
      "host",    "content-length", "transfer-encoding", "connection", "keep-alive", "te", "trailer",
      "upgrade", "expect",         "accept-encoding",   "cookie",     "cookie2"};
  for (const auto candidate : kNames) {
    if (ascii_iequals(name, candidate)) return true;
  }
  return false;
}

}  // namespace

// The easy handle of one hop with what it points to.
struct Transfer::Easy {
  CURLM* multi = nullptr;
  CURL* handle = nullptr;
  curl_slist* headers = nullptr;
  curl_slist* connect_to = nullptr;
  std::string url;
  char error[CURL_ERROR_SIZE] = {};
  net::HeadParser head;
  std::optional<std::string> redirect_to;  // set when the head is a redirect to follow
  std::optional<CURLcode> result;

  ~Easy() {
    if (handle != nullptr) {
      curl_multi_remove_handle(multi, handle);
      curl_easy_cleanup(handle);
    }
    if (multi != nullptr) curl_multi_cleanup(multi);
    curl_slist_free_all(headers);
    curl_slist_free_all(connect_to);
  }

  std::string failure() const {
    const std::string detail = head.malformed()   ? "the answer's head is malformed"
                               : error[0] != '\0' ? error
                                                  : curl_easy_strerror(*result);
    return "http: network error: " + detail;
  }
};

namespace {

// The Location of a redirect head resolved against the hop's URL, as curl would
// follow it; nullopt when there is none or it does not resolve.
std::optional<std::string> redirect_target(const Transfer::Easy& easy) {
  const auto& fields = easy.head.fields();
  const auto location = std::find_if(fields.rbegin(), fields.rend(), [](const auto& field) {
    return ascii_iequals(field.name, "location");
  });
  if (location == fields.rend()) return std::nullopt;
  CURLU* url = curl_url();
  std::optional<std::string> target;
  char* text = nullptr;
  if (curl_url_set(url, CURLUPART_URL, easy.url.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location->value.c_str(), CURLU_NON_SUPPORT_SCHEME) ==
          CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    target = text;
  }
  curl_free(text);
  curl_url_cleanup(url);
  return target;
}

}  // namespace

Transfer::Transfer(FetchRequest request, HttpScope scope, TransportSettings settings,
                   const host::Runtime& runtime)
    : request_(std::move(request)),
      scope_(std::move(scope)),
      settings_(std::move(settings)),
      runtime_(runtime) {}

Transfer::~Transfer() = default;

std::string Transfer::abort_reason() const {
  return runtime_.quitting() ? kQuittingText : kAbortedText;
}

Result<void> Transfer::start_hop(const FetchRequest& request) {
  auto easy = std::make_unique<Easy>();
  easy->multi = curl_multi_init();
  easy->handle = curl_easy_init();
  if (easy->multi == nullptr || easy->handle == nullptr) {
    return make_error("http: cannot create a transfer");
  }
  CURL* h = easy->handle;
  easy->url = request.url.href();
  curl_easy_setopt(h, CURLOPT_URL, easy->url.c_str());
  curl_easy_setopt(h, CURLOPT_PROXY, "");
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, settings_.connect_timeout_seconds);
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, easy->error);
  if (settings_.ca_file) {
    curl_easy_setopt(h, CURLOPT_CAINFO, settings_.ca_file->c_str());
    curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
  }
  for (const auto& entry : settings_.connect_to) {
    easy->connect_to = curl_slist_append(easy->connect_to, entry.c_str());
  }
  curl_easy_setopt(h, CURLOPT_CONNECT_TO, easy->connect_to);

  easy->headers = curl_slist_append(easy->headers, "Expect:");
  for (const auto& [name, value] : request.headers) {
    if (sent_by_curl_only(name)) continue;
    // "name;" is curl's spelling of a field with an empty value; "name:" would drop it.
    const std::string line = value.empty() ? name + ";" : name + ": " + value;
    easy->headers = curl_slist_append(easy->headers, line.c_str());
  }
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, easy->headers);

  if (request.method == "GET") {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "HEAD") {
    curl_easy_setopt(h, CURLOPT_NOBODY, 1L);
  } else {
    curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  if (request.body) {
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
    curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, request.body->data());
  } else if (request.method == "POST" || request.method == "PUT") {
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(0));
    curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, "");
  }

  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Transfer::on_header);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Transfer::on_body);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, this);
  if (curl_multi_add_handle(easy->multi, h) != CURLM_OK) {
    return make_error("http: cannot start a transfer");
  }
  {
    const std::lock_guard lock(mutex_);
    multi_ = easy->multi;
    buffer_.clear();
  }
  easy_ = std::move(easy);
  return {};
}

void Transfer::end_hop() {
  {
    const std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }
  easy_.reset();
}

Transfer::Pump Transfer::pump(bool until_head) {
  for (;;) {
    int running = 0;
    curl_multi_perform(easy_->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(easy_->multi, &queued)) {
      if (message->msg == CURLMSG_DONE) easy_->result = message->data.result;
    }
    if (until_head && easy_->head.complete()) return Pump::head;
    if (easy_->result) return Pump::finished;
    bool unpause = false;
    {
      const std::lock_guard lock(mutex_);
      if (cancelled_ || runtime_.quitting()) return Pump::aborted;
      unpause = std::exchange(unpause_requested_, false);
    }
    // Outside the lock: resuming may call on_body at once.
    if (unpause) curl_easy_pause(easy_->handle, CURLPAUSE_CONT);
    curl_multi_poll(easy_->multi, nullptr, 0, kPollMilliseconds, nullptr);
  }
}

Result<ResponseHead> Transfer::exchange_head() {
  FetchRequest current = request_;
  for (int redirects = 0;; ++redirects) {
    if (auto started = start_hop(current); !started) return make_error(started.error());
    switch (pump(true)) {
      case Pump::aborted:
        return make_error(abort_reason());
      case Pump::finished:
        if (*easy_->result != CURLE_OK || !easy_->head.complete())
          return make_error(easy_->failure());
        break;
      case Pump::head:
        break;
    }
    if (!easy_->redirect_to) {
      ResponseHead head{easy_->head.status(), easy_->head.reason(), current.url.href(), {}};
      for (const auto& field : easy_->head.fields()) {
        if (!hidden_from_scripts(field.name)) head.headers.emplace_back(field.name, field.value);
      }
      return head;
    }
    if (redirects == kMaxRedirects) return make_error("http: too many redirects");
    auto next = check_request_url(*easy_->redirect_to, scope_);
    const long status = easy_->head.status();
    end_hop();
    if (!next) return make_error("http: redirect refused: " + next.error().substr(6));
    current = redirect_request(current, status, std::move(next).value());
  }
}

void Transfer::run(HeadCallback on_head) {
  bool cancelled = false;
  {
    const std::lock_guard lock(mutex_);
    cancelled = cancelled_;
  }
  auto head = cancelled ? Result<ResponseHead>(make_error(kAbortedText)) : exchange_head();
  if (!head) {
    end_hop();
    const std::string error = head.error();
    on_head(std::move(head));
    // A read of this body, pending or later, gets the send's failure.
    {
      const std::lock_guard lock(mutex_);
      released_ = true;
    }
    finish_body(error);
    return;
  }
  on_head(std::move(head));
  stream_body();
  end_hop();
}

void Transfer::stream_body() {
  switch (pump(false)) {
    case Pump::aborted:
      finish_body(abort_reason());
      return;
    case Pump::finished:
      finish_body(*easy_->result == CURLE_OK ? std::nullopt : std::optional(easy_->failure()));
      return;
    case Pump::head:
      return;
  }
}

void Transfer::finish_body(std::optional<std::string> error) {
  std::unique_lock lock(mutex_);
  body_ended_ = true;
  body_error_ = std::move(error);
  deliver_pending(lock);
}

void Transfer::cancel() {
  std::unique_lock lock(mutex_);
  cancelled_ = true;
  if (multi_ != nullptr) curl_multi_wakeup(multi_);
  if (!body_ended_) {
    body_ended_ = true;
    body_error_ = kAbortedText;
    buffer_.clear();
  }
  deliver_pending(lock);
}

void Transfer::read_body(ChunkCallback on_chunk) {
  std::unique_lock lock(mutex_);
  if (pending_read_) {
    lock.unlock();
    on_chunk(make_error("http: a read of this body is already pending"));
    return;
  }
  pending_read_ = std::move(on_chunk);
  deliver_pending(lock);
}

bool Transfer::released() const {
  const std::lock_guard lock(mutex_);
  return released_;
}

void Transfer::deliver_pending(std::unique_lock<std::mutex>& lock) {
  if (!pending_read_) return;
  Result<BodyChunk> chunk = BodyChunk{};
  if (!buffer_.empty()) {
    chunk = BodyChunk{std::exchange(buffer_, {}), false};
    if (paused_) {
      paused_ = false;
      unpause_requested_ = true;
      if (multi_ != nullptr) curl_multi_wakeup(multi_);
    }
  } else if (body_ended_) {
    released_ = true;
    if (body_error_) {
      chunk = make_error(*body_error_);
    } else {
      chunk = BodyChunk{"", true};
    }
  } else {
    return;
  }
  auto callback = std::exchange(pending_read_, nullptr);
  lock.unlock();
  callback(std::move(chunk));
  lock.lock();
}

std::size_t Transfer::on_header(char* data, std::size_t size, std::size_t count, void* self) {
  auto& easy = *static_cast<Transfer*>(self)->easy_;
  const std::size_t length = size * count;
  const bool was_complete = easy.head.complete();
  easy.head.feed(std::string_view(data, length));
  if (easy.head.malformed()) return 0;  // ends the hop
  if (!was_complete && easy.head.complete() && is_redirect_status(easy.head.status()))
    easy.redirect_to = redirect_target(easy);
  return length;
}

std::size_t Transfer::on_body(char* data, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<Transfer*>(self);
  const std::size_t length = size * count;
  // The body of a redirect answer is never read.
  if (transfer.easy_->redirect_to) return length;
  std::unique_lock lock(transfer.mutex_);
  if (transfer.body_ended_) return length;
  if (transfer.buffer_.size() >= kChunkBytes) {
    transfer.paused_ = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  transfer.buffer_.append(data, length);
  transfer.deliver_pending(lock);
  return length;
}

}  // namespace terrix::plugins

/*
 * Carries out one fetch over a chain of hops, each with its own HTTP client. run calls
 * exchange_head on the worker thread, which starts a Hop and pumps its client until the head
 * arrives. It then either returns that head or checks the redirect and follows it with a fresh
 * hop, after which stream_body pumps the last hop to its end. Client callbacks reach take_body
 * through the Hop and fill buffer_, while read_body, cancel and deliver_pending hand the buffered
 * bytes, the end or the failure to the one pending read under mutex_. A full buffer pauses the
 * client until a read empties it, and pump then resumes it on the worker.
 */
#include "plugins/http/transfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <utility>

#include "plugins/http/redirect.h"

namespace terrix::plugins {
namespace {

// The length of each wait on the client before pump checks again for cancel, quitting and resume
// requests.
constexpr int kPollMilliseconds = 100;

// Cookie-setting fields are left out of the head given to the page.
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

// The Location of a redirect head resolved against the hop's URL, as curl would
// follow it; nullopt when there is none or it does not resolve.
std::optional<std::string> redirect_target(const std::string& hop_url,
                                           const std::vector<net::HeaderField>& fields) {
  // The search runs from the end, so when there are several Location fields the last one wins.
  const auto location = std::find_if(fields.rbegin(), fields.rend(), [](const auto& field) {
    return ascii_iequals(field.name, "location");
  });
  if (location == fields.rend()) return std::nullopt;
  CURLU* url = curl_url();
  std::optional<std::string> target;
  char* text = nullptr;
  // Resolves the Location relative to the hop's URL. CURLU_NON_SUPPORT_SCHEME lets a target whose
  // scheme curl does not support still resolve, leaving its refusal to the scope check. If any
  // step fails, target stays empty, the hop is not treated as a redirect, and its head reaches the
  // page as the final answer.
  if (curl_url_set(url, CURLUPART_URL, hop_url.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location->value.c_str(), CURLU_NON_SUPPORT_SCHEME) ==
          CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK) {
    target = text;
  }
  curl_free(text);
  curl_url_cleanup(url);
  return target;
}

// The exchange of one request: the page's headers less those curl frames itself, and
// the empty body fetch sends with a POST or PUT that has none.
net::HttpRequest hop_request(const FetchRequest& request) {
  // curl treats the empty "Expect:" line as removing that header, so a body goes out without
  // waiting for a 100 Continue.
  net::HttpRequest out{request.method, request.url.href(), {"Expect:"}, request.body};
  for (const auto& [name, value] : request.headers) {
    if (!sent_by_curl_only(name)) out.header_lines.push_back(net::header_line(name, value));
  }
  if (!out.body && (request.method == "POST" || request.method == "PUT")) out.body.emplace();
  return out;
}

}  // namespace

// One hop's client and what its answer said so far.
struct Transfer::Hop final : net::ResponseSink {
  Hop(Transfer& owner, std::string hop_url) : transfer(owner), url(std::move(hop_url)) {}

  // head_complete lets pump stop at the head. The redirect target is resolved here, while the
  // fields are at hand, so exchange_head only reads redirect_to.
  void on_head(int, const std::vector<net::HeaderField>& fields) override {
    head_complete = true;
    if (is_redirect_status(client->head().status())) redirect_to = redirect_target(url, fields);
  }
  // A redirect's bytes are accepted and not kept, so they neither fill buffer_ nor pause the
  // client.
  bool on_body(std::string_view bytes) override {
    // The body of a redirect answer is never read.
    return redirect_to.has_value() || transfer.take_body(bytes);
  }
  std::string failure() const { return "http: network error: " + client->outcome()->reason; }

  Transfer& transfer;
  const std::string url;
  std::unique_ptr<net::HttpClient> client;
  bool head_complete = false;
  std::optional<std::string> redirect_to;  // set when the head is a redirect to follow
};

Transfer::Transfer(FetchRequest request, HttpScope scope, net::ClientConfig client,
                   const host::Runtime& runtime)
    : request_(std::move(request)),
      scope_(std::move(scope)),
      client_(std::move(client)),
      runtime_(runtime) {}

Transfer::~Transfer() = default;

std::string Transfer::abort_reason() const {
  return runtime_.quitting() ? kQuittingText : kAbortedText;
}

// running_ is set only after start succeeds, so cancel wakes only a started client. Clearing
// buffer_ keeps bytes of an earlier hop from reaching the page.
Result<void> Transfer::start_hop(const FetchRequest& request) {
  auto hop = std::make_unique<Hop>(*this, request.url.href());
  auto client = net::HttpClient::create(client_, kConnection);
  if (!client) return make_error("http: cannot create a transfer: " + client.error());
  hop->client = std::move(client).value();
  if (auto started = hop->client->start(hop_request(request), *hop); !started)
    return make_error("http: cannot start a transfer: " + started.error());
  {
    const std::lock_guard lock(mutex_);
    running_ = hop->client.get();
    buffer_.clear();
  }
  hop_ = std::move(hop);
  return {};
}

// running_ is cleared under the lock before the hop is destroyed, so cancel never wakes a client
// that is gone.
void Transfer::end_hop() {
  {
    const std::lock_guard lock(mutex_);
    running_ = nullptr;
  }
  hop_.reset();
}

// When until_head is set, pump returns head as soon as the head is in, even if the same advance
// ended the hop. Otherwise it runs until the client ends, the transfer is cancelled or the runtime
// quits.
Transfer::Pump Transfer::pump(bool until_head) {
  net::HttpClient& client = *hop_->client;
  for (;;) {
    const bool ended = client.advance();
    if (until_head && hop_->head_complete) return Pump::head;
    if (ended) return Pump::finished;
    bool unpause = false;
    {
      const std::lock_guard lock(mutex_);
      if (cancelled_ || runtime_.quitting()) return Pump::aborted;
      // A read that emptied a full buffer asked for this. Taking the flag clears it, so one
      // request gives one resume.
      unpause = std::exchange(unpause_requested_, false);
    }
    // Outside the lock: resuming may call on_body at once.
    if (unpause) client.resume();
    // cancel and deliver_pending call wake on running_ to cut this wait short.
    client.wait(kPollMilliseconds);
  }
}

Result<ResponseHead> Transfer::exchange_head() {
  // Each hop works on this copy, so request_ stays the page's original.
  FetchRequest current = request_;
  for (int redirects = 0;; ++redirects) {
    if (auto started = start_hop(current); !started) return make_error(started.error());
    switch (pump(true)) {
      case Pump::aborted:
        return make_error(abort_reason());
      case Pump::finished:
        // A hop that ended with a failure outcome, or without ever giving a head, fails the fetch.
        if (hop_->client->outcome() || !hop_->head_complete) return make_error(hop_->failure());
        break;
      case Pump::head:
        break;
    }
    if (!hop_->redirect_to) {
      const net::HeadParser& received = hop_->client->head();
      ResponseHead head{received.status(), received.reason(), current.url.href(), {}};
      for (const auto& field : received.fields()) {
        if (!hidden_from_scripts(field.name)) head.headers.emplace_back(field.name, field.value);
      }
      return head;
    }
    // redirects counts the redirects already followed, and the first hop runs with 0. The 21st
    // redirect answer, at redirects == 20, fails, so at most kMaxRedirects are followed.
    if (redirects == kMaxRedirects) return make_error("http: too many redirects");
    auto next = check_request_url(*hop_->redirect_to, scope_);
    // The status is read before end_hop destroys the hop and its client.
    const long status = hop_->client->head().status();
    end_hop();
    // Cuts six characters from the front of the scope error, as many as "http: " has, before
    // adding this prefix.
    if (!next) return make_error("http: redirect refused: " + next.error().substr(6));
    // The next hop is derived from the request just sent, so a method change or a dropped header
    // carries on to later hops.
    current = redirect_request(current, status, std::move(next).value());
  }
}

// A cancel that came before run skips the exchange entirely.
void Transfer::run(HeadCallback on_head) {
  bool cancelled = false;
  {
    const std::lock_guard lock(mutex_);
    cancelled = cancelled_;
  }
  auto head = cancelled ? Result<ResponseHead>(make_error(kAbortedText)) : exchange_head();
  if (!head) {
    end_hop();
    // Released before the send is answered, so the page's next fetch forgets it: until then a
    // read of this body, pending or later, gets the send's failure.
    finish_body(head.error(), true);
    on_head(std::move(head));
    return;
  }
  on_head(std::move(head));
  // The body streams on the same hop that gave the head. end_hop then detaches that hop from
  // cancel.
  stream_body();
  end_hop();
}

void Transfer::stream_body() {
  // pump(false) never returns head, so that case only completes the switch.
  switch (pump(false)) {
    case Pump::aborted:
      finish_body(abort_reason());
      return;
    case Pump::finished:
      finish_body(hop_->client->outcome() ? std::optional(hop_->failure()) : std::nullopt);
      return;
    case Pump::head:
      return;
  }
}

// release is OR'ed, so a transfer once released stays released. A pending read, if any, then gets
// the end or the failure.
void Transfer::finish_body(std::optional<std::string> error, bool release) {
  std::unique_lock lock(mutex_);
  body_ended_ = true;
  body_error_ = std::move(error);
  released_ = released_ || release;
  deliver_pending(lock);
}

// Waking the client makes pump see cancelled_ without sitting out the poll wait. If the body has
// not ended, buffered bytes are dropped, so the next read fails with kAbortedText instead of
// receiving them.
void Transfer::cancel() {
  std::unique_lock lock(mutex_);
  cancelled_ = true;
  if (running_ != nullptr) running_->wake();
  if (!body_ended_) {
    body_ended_ = true;
    body_error_ = kAbortedText;
    buffer_.clear();
  }
  deliver_pending(lock);
}

void Transfer::read_body(ChunkCallback on_chunk) {
  std::unique_lock lock(mutex_);
  // A second read is answered outside the lock, and the first read stays pending.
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

// Runs with the lock held. Buffered data is handed out before the end, so data that arrived before
// a failure is still delivered, except after cancel, which clears the buffer.
void Transfer::deliver_pending(std::unique_lock<std::mutex>& lock) {
  if (!pending_read_) return;
  Result<BodyChunk> chunk = BodyChunk{};
  if (!buffer_.empty()) {
    // Hands out the whole buffer as one chunk, which can exceed kChunkBytes because take_body
    // checks the size before appending: a 60 KiB buffer plus a 16 KiB delivery gives 76 KiB.
    chunk = BodyChunk{std::exchange(buffer_, {}), false};
    // Emptying the buffer lets a paused client go on, and the worker performs the resume in pump.
    if (paused_) {
      paused_ = false;
      unpause_requested_ = true;
      if (running_ != nullptr) running_->wake();
    }
  } else if (body_ended_) {
    // Reaching the end, with or without an error, releases the transfer.
    released_ = true;
    if (body_error_) {
      chunk = make_error(*body_error_);
    } else {
      chunk = BodyChunk{"", true};
    }
  } else {
    return;
  }
  // pending_read_ is cleared before unlocking, so the callback may call read_body again. The lock
  // is taken back because the caller's unique_lock expects to hold it.
  auto callback = std::exchange(pending_read_, nullptr);
  lock.unlock();
  callback(std::move(chunk));
  lock.lock();
}

bool Transfer::take_body(std::string_view bytes) {
  std::unique_lock lock(mutex_);
  // After cancel or the end, further bytes are accepted and discarded.
  if (body_ended_) return true;
  // A buffer already at kChunkBytes refuses these bytes and marks the transfer paused, and
  // deliver_pending later asks for the resume.
  if (buffer_.size() >= kChunkBytes) {
    paused_ = true;
    return false;
  }
  buffer_.append(bytes);
  deliver_pending(lock);
  return true;
}

}  // namespace terrix::plugins

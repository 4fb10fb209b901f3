#include "net/http_client.h"

#include <curl/curl.h>

#include <climits>
#include <mutex>

namespace terrix::net {

struct HttpClient::Transfer {
  ResponseSink& sink;
  HeadParser head;
  bool head_delivered = false;
  const std::function<bool()>& should_abort;

  static size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<Transfer*>(user);
    self->head.feed(std::string_view(data, size * count));
    if (self->head.malformed()) return 0;  // ends the transfer
    if (self->head.complete() && !self->head_delivered) {
      self->head_delivered = true;
      self->sink.on_head(self->head.status(), self->head.fields());
    }
    return size * count;
  }
  static size_t on_body(char* data, size_t size, size_t count, void* user) {
    static_cast<Transfer*>(user)->sink.on_body(std::string_view(data, size * count));
    return size * count;
  }
  static int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<Transfer*>(user);
    return self->should_abort && self->should_abort() ? 1 : 0;
  }
};

namespace {

std::once_flag global_init;

// Applies options in order until one fails; answers curl's description of that failure.
class Options {
 public:
  explicit Options(CURL* curl) : curl_(curl) {}
  template <typename T>
  Options& set(CURLoption option, T value) {
    if (code_ == CURLE_OK) code_ = curl_easy_setopt(curl_, option, value);
    return *this;
  }
  CURLcode code() const { return code_; }

 private:
  CURL* curl_;
  CURLcode code_ = CURLE_OK;
};

}  // namespace

Result<std::unique_ptr<HttpClient>> HttpClient::create(const ClientConfig& config,
                                                       std::function<bool()> should_abort) {
  std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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
  options.set(CURLOPT_PROXY, "")
      .set(CURLOPT_FOLLOWLOCATION, 0L)
      .set(CURLOPT_PROTOCOLS_STR, config.protocols.c_str())
      .set(CURLOPT_REDIR_PROTOCOLS_STR, config.protocols.c_str())
      .set(CURLOPT_TIMEOUT_MS, 0L)
      .set(CURLOPT_LOW_SPEED_LIMIT, 0L)
      .set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(INT_MAX))
      .set(CURLOPT_FRESH_CONNECT, 1L)
      .set(CURLOPT_FORBID_REUSE, 1L)
      .set(CURLOPT_SSL_SESSIONID_CACHE, 0L)
      .set(CURLOPT_SSL_VERIFYPEER, 1L)
      .set(CURLOPT_SSL_VERIFYHOST, 2L)
      .set(CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1))
      .set(CURLOPT_NOSIGNAL, 1L)
      .set(CURLOPT_TCP_KEEPALIVE, 1L)
      .set(CURLOPT_NOPROGRESS, 0L);
  if (!config.ca_file.empty()) options.set(CURLOPT_CAINFO, config.ca_file.c_str());
  if (connect_to != nullptr) options.set(CURLOPT_CONNECT_TO, connect_to);
  if (options.code() != CURLE_OK) return make_error(curl_easy_strerror(options.code()));
  return client;
}

HttpClient::~HttpClient() {
  if (curl_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(curl_));
  curl_slist_free_all(static_cast<curl_slist*>(connect_to_));
}

std::optional<TransferFailure> HttpClient::perform(const HttpRequest& request, ResponseSink& sink) {
  auto* curl = static_cast<CURL*>(curl_);
  Transfer transfer{sink, {}, false, should_abort_};
  curl_slist* headers = nullptr;
  for (const auto& line : request.header_lines) headers = curl_slist_append(headers, line.c_str());
  char error_buffer[CURL_ERROR_SIZE] = {};

  Options options(curl);
  options.set(CURLOPT_ERRORBUFFER, error_buffer)
      .set(CURLOPT_URL, request.url.c_str())
      .set(CURLOPT_CUSTOMREQUEST, request.method.c_str())
      .set(CURLOPT_HTTPHEADER, headers)
      .set(CURLOPT_HEADERFUNCTION, &Transfer::on_header)
      .set(CURLOPT_HEADERDATA, &transfer)
      .set(CURLOPT_WRITEFUNCTION, &Transfer::on_body)
      .set(CURLOPT_WRITEDATA, &transfer)
      .set(CURLOPT_XFERINFOFUNCTION, &Transfer::on_progress)
      .set(CURLOPT_XFERINFODATA, &transfer);
  if (request.body) {
    options.set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()))
        .set(CURLOPT_POSTFIELDS, request.body->data());
  }
  CURLcode code = options.code();
  if (code == CURLE_OK) code = curl_easy_perform(curl);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
  curl_slist_free_all(headers);
  if (code == CURLE_OK && transfer.head_delivered) return std::nullopt;
  TransferFailure failure;
  failure.after_head = transfer.head_delivered;
  failure.reason = error_buffer[0] != '\0' ? error_buffer : curl_easy_strerror(code);
  if (transfer.head.malformed()) failure.reason = "the answer's head is malformed";
  if (code == CURLE_OK) failure.reason = "the answer ended before its head was complete";
  return failure;
}

}  // namespace terrix::net

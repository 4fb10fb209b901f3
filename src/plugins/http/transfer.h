// One request of the HTTP plug-in carried out with one net::HttpClient per hop (no
// proxy, no cookies, https only, TLS verified), redirects followed here (at most 20,
// each hop's URL checked against the scope again). run() occupies a worker thread
// until the exchange ends; the body then streams through read_body in chunks of about
// 64 KiB, and the transfer pauses while a chunk waits for the page, so memory stays
// bounded. cancel, read_body and released may be called from any thread; callbacks
// are called on the worker thread or in the calling thread, never under a lock.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.h"
#include "host/runtime.h"
#include "net/http_client.h"
#include "plugins/http/fetch_request.h"
#include "plugins/http/scope.h"

namespace terrix::plugins {

struct ResponseHead {
  long status = 0;
  std::string status_text;
  std::string url;     // the URL of the final hop
  HeaderList headers;  // as received, without set-cookie and set-cookie2
};

struct BodyChunk {
  std::string data;
  bool done = false;
};

class Transfer {
 public:
  using HeadCallback = std::function<void(Result<ResponseHead>)>;
  using ChunkCallback = std::function<void(Result<BodyChunk>)>;

  Transfer(FetchRequest request, HttpScope scope, net::ClientConfig client,
           const host::Runtime& runtime);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Sends the request; on_head is called exactly once, with the head or the failure.
  void run(HeadCallback on_head);
  // Aborts the exchange in whatever phase it is; a pending send or read then fails
  // with kAbortedText.
  void cancel();
  // on_chunk is called once: with the next data, with {"", done} at the end, or with
  // the failure. One read at a time.
  void read_body(ChunkCallback on_chunk);
  // True once the plug-in may forget this transfer: its body's end was read, or its send
  // failed (the page's script never reads the body of a failed send).
  bool released() const;

  static constexpr const char* kAbortedText = "http: the request was aborted";
  static constexpr const char* kQuittingText = "http: the application is quitting";
  static constexpr std::size_t kChunkBytes = 64 * 1024;
  // A server that cannot be reached in this time is an error, not a hung page.
  static constexpr net::ConnectionRules kConnection{10000, true};

 private:
  enum class Pump { head, finished, aborted };
  struct Hop;

  Result<void> start_hop(const FetchRequest& request);
  void end_hop();
  std::string abort_reason() const;
  Pump pump(bool until_head);
  Result<ResponseHead> exchange_head();
  void stream_body();
  void finish_body(std::optional<std::string> error, bool release = false);
  void deliver_pending(std::unique_lock<std::mutex>& lock);
  bool take_body(std::string_view bytes);

  const FetchRequest request_;
  const HttpScope scope_;
  const net::ClientConfig client_;
  const host::Runtime& runtime_;

  // Worker thread only.
  std::unique_ptr<Hop> hop_;

  mutable std::mutex mutex_;
  net::HttpClient* running_ = nullptr;  // the running hop's client, for waking the worker
  bool cancelled_ = false;
  bool unpause_requested_ = false;
  bool paused_ = false;
  std::string buffer_;
  bool body_ended_ = false;
  std::optional<std::string> body_error_;
  bool released_ = false;
  ChunkCallback pending_read_;
};

}  // namespace terrix::plugins

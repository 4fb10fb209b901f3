// The HTTP plug-in: a scoped fetch for the page. Commands (arguments are named):
//   fetch {method, url, headers: [[name, value], ...], body: Base64 | null} -> rid
//   fetch_send {rid}        -> {status, statusText, url, headers, rid} once the head arrived
//   fetch_read_body {rid}   -> {data: Base64, done}; after a failed send, the send's failure
//   fetch_cancel {rid}      -> null; a pending or later fetch_send fails with the abort text
//   fetch_cancel_body {rid} -> null; drops the body and its transfer, releases rid
// Every URL, the first and each redirect hop's, must match the allow scope that the
// capability gives this plug-in (PluginContext::allow_scope("http")). Request ids
// belong to the page that made them and die with it. The page's next fetch forgets the
// ids whose body has been read to its end or whose send failed: a call with such an id
// then answers "http: unknown request id N". Commands run on the main thread;
// transfers run on the runtime's workers.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "host/plugin.h"
#include "plugins/http/scope.h"
#include "plugins/http/transfer.h"

namespace terrix::plugins {

class HttpPlugin : public host::Plugin {
 public:
  // transport: how servers are reached (this build's profile unless a test gives one).
  explicit HttpPlugin(net::ClientConfig transport = net::compiled_client_config());
  ~HttpPlugin() override;

  std::string name() const override { return "http"; }
  Result<void> init(host::PluginContext& context) override;
  bool invoke(const std::string& command, const host::Invocation& call,
              host::Responder& responder) override;
  void page_gone(host::PageId page) override;

 private:
  struct Entry {
    std::shared_ptr<Transfer> transfer;
    host::PageId page = 0;
    bool sent = false;
  };
  using RequestId = std::uint64_t;

  void fetch(const host::Invocation& call, host::Responder& responder);
  void send(RequestId rid, Entry& entry, host::Responder& responder);
  Entry* find(const host::Invocation& call, host::Responder& responder, RequestId& rid);
  void release_finished();

  const net::ClientConfig transport_;
  HttpScope scope_;
  host::Runtime* runtime_ = nullptr;
  RequestId next_rid_ = 1;
  std::map<RequestId, Entry> requests_;
};

}  // namespace terrix::plugins

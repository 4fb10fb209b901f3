#include "plugins/http/http_plugin.h"

#include <utility>

#include "base/base64.h"
#include "plugins/http/fetch_request.h"

namespace terrix::plugins {
namespace {

nlohmann::json header_pairs(const HeaderList& headers) {
  auto pairs = nlohmann::json::array();
  for (const auto& [name, value] : headers) pairs.push_back({name, value});
  return pairs;
}

std::shared_ptr<host::Responder> share(host::Responder& responder) {
  return std::make_shared<host::Responder>(std::move(responder));
}

}  // namespace

HttpPlugin::HttpPlugin(net::ClientConfig transport) : transport_(std::move(transport)) {}

HttpPlugin::~HttpPlugin() {
  for (auto& [rid, entry] : requests_) entry.transfer->cancel();
}

Result<void> HttpPlugin::init(host::PluginContext& context) {
  auto scope = HttpScope::from_patterns(context.allow_scope(name()));
  if (!scope) return make_error(scope.error());
  scope_ = std::move(scope).value();
  runtime_ = &context.runtime();
  return {};
}

bool HttpPlugin::invoke(const std::string& command, const host::Invocation& call,
                        host::Responder& responder) {
  if (command == "fetch") {
    fetch(call, responder);
    return true;
  }
  if (command != "fetch_send" && command != "fetch_read_body" && command != "fetch_cancel" &&
      command != "fetch_cancel_body") {
    return false;
  }
  RequestId rid = 0;
  Entry* entry = find(call, responder, rid);
  if (entry == nullptr) return true;
  if (command == "fetch_send") {
    send(rid, *entry, responder);
  } else if (command == "fetch_read_body") {
    entry->transfer->read_body([answer = share(responder)](Result<BodyChunk> chunk) {
      if (!chunk) return answer->reject(chunk.error());
      answer->resolve({{"data", base64_encode(chunk->data)}, {"done", chunk->done}});
    });
  } else if (command == "fetch_cancel") {
    entry->transfer->cancel();
    responder.resolve(nullptr);
  } else {
    entry->transfer->cancel();
    requests_.erase(rid);
    responder.resolve(nullptr);
  }
  return true;
}

void HttpPlugin::fetch(const host::Invocation& call, host::Responder& responder) {
  if (call.bytes_payload) return responder.reject("http: fetch expects named arguments, not bytes");
  auto request = parse_fetch_request(call.args, scope_);
  if (!request) return responder.reject(request.error());
  release_finished();
  const RequestId rid = next_rid_++;
  requests_.emplace(rid, Entry{std::make_shared<Transfer>(std::move(request).value(), scope_,
                                                          transport_, *runtime_),
                               call.page, false});
  responder.resolve(rid);
}

void HttpPlugin::send(RequestId rid, Entry& entry, host::Responder& responder) {
  if (entry.sent)
    return responder.reject("http: request " + std::to_string(rid) + " was already sent");
  entry.sent = true;
  runtime_->spawn([transfer = entry.transfer, rid, answer = share(responder)] {
    transfer->run([&](Result<ResponseHead> head) {
      if (!head) return answer->reject(head.error());
      answer->resolve({{"status", head->status},
                       {"statusText", head->status_text},
                       {"url", head->url},
                       {"headers", header_pairs(head->headers)},
                       {"rid", rid}});
    });
  });
}

HttpPlugin::Entry* HttpPlugin::find(const host::Invocation& call, host::Responder& responder,
                                    RequestId& rid) {
  const auto& args = call.args;
  const auto value = args.is_object() ? args.find("rid") : args.end();
  if (value == args.end() || !value->is_number_unsigned()) {
    responder.reject("http: expected the named argument rid");
    return nullptr;
  }
  rid = value->get<RequestId>();
  const auto it = requests_.find(rid);
  if (it == requests_.end() || it->second.page != call.page) {
    responder.reject("http: unknown request id " + std::to_string(rid));
    return nullptr;
  }
  return &it->second;
}

void HttpPlugin::release_finished() {
  std::erase_if(requests_, [](const auto& item) { return item.second.transfer->released(); });
}

void HttpPlugin::page_gone(host::PageId page) {
  std::erase_if(requests_, [page](const auto& item) {
    if (item.second.page != page) return false;
    item.second.transfer->cancel();
    return true;
  });
}

}  // namespace terrix::plugins

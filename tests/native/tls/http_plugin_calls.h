// The page's side of the HTTP plug-in for native tests: each command called and its
// reply awaited, fetch + fetch_send in one step, a body read to its end, and the
// [name, value] pair lists the plug-in takes and answers.
#pragma once

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "base/ascii.h"
#include "base/base64.h"
#include "plugin_harness.h"
#include "plugins/http/http_plugin.h"

namespace terrix::testing {

inline nlohmann::json pairs(std::initializer_list<std::pair<std::string, std::string>> list) {
  auto out = nlohmann::json::array();
  for (const auto& [name, value] : list) out.push_back(nlohmann::json::array({name, value}));
  return out;
}

// The first value of that name in a pair list (ASCII case-insensitive).
inline std::optional<std::string> header_of(const nlohmann::json& headers,
                                            const std::string& name) {
  for (const auto& pair : headers) {
    if (ascii_iequals(pair[0].get<std::string>(), name)) return pair[1].get<std::string>();
  }
  return std::nullopt;
}

// A test fixture mixes this in and names its plug-in.
class HttpPluginCalls {
 public:
  virtual ~HttpPluginCalls() = default;
  virtual plugins::HttpPlugin& plugin() = 0;

  host::Reply call(const std::string& command, nlohmann::json args, host::PageId page = 1) {
    AwaitedReply reply;
    start_call(command, std::move(args), reply, page);
    auto answer = reply.wait();
    EXPECT_TRUE(answer) << command << " was not answered";
    return answer.value_or(host::Reply{});
  }
  void start_call(const std::string& command, nlohmann::json args, AwaitedReply& reply,
                  host::PageId page = 1) {
    EXPECT_TRUE(plugin().invoke(
        command, host::testing::FakePluginContext::call("plugin:http|" + command, args, page),
        reply.responder()));
  }
  // fetch + fetch_send; the reply of fetch_send, with the rid in value["rid"] on success.
  host::Reply send(const std::string& url, nlohmann::json headers = nlohmann::json::array(),
                   const std::string& method = "GET",
                   std::optional<std::string> body = std::nullopt) {
    const auto rid =
        call("fetch", {{"method", method},
                       {"url", url},
                       {"headers", headers},
                       {"body", body ? nlohmann::json(base64_encode(*body)) : nullptr}});
    EXPECT_TRUE(rid.ok) << rid.value;
    if (!rid.ok) return rid;
    return call("fetch_send", {{"rid", rid.value}});
  }
  // Reads the body to its end in chunks no larger than the plug-in promises.
  std::string read_all(std::uint64_t rid, int* chunks = nullptr) {
    std::string body;
    for (int i = 0; i < 1000; ++i) {
      const auto chunk = call("fetch_read_body", {{"rid", rid}});
      EXPECT_TRUE(chunk.ok) << chunk.value;
      if (!chunk.ok || chunk.value["done"].get<bool>()) break;
      const auto data = base64_decode(chunk.value["data"].get<std::string>());
      EXPECT_LE(data->size(), plugins::Transfer::kChunkBytes + CURL_MAX_WRITE_SIZE);
      body += *data;
      if (chunks != nullptr) ++*chunks;
    }
    return body;
  }
};

}  // namespace terrix::testing

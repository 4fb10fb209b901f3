// The command bridge of one window: serves its files, gates messages (per-page
// token, the view's address on the application's origin, the label known from the
// receiving view), parses the call envelope, routes it and answers the reply
// envelope {ok, value} / {ok, error}. Answers for a page that has gone are released.
// Main thread only.
#pragma once

#include <functional>
#include <string>

#include "host/command_router.h"
#include "host/context.h"
#include "host/page_policy.h"
#include "host/platform.h"

namespace terrix::host {

using ExternalOpener = std::function<void(const std::string& uri)>;
using TokenSource = std::function<std::string()>;

// The name of the script message handler the transport posts to.
inline constexpr const char* kBridgeName = "terrix";
inline constexpr std::string_view kTokenPlaceholder = "__TERRIX_PAGE_TOKEN__";

// 128 bits from the system's CSPRNG, as 32 hex digits.
std::string random_token();

// The document-start transport script with the page token in it.
std::string transport_script(std::string_view token);

std::string reply_envelope(Reply reply);

// The text every call from a document that fails the sender gate is refused with.
inline constexpr const char* kSenderRefusedText = "this document may not call the application";

struct BridgeServices {
  const AppContext& context;
  CommandRouter& router;
  Runtime& runtime;
  ExternalOpener open_external;
  std::function<void()> on_closed;
  NonceSource nonce = random_nonce;
  TokenSource token = random_token;
};

class Bridge : public WindowDelegate {
 public:
  Bridge(std::string label, BridgeServices services);

  ServedResponse serve(const std::string& uri) override;
  std::string begin_page() override;
  void message(const std::string& view_uri, std::string text,
               std::function<void(std::string)> reply) override;
  bool decide_navigation(const NavigationRequest& request) override;
  void closed() override;

  PageId page() const { return page_; }

 private:
  std::string label_;
  BridgeServices services_;
  PageId page_ = 0;
  std::string token_;
};

}  // namespace terrix::host

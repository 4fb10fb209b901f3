// The sign-in bridge's native side. At build it opens "clerk-store" through the store
// plug-in (which must be registered before it), reads the stored client authorization
// header once, and only then validates the publishable key. Page commands:
//   initialize                        -> {publishableKey, frontendApi}
//   get_client_authorization_header   -> the header text or null
//   set_client_authorization_header   {header: text | null} -> null, once persisted
// All commands answer from memory on the main thread; persisting runs on the runtime.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/plugin.h"
#include "plugins/clerk/client_authorization.h"
#include "plugins/clerk/secret_store.h"

namespace terrix::plugins {

using SecretStoreFactory = std::function<std::unique_ptr<SecretStore>()>;

// The system secret store under this application's identifier.
SecretStoreFactory system_secret_store_factory();

class ClerkPlugin : public host::Plugin {
 public:
  // persist_state: keep the client state in the "clerk-store" key-value store.
  ClerkPlugin(std::string publishable_key, bool persist_state,
              SecretStoreFactory secrets = system_secret_store_factory());

  std::string name() const override { return "clerk"; }
  Result<void> init(host::PluginContext& context) override;
  bool invoke(const std::string& command, const host::Invocation& call,
              host::Responder& responder) override;

  static constexpr const char* kStoreName = "clerk-store";

 private:
  void set_header(const host::Invocation& call, host::Responder& responder);

  const std::string publishable_key_;
  const bool persist_state_;
  SecretStoreFactory secrets_;
  std::string frontend_api_;
  host::Runtime* runtime_ = nullptr;
  std::optional<ClientAuthorization> authorization_;
};

}  // namespace terrix::plugins

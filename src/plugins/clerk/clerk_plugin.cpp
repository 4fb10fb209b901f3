/*
 * Holds the native side of the sign-in bridge. init must run before invoke, because it sets the
 * runtime pointer and the ClientAuthorization that the commands use. invoke sends each command by
 * name. Only a header change reaches storage: set_header validates the argument, gives it to
 * ClientAuthorization, and runs the returned persisting step on the runtime, answering the page
 * only when that step finishes.
 */
#include "plugins/clerk/clerk_plugin.h"

#include <utility>

#include "plugins/clerk/publishable_key.h"
#include "plugins/store/store_plugin.h"

namespace terrix::plugins {
namespace {

Result<std::optional<std::string>> header_argument(const nlohmann::json& args) {
  const auto header = args.is_object() ? args.find("header") : args.end();
  // A non-object argument is treated like a missing "header".
  if (header == args.end()) {
    return make_error("set_client_authorization_header: expected the named argument header");
  }
  if (header->is_null()) return std::optional<std::string>();
  if (!header->is_string()) {
    return make_error("set_client_authorization_header: header must be a string or null");
  }
  const auto& text = header->get_ref<const std::string&>();
  // The explicit length keeps the NUL in the set, because a plain literal would end at it. The
  // error text does not echo the refused header.
  if (text.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    return make_error("set_client_authorization_header: the header must not contain CR, LF or NUL");
  }
  // An empty string clears the header, just as null does.
  if (text.empty()) return std::optional<std::string>();
  return std::optional<std::string>(text);
}

}  // namespace

SecretStoreFactory system_secret_store_factory() {
  return [] {
    return make_system_secret_store("com.calvorin.terrix-desktop", "client-authorization-header");
  };
}

ClerkPlugin::ClerkPlugin(std::string publishable_key, bool persist_state,
                         SecretStoreFactory secrets)
    : publishable_key_(std::move(publishable_key)),
      persist_state_(persist_state),
      secrets_(std::move(secrets)) {}

Result<void> ClerkPlugin::init(host::PluginContext& context) {
  runtime_ = &context.runtime();
  std::shared_ptr<KeyValueStore> store;
  std::unique_ptr<SecretStore> secrets;
  // Without persistence, the store and secret store stay null.
  if (persist_state_) {
    auto* store_plugin = context.find_as<StorePlugin>("store");
    if (store_plugin == nullptr) {
      return make_error(
          "the sign-in bridge needs the key-value store plug-in registered before it");
    }
    auto opened = store_plugin->open(kStoreName);
    if (!opened) return make_error(opened.error());
    store = std::move(opened).value();
    if (secrets_) secrets = secrets_();
  }
  authorization_.emplace(std::move(store), std::move(secrets));
  // The stored header is read before the key is checked, so a bad key still leaves the store
  // opened and its file created.
  authorization_->load();

  auto host = frontend_api_host(publishable_key_);
  if (!host) return make_error(host.error());
  frontend_api_ = std::move(host).value();
  return {};
}

bool ClerkPlugin::invoke(const std::string& command, const host::Invocation& call,
                         host::Responder& responder) {
  if (command == "initialize") {
    responder.resolve({{"publishableKey", publishable_key_}, {"frontendApi", frontend_api_}});
  } else if (command == "get_client_authorization_header") {
    const auto header = authorization_->current();
    responder.resolve(header ? nlohmann::json(*header) : nlohmann::json(nullptr));
  } else if (command == "set_client_authorization_header") {
    set_header(call, responder);
  } else {
    // Unknown commands are not handled, and the responder is left untouched.
    return false;
  }
  return true;
}

void ClerkPlugin::set_header(const host::Invocation& call, host::Responder& responder) {
  auto header = header_argument(call.args);
  if (!header) {
    responder.reject(header.error());
    return;
  }
  auto persist = authorization_->update(std::move(header).value());
  // The responder is moved into the task, so the page gets its answer only after the persisting
  // step reports success or its error.
  runtime_->spawn([persist = std::move(persist),
                   answer = std::make_shared<host::Responder>(std::move(responder))] {
    if (auto persisted = persist(); persisted) {
      answer->resolve(nullptr);
    } else {
      answer->reject("set_client_authorization_header: " + persisted.error());
    }
  });
}

}  // namespace terrix::plugins

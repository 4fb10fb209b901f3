// An in-memory SecretStore for tests: works, or fails every call like a desktop with
// no secret service. The held value outlives the adapter, as a keyring does.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "plugins/clerk/secret_store.h"

namespace terrix::plugins::testing {

struct FakeKeyring {
  bool available = true;
  std::optional<std::string> value;
  int calls = 0;
};

class FakeSecretStore : public SecretStore {
 public:
  explicit FakeSecretStore(std::shared_ptr<FakeKeyring> keyring) : keyring_(std::move(keyring)) {}

  Result<std::optional<std::string>> lookup() override {
    if (auto down = check(); !down) return make_error(down.error());
    return keyring_->value;
  }
  Result<void> store(const std::string& value) override {
    if (auto down = check(); !down) return down;
    keyring_->value = value;
    return {};
  }
  Result<void> clear() override {
    if (auto down = check(); !down) return down;
    keyring_->value.reset();
    return {};
  }

 private:
  Result<void> check() {
    ++keyring_->calls;
    if (!keyring_->available) return make_error("no secret service on the session bus");
    return {};
  }
  std::shared_ptr<FakeKeyring> keyring_;
};

}  // namespace terrix::plugins::testing

// The operating system's secret store, holding one credential of this application:
// the sign-in service's client authorization header. The Linux adapter speaks the
// Secret Service (libsecret); a Keychain adapter fits the same interface. Calls block
// (a locked keyring may even prompt), so they run at build time or off the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "base/result.h"

namespace terrix::plugins {

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  // The stored value, nullopt when none is stored, or why the store cannot be used.
  virtual Result<std::optional<std::string>> lookup() = 0;
  virtual Result<void> store(const std::string& value) = 0;
  virtual Result<void> clear() = 0;
};

// The platform's secret store for the credential named item of this application.
std::unique_ptr<SecretStore> make_system_secret_store(const std::string& application_id,
                                                      const std::string& item);

}  // namespace terrix::plugins

// The sign-in service's client authorization header, a credential: cached in memory
// for the page and persisted to the system secret store, or, where no secret service
// works, to the "clerk-store" file (one Warn line per instance says so; the header
// value itself is never logged). load runs once at build time; current and update on
// the main thread; the job that update returns runs off it, and jobs of later updates
// always win over earlier ones.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/result.h"
#include "plugins/clerk/secret_store.h"
#include "plugins/store/key_value_store.h"

namespace terrix::plugins {

class ClientAuthorization {
 public:
  // Either may be null: no store keeps the header in memory only; no secret store
  // keeps it in the file.
  ClientAuthorization(std::shared_ptr<KeyValueStore> store, std::unique_ptr<SecretStore> secrets);

  void load();
  std::optional<std::string> current() const;
  // Caches header (nullopt clears) and returns the job that persists it.
  std::function<Result<void>()> update(std::optional<std::string> header);

  // The key under which the file keeps the header when it is the fallback.
  static constexpr const char* kFileKey = "clientAuthorizationHeader";

 private:
  struct Shared;
  std::optional<std::string> cached_;
  std::uint64_t generation_ = 0;
  std::shared_ptr<Shared> shared_;
};

}  // namespace terrix::plugins

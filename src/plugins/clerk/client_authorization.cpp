#include "plugins/clerk/client_authorization.h"

#include <utility>

#include "host/log.h"

namespace terrix::plugins {

// What the persisting jobs share with the instance; they may outlive it.
struct ClientAuthorization::Shared {
  std::shared_ptr<KeyValueStore> store;
  std::unique_ptr<SecretStore> secrets;
  std::mutex mutex;
  bool secrets_work = false;
  bool warned = false;
  std::uint64_t persisted_generation = 0;

  void fall_back(const std::string& reason) {
    secrets_work = false;
    if (warned || !store) return;
    warned = true;
    host::log(host::Level::Warn, "clerk",
              "no secret service works (" + reason +
                  "); the client authorization header is kept in the clerk-store file");
  }

  std::optional<std::string> from_file() const {
    if (!store) return std::nullopt;
    const auto value = store->get(kFileKey);
    if (!value || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
  }

  Result<void> write_file(const std::optional<std::string>& header) {
    if (!store) return {};
    if (header) {
      store->set(kFileKey, *header);
    } else {
      if (!store->get(kFileKey)) return {};
      store->erase(kFileKey);
    }
    return store->save();
  }

  Result<void> persist(const std::optional<std::string>& header, std::uint64_t generation) {
    const std::lock_guard lock(mutex);
    if (generation <= persisted_generation) return {};
    persisted_generation = generation;
    if (secrets_work) {
      auto written = header ? secrets->store(*header) : secrets->clear();
      // Once in the secret store, the file must not keep an older copy.
      if (written) return write_file(std::nullopt);
      fall_back(written.error());
    }
    return write_file(header);
  }
};

ClientAuthorization::ClientAuthorization(std::shared_ptr<KeyValueStore> store,
                                         std::unique_ptr<SecretStore> secrets)
    : shared_(std::make_shared<Shared>()) {
  shared_->store = std::move(store);
  shared_->secrets = std::move(secrets);
}

void ClientAuthorization::load() {
  const std::lock_guard lock(shared_->mutex);
  if (shared_->store && shared_->secrets) {
    auto stored = shared_->secrets->lookup();
    if (stored) {
      shared_->secrets_work = true;
      cached_ = stored.value();
    } else {
      shared_->fall_back(stored.error());
    }
  }
  // A header left in the file by an earlier run without a secret service still counts.
  if (!cached_) cached_ = shared_->from_file();
}

std::optional<std::string> ClientAuthorization::current() const { return cached_; }

std::function<Result<void>()> ClientAuthorization::update(std::optional<std::string> header) {
  cached_ = header;
  return [shared = shared_, header = std::move(header), generation = ++generation_] {
    return shared->persist(header, generation);
  };
}

}  // namespace terrix::plugins

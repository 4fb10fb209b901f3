// The Secret Service adapter of secret_store.h (libsecret, Linux).
#include <libsecret/secret.h>

#include "plugins/clerk/secret_store.h"

namespace terrix::plugins {
namespace {

const SecretSchema* schema() {
  static const SecretSchema kSchema = {"com.calvorin.terrix-desktop.Credential",
                                       SECRET_SCHEMA_NONE,
                                       {
                                           {"application", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {"item", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                           {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                       },
                                       0,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr,
                                       nullptr};
  return &kSchema;
}

Error take_error(GError* error, const char* what) {
  std::string text = std::string("the secret service cannot ") + what + ": " +
                     (error != nullptr ? error->message : "unknown failure");
  if (error != nullptr) g_error_free(error);
  return make_error(std::move(text));
}

class LibsecretStore : public SecretStore {
 public:
  LibsecretStore(std::string application_id, std::string item)
      : application_id_(std::move(application_id)), item_(std::move(item)) {}

  Result<std::optional<std::string>> lookup() override {
    GError* error = nullptr;
    gchar* value =
        secret_password_lookup_sync(schema(), nullptr, &error, "application",
                                    application_id_.c_str(), "item", item_.c_str(), nullptr);
    if (error != nullptr) return take_error(error, "look up the credential");
    if (value == nullptr) return std::optional<std::string>();
    std::optional<std::string> result(value);
    secret_password_free(value);
    return result;
  }

  Result<void> store(const std::string& value) override {
    GError* error = nullptr;
    const std::string label = "Calvorin TERRIX " + item_;
    const gboolean stored = secret_password_store_sync(
        schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), value.c_str(), nullptr, &error,
        "application", application_id_.c_str(), "item", item_.c_str(), nullptr);
    if (!stored || error != nullptr) return take_error(error, "store the credential");
    return {};
  }

  Result<void> clear() override {
    GError* error = nullptr;
    secret_password_clear_sync(schema(), nullptr, &error, "application", application_id_.c_str(),
                               "item", item_.c_str(), nullptr);
    if (error != nullptr) return take_error(error, "clear the credential");
    return {};
  }

 private:
  const std::string application_id_;
  const std::string item_;
};

}  // namespace

std::unique_ptr<SecretStore> make_system_secret_store(const std::string& application_id,
                                                      const std::string& item) {
  return std::make_unique<LibsecretStore>(application_id, item);
}

}  // namespace terrix::plugins

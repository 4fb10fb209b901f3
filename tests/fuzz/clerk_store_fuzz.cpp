// The sign-in bridge's "clerk-store" file as found at start-up, with no secret service
// (so the file holds the header): the input is the file's content. The bridge is built
// over it and asked for the header, then given a new one. Oracles: the bridge starts
// whatever the file holds; the header it answers is what the file's key holds when
// that is a string, else none (also when the file nests deeper than the host reads); every call is
// answered once; a header set is then the one answered.
#include "fuzz_support.h"
#include "host/log.h"
#include "host/outside_json.h"
#include "host/testing/fake_plugin_context.h"
#include "json_depth.h"
#include "plugins/clerk/clerk_plugin.h"
#include "plugins/store/store_plugin.h"
#include "plugins/testing/fake_secret_store.h"
#include "scratch_dir.h"

namespace {

using nlohmann::json;
using terrix::fuzz::expect;
namespace host = terrix::host;
namespace plugins = terrix::plugins;

constexpr const char* kPublishableKey = "pk_test_Y2xlcmsudGVycml4LnRlc3Qk";

json answer(plugins::ClerkPlugin& clerk, host::testing::FakePluginContext& context,
            const std::string& command, json args = json::object()) {
  host::testing::CapturedReply captured(context.sync_runtime());
  auto call = host::testing::FakePluginContext::call("plugin:clerk|" + command, std::move(args));
  expect(clerk.invoke(command, call, captured.responder), "the bridge takes its commands");
  expect(captured.reply->has_value(), "every call is answered", command);
  expect((*captured.reply)->ok, "the call succeeds", (*captured.reply)->value.dump());
  return (*captured.reply)->value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet =
      (host::install_logger([](auto, auto, auto) {}, host::Level::Error), true);
  (void)quiet;
  std::string_view bytes = terrix::fuzz::as_text(data, size);
  const auto data_dir = terrix::fuzz::scratch_dir() / "data";
  terrix::fuzz::write_scratch_file(data_dir / plugins::ClerkPlugin::kStoreName, bytes);

  auto file = terrix::fuzz::json_depth(bytes) > host::kMaxJsonDepth
                  ? json(nullptr)
                  : json::parse(bytes, nullptr, false);
  auto stored = file.is_object() ? file.find(plugins::ClientAuthorization::kFileKey) : file.end();
  json expected =
      file.is_object() && stored != file.end() && stored->is_string() ? *stored : json(nullptr);

  host::testing::FakePluginContext context(data_dir);
  auto& store = context.add(std::make_unique<plugins::StorePlugin>());
  if (auto ready = store.init(context); !ready)
    terrix::fuzz::fail("the store starts", ready.error());
  auto keyring = std::make_shared<plugins::testing::FakeKeyring>();
  keyring->available = false;
  plugins::ClerkPlugin clerk(kPublishableKey, true, [keyring] {
    return std::make_unique<plugins::testing::FakeSecretStore>(keyring);
  });
  if (auto ready = clerk.init(context); !ready)
    terrix::fuzz::fail("the sign-in bridge starts whatever its file holds", ready.error());

  expect(answer(clerk, context, "get_client_authorization_header") == expected,
         "the header answered is the file's", expected.dump());
  answer(clerk, context, "set_client_authorization_header", {{"header", "Bearer fuzz"}});
  expect(answer(clerk, context, "get_client_authorization_header") == "Bearer fuzz",
         "a header set is the one answered");
  return 0;
}

// A key-value store file as found on disk: the input is the file's content. Oracles:
// opening never fails on content alone; unreadable content is moved aside unchanged
// and the store starts empty, as does content nested deeper than the host reads; a readable store,
// saved and opened again, answers every key as before.
#include <fstream>
#include <iterator>

#include "fuzz_support.h"
#include "host/log.h"
#include "host/outside_json.h"
#include "json_depth.h"
#include "plugins/store/key_value_store.h"
#include "scratch_dir.h"

namespace {

using terrix::fuzz::expect;
using terrix::plugins::KeyValueStore;

std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet =
      (terrix::host::install_logger([](auto, auto, auto) {}, terrix::host::Level::Error), true);
  (void)quiet;
  std::string_view bytes = terrix::fuzz::as_text(data, size);
  const auto path = terrix::fuzz::scratch_dir() / "store";
  terrix::fuzz::write_scratch_file(path, bytes);

  auto store = KeyValueStore::open(path);
  if (!store) terrix::fuzz::fail("a store opens whatever its file holds", store.error());
  if (terrix::fuzz::json_depth(bytes) > terrix::host::kMaxJsonDepth) {
    expect(store.value()->started_empty_after_corruption(), "a file nested too deep is set aside");
  }
  if (store.value()->started_empty_after_corruption()) {
    expect(read_all(path.string() + ".corrupt") == bytes, "unreadable content is kept aside");
    expect(!store.value()->get("clientAuthorizationHeader"), "a reset store starts empty");
    return 0;
  }
  auto content = nlohmann::json::parse(bytes, nullptr, false);
  store.value()->set("fuzz", "x");
  if (auto saved = store.value()->save(); !saved)
    terrix::fuzz::fail("a store saves", saved.error());
  auto again = KeyValueStore::open(path);
  if (!again) terrix::fuzz::fail("a saved store opens", again.error());
  expect(!again.value()->started_empty_after_corruption(), "a saved store is readable");
  content["fuzz"] = "x";
  for (const auto& [key, value] : content.items()) {
    expect(again.value()->get(key) == value, "a saved store answers every key as before", key);
  }
  return 0;
}

// The key-value store plug-in: native callers open named stores kept as files in the
// data directory ("<data dir>/<name>"). It registers no page command, so the page can
// never read or write a store. open runs at build time, on the main thread.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "host/plugin.h"
#include "plugins/store/key_value_store.h"

namespace terrix::plugins {

class StorePlugin : public host::Plugin {
 public:
  std::string name() const override { return "store"; }
  Result<void> init(host::PluginContext& context) override;

  // Opens (creating when absent) the store of that name; opening a name twice gives
  // the same store. A name must be a plain file name.
  Result<std::shared_ptr<KeyValueStore>> open(std::string_view store_name);

 private:
  std::filesystem::path data_dir_;
  std::map<std::string, std::shared_ptr<KeyValueStore>, std::less<>> open_;
};

}  // namespace terrix::plugins

/*
 * Checks store names, then opens each named store once under the data directory and caches it, so
 * later opens of that name return the same object.
 */
#include "plugins/store/store_plugin.h"

namespace terrix::plugins {

Result<void> StorePlugin::init(host::PluginContext& context) {
  data_dir_ = context.dirs().data;
  return {};
}

Result<std::shared_ptr<KeyValueStore>> StorePlugin::open(std::string_view store_name) {
  // These checks keep the store a direct child of data_dir_. A NUL is refused because the path
  // ends there when it is passed to C calls.
  if (store_name.empty() || store_name == "." || store_name == ".." ||
      store_name.find('/') != std::string_view::npos ||
      store_name.find('\0') != std::string_view::npos) {
    return make_error("store: invalid store name \"" + std::string(store_name) + "\"");
  }
  // std::less<> lets the map be searched with the string_view directly.
  if (const auto it = open_.find(store_name); it != open_.end()) return it->second;
  // An empty data_dir_ means init has not run.
  if (data_dir_.empty()) return make_error("store: the store plug-in is not initialised");
  auto store = KeyValueStore::open(data_dir_ / store_name);
  if (!store)
    return make_error("cannot open the store \"" + std::string(store_name) +
                      "\": " + store.error());
  open_.emplace(std::string(store_name), store.value());
  return store;
}

}  // namespace terrix::plugins

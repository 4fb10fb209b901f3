// One named key-value store: a JSON object with string keys kept in memory and saved
// whole to its own file (mode 0600) by an atomic replace. get, set and erase may be
// called from any thread; save blocks on disk work, so callers run it off the main
// thread. Saves are serialised, and a snapshot older than one already written is
// skipped, so an earlier state never lands after a later one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/result.h"
#include "plugins/store/atomic_file.h"

namespace terrix::plugins {

class KeyValueStore {
 public:
  // Opens path, creating it (as "{}") when absent. Content that is not a JSON object,
  // or is nested deeper than host::kMaxJsonDepth, is moved aside to "<path>.corrupt"
  // with one Warn line, and the store starts empty.
  // Real I/O failures are errors.
  static Result<std::shared_ptr<KeyValueStore>> open(const std::filesystem::path& path,
                                                     RenameStep rename_step = rename_file);

  std::optional<nlohmann::json> get(const std::string& key) const;
  void set(const std::string& key, nlohmann::json value);
  void erase(const std::string& key);
  Result<void> save();

  const std::filesystem::path& path() const { return path_; }
  // True when open found unreadable content and moved it aside.
  bool started_empty_after_corruption() const { return reset_; }

  KeyValueStore(std::filesystem::path path, nlohmann::json content, RenameStep rename_step,
                bool reset);

 private:
  const std::filesystem::path path_;
  const RenameStep rename_step_;
  const bool reset_;

  mutable std::mutex data_mutex_;
  nlohmann::json content_;
  std::uint64_t revision_ = 0;  // bumped by every change

  std::mutex save_mutex_;
  std::optional<std::uint64_t> saved_revision_;
};

}  // namespace terrix::plugins

/*
 * Holds one store as a JSON object in memory and writes snapshots of it through
 * write_file_atomically. open ensures the parent directory, reads the file and then either writes
 * "{}" for an absent file, keeps a parsed object, or moves unreadable content to ".corrupt",
 * writes "{}", logs one warning and sets the reset flag. Each change bumps revision_. save copies
 * the text and revision under data_mutex_ and writes under save_mutex_, so disk work never blocks
 * get, set or erase.
 */
#include "plugins/store/key_value_store.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "host/log.h"
#include "host/outside_json.h"

namespace terrix::plugins {
namespace {

enum class ReadOutcome { absent, read };

Result<ReadOutcome> read_file(const std::filesystem::path& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // ENOENT marks a missing file, which open treats as a new store; any other open failure is an
    // error.
    if (errno == ENOENT) return ReadOutcome::absent;
    return make_error("cannot open " + path.string() + ": " + std::strerror(errno));
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  // Only a failed read is an error; an empty file reads as "" and then falls to the unreadable
  // path.
  if (in.bad()) return make_error("cannot read " + path.string() + ": " + std::strerror(errno));
  out = std::move(buffer).str();
  return ReadOutcome::read;
}

Result<void> ensure_directory(const std::filesystem::path& dir) {
  std::error_code ec;
  // create_directories returns true only when it made a directory, so only directories made here
  // are set to 0700; an existing one keeps its mode.
  if (std::filesystem::create_directories(dir, ec)) {
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  }
  if (ec) return make_error("cannot create " + dir.string() + ": " + ec.message());
  // Something already at dir that is not a directory is refused here.
  if (!std::filesystem::is_directory(dir, ec)) {
    return make_error("cannot use " + dir.string() + ": " + std::strerror(ENOTDIR));
  }
  return {};
}

}  // namespace

KeyValueStore::KeyValueStore(std::filesystem::path path, nlohmann::json content,
                             RenameStep rename_step, bool reset)
    : path_(std::move(path)),
      rename_step_(std::move(rename_step)),
      reset_(reset),
      content_(std::move(content)) {}

Result<std::shared_ptr<KeyValueStore>> KeyValueStore::open(const std::filesystem::path& path,
                                                           RenameStep rename_step) {
  // The directory must exist before write_file_atomically can put its temporary file beside the
  // store.
  if (auto dir = ensure_directory(path.parent_path()); !dir) return make_error(dir.error());

  std::string text;
  auto outcome = read_file(path, text);
  if (!outcome) return make_error(outcome.error());

  if (outcome.value() == ReadOutcome::absent) {
    if (auto created = write_file_atomically(path, "{}", rename_step); !created) {
      return make_error(created.error());
    }
    return std::make_shared<KeyValueStore>(path, nlohmann::json::object(), std::move(rename_step),
                                           false);
  }

  auto content = host::parse_outside_json(text);
  // Only an object is kept; a parse error or a value such as "[]" goes to the move-aside path.
  if (content && content.value().is_object()) {
    return std::make_shared<KeyValueStore>(path, std::move(content).value(), std::move(rename_step),
                                           false);
  }
  const std::filesystem::path aside = path.string() + ".corrupt";
  std::error_code ec;
  // Renaming first keeps the unreadable bytes unchanged in ".corrupt" before "{}" takes the name.
  std::filesystem::rename(path, aside, ec);
  if (ec) return make_error("cannot move aside " + path.string() + ": " + ec.message());
  if (auto created = write_file_atomically(path, "{}", rename_step); !created) {
    return make_error(created.error());
  }
  // A parse that worked but gave a non-object is described here; otherwise the parser's own text
  // is used, e.g. "is nested deeper than 128 levels".
  const std::string why = content ? "is not a JSON object" : content.error();
  host::log(host::Level::Warn, "store",
            path.filename().string() + " held no readable store (its text " + why +
                "); moved it to " + aside.filename().string() + " and started empty");
  return std::make_shared<KeyValueStore>(path, nlohmann::json::object(), std::move(rename_step),
                                         true);
}

std::optional<nlohmann::json> KeyValueStore::get(const std::string& key) const {
  const std::lock_guard lock(data_mutex_);
  const auto it = content_.find(key);
  if (it == content_.end()) return std::nullopt;
  return *it;
}

void KeyValueStore::set(const std::string& key, nlohmann::json value) {
  const std::lock_guard lock(data_mutex_);
  // set counts as a change even when the value is equal, so the next save writes.
  content_[key] = std::move(value);
  ++revision_;
}

void KeyValueStore::erase(const std::string& key) {
  const std::lock_guard lock(data_mutex_);
  // Erasing an absent key changes nothing, so the revision stays and save can skip the write.
  if (content_.erase(key) > 0) ++revision_;
}

Result<void> KeyValueStore::save() {
  std::string text;
  std::uint64_t revision = 0;
  {
    const std::lock_guard lock(data_mutex_);
    // Compact output; invalid UTF-8 inside strings is replaced rather than making dump throw.
    text = content_.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    revision = revision_;
  }
  const std::lock_guard lock(save_mutex_);
  // If snapshots at revisions 5 and 4 race and 5 is written first, the save holding 4 returns
  // without writing. Before the first successful save this value is empty, so that save always
  // writes.
  if (saved_revision_ && *saved_revision_ >= revision) return {};
  if (auto written = write_file_atomically(path_, text, rename_step_); !written) return written;
  // Recorded only after a successful write, so a failed save is retried by the next one.
  saved_revision_ = revision;
  return {};
}

}  // namespace terrix::plugins

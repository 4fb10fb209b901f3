/*
 * Looks up a compiled-in file by exact key with a binary search, which needs the table sorted by
 * key.
 */
#include "host/context.h"

#include <algorithm>

namespace terrix::host {

const CompiledFile* CompiledFileTable::find(std::string_view key) const {
  const CompiledFile* end = files + count;
  const CompiledFile* it = std::lower_bound(
      files, end, key, [](const CompiledFile& f, std::string_view k) { return f.key < k; });
  if (it == end || it->key != key) return nullptr;
  return it;
}

}  // namespace terrix::host

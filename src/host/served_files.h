// Serving the compiled-in files on the application's origin. resolve_compiled_file
// maps a request address to a table entry (with the index.html fallback) and its
// content type; serve_compiled_file turns that into the response with its headers.
// Pure: no GTK, no disk. Each request decompresses only its own file, anew.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "host/context.h"
#include "host/page_policy.h"
#include "host/served_response.h"

namespace terrix::host {

struct ResolvedFile {
  std::string key;  // the used key, after the fallbacks
  std::string bytes;
  std::string content_type;
};

// The entry a request address uses, before decompression; nullptr when even
// "/index.html" is absent.
const CompiledFile* lookup_compiled_file(const CompiledFileTable& table, std::string_view address);

// The error names the path when the table has no entry for it or the entry's
// bytes do not decompress.
Result<ResolvedFile> resolve_compiled_file(const CompiledFileTable& table,
                                           std::string_view address);

std::string content_type_for(std::string_view key, std::string_view bytes);

ServedResponse serve_compiled_file(const AppContext& context, std::string_view address,
                                   const NonceSource& nonce);

}  // namespace terrix::host

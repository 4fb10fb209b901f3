// The UI build output as the compiled-in table: every file under a directory,
// keyed "/relative/path", Brotli-compressed at a fixed quality, plus the two hash
// lists of the page policy (every script file; each page's inline scripts).
// Deterministic: sorted keys, fixed encoder settings.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace terrix::tools {

struct TableEntry {
  std::string key;
  std::string bytes;
  std::string brotli;
};

struct FileTableData {
  std::vector<TableEntry> entries;  // sorted by key
  std::vector<std::string> every_page_hashes;
  std::map<std::string, std::vector<std::string>> page_hashes;
};

// "'sha256-" + Base64(SHA-256(bytes)) + "'".
std::string script_hash(std::string_view bytes);

// The raw text of every <script> element without a src attribute, with CR LF and
// lone CR turned into LF, as the HTML parser hands it to the policy check.
std::vector<std::string> inline_scripts(std::string_view html);

Result<FileTableData> collect_file_table(const std::filesystem::path& dist);

std::string file_table_source(const FileTableData& data);

}  // namespace terrix::tools

#include "file_table.h"

#include <brotli/encode.h>
#include <openssl/sha.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "base/ascii.h"
#include "base/base64.h"
#include "cpp_literal.h"
#include "tool_files.h"

namespace terrix::tools {
namespace {

namespace fs = std::filesystem;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Attribute names of a start tag's text (between "<script" and ">").
bool has_src_attribute(std::string_view tag) {
  std::size_t i = 0;
  while (i < tag.size()) {
    while (i < tag.size() && (is_space(tag[i]) || tag[i] == '/')) ++i;
    std::size_t start = i;
    while (i < tag.size() && !is_space(tag[i]) && tag[i] != '=' && tag[i] != '/') ++i;
    if (ascii_lower(tag.substr(start, i - start)) == "src") return true;
    while (i < tag.size() && is_space(tag[i])) ++i;
    if (i < tag.size() && tag[i] == '=') {
      ++i;
      while (i < tag.size() && is_space(tag[i])) ++i;
      if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
        char quote = tag[i++];
        while (i < tag.size() && tag[i] != quote) ++i;
        ++i;
      } else {
        while (i < tag.size() && !is_space(tag[i])) ++i;
      }
    }
  }
  return false;
}

// End of a start tag beginning at from, honouring quoted attribute values.
std::size_t tag_end(std::string_view html, std::size_t from) {
  char quote = 0;
  for (std::size_t i = from; i < html.size(); ++i) {
    if (quote) {
      if (html[i] == quote) quote = 0;
    } else if (html[i] == '"' || html[i] == '\'') {
      quote = html[i];
    } else if (html[i] == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

std::string normalise_newlines(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

Result<std::string> brotli(const std::string& bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
  std::size_t size = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC,
                             bytes.size(), reinterpret_cast<const std::uint8_t*>(bytes.data()),
                             &size, reinterpret_cast<std::uint8_t*>(out.data()))) {
    return make_error("brotli compression failed");
  }
  out.resize(size);
  return out;
}

}  // namespace

std::string script_hash(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  return "'sha256-" +
         base64_encode(std::string_view(reinterpret_cast<const char*>(digest), sizeof digest)) +
         "'";
}

std::vector<std::string> inline_scripts(std::string_view html) {
  std::vector<std::string> scripts;
  std::string lowered = ascii_lower(html);
  std::size_t pos = 0;
  while (pos < lowered.size()) {
    std::size_t comment = lowered.find("<!--", pos);
    std::size_t open = lowered.find("<script", pos);
    if (open == std::string::npos) break;
    if (comment != std::string::npos && comment < open) {
      std::size_t close = lowered.find("-->", comment + 4);
      if (close == std::string::npos) break;
      pos = close + 3;
      continue;
    }
    std::size_t after = open + 7;
    if (after < lowered.size() && !is_space(lowered[after]) && lowered[after] != '>' &&
        lowered[after] != '/') {
      pos = after;
      continue;
    }
    std::size_t end = tag_end(html, after);
    if (end == std::string::npos) break;
    std::size_t close = lowered.find("</script", end + 1);
    if (close == std::string::npos) break;
    if (!has_src_attribute(html.substr(after, end - after))) {
      scripts.push_back(normalise_newlines(html.substr(end + 1, close - end - 1)));
    }
    pos = close + 8;
  }
  return scripts;
}

Result<FileTableData> collect_file_table(const fs::path& dist) {
  std::error_code error;
  if (!fs::is_directory(dist, error)) return make_error("no UI build output at " + dist.string());
  FileTableData data;
  for (auto it = fs::recursive_directory_iterator(dist, error);
       it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (error) return make_error("cannot list " + dist.string() + ": " + error.message());
    if (!it->is_regular_file()) continue;
    auto bytes = read_file(it->path());
    if (!bytes) return Error{bytes.error()};
    auto compressed = brotli(bytes.value());
    if (!compressed) return Error{compressed.error()};
    std::string key = "/" + fs::relative(it->path(), dist).generic_string();
    data.entries.push_back({key, std::move(bytes.value()), std::move(compressed.value())});
  }
  std::sort(data.entries.begin(), data.entries.end(),
            [](const TableEntry& a, const TableEntry& b) { return a.key < b.key; });
  for (const auto& entry : data.entries) {
    if (entry.key.ends_with(".js") || entry.key.ends_with(".mjs")) {
      data.every_page_hashes.push_back(script_hash(entry.bytes));
    } else if (entry.key.ends_with(".html")) {
      auto& hashes = data.page_hashes[entry.key];
      for (const auto& script : inline_scripts(entry.bytes)) hashes.push_back(script_hash(script));
    }
  }
  return data;
}

std::string file_table_source(const FileTableData& data) {
  std::ostringstream out;
  out << "// Generated by tools/embed_files from the UI build output. Do not edit.\n"
      << "#include \"lib/generated_context.h\"\n\n"
      << "namespace terrix::generated {\nnamespace {\n\n";
  for (std::size_t i = 0; i < data.entries.size(); ++i) {
    out << "// " << data.entries[i].key << "\nconstexpr char kFile" << i << "[] =\n    "
        << cpp_string_literal(data.entries[i].brotli) << ";\n";
  }
  out << "\nconstexpr host::CompiledFile kFiles[] = {\n";
  for (std::size_t i = 0; i < data.entries.size(); ++i) {
    const auto& e = data.entries[i];
    out << "    {" << cpp_string_literal(e.key) << ", {kFile" << i << ", sizeof kFile" << i
        << " - 1}, " << e.bytes.size() << "},\n";
  }
  if (data.entries.empty()) out << "    {},\n";
  out << "};\n\n}  // namespace\n\n"
      << "host::CompiledFileTable compiled_files() { return {kFiles, " << data.entries.size()
      << "}; }\n\n"
      << "host::ScriptHashes script_hashes() {\n  host::ScriptHashes hashes;\n";
  for (const auto& h : data.every_page_hashes) {
    out << "  hashes.every_page.push_back(" << cpp_string_literal(h) << ");\n";
  }
  for (const auto& [page, list] : data.page_hashes) {
    out << "  hashes.per_page[" << cpp_string_literal(page) << "] = {";
    for (std::size_t i = 0; i < list.size(); ++i)
      out << (i ? ", " : "") << cpp_string_literal(list[i]);
    out << "};\n";
  }
  out << "  return hashes;\n}\n\n}  // namespace terrix::generated\n";
  return out.str();
}

}  // namespace terrix::tools

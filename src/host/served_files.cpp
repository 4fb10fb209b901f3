/*
 * Serves the compiled-in files. request_key reduces a request address to a table key,
 * lookup_compiled_file tries that key with its fallbacks, and resolve_compiled_file decompresses
 * the entry and picks its content type. serve_compiled_file adds the headers, and for keys ending
 * ".html" it also fills the page's nonces and adds the policy header. A missing or damaged entry
 * becomes a 500 plain-text response naming the path.
 */
#include "host/served_files.h"

#include <brotli/decode.h>

#include "host/origin.h"
#include "host/utf8.h"

namespace terrix::host {
namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string percent_decode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    // A '%' without two hex digits after it is copied as it stands.
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = hex_value(s[i + 1]), lo = hex_value(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return to_valid_utf8(out);
}

std::string request_key(std::string_view address) {
  auto cut = address.find_first_of("?#");
  if (cut != std::string_view::npos) address = address.substr(0, cut);
  if (address.substr(0, kAppOrigin.size()) == kAppOrigin) address.remove_prefix(kAppOrigin.size());
  if (!address.empty() && address.back() == '/') address.remove_suffix(1);
  std::string path = percent_decode(address);
  if (path.empty()) {
    path = "index.html";
  } else {
    path.erase(0, 1);
  }
  return path.starts_with('/') ? path : "/" + path;
}

std::optional<std::string> decompress(const CompiledFile& file) {
  std::string out(file.size, '\0');
  std::size_t size = out.size();
  auto status = BrotliDecoderDecompress(file.brotli.size(),
                                        reinterpret_cast<const std::uint8_t*>(file.brotli.data()),
                                        &size, reinterpret_cast<std::uint8_t*>(out.data()));
  // The buffer is sized to the recorded size, so an entry whose decompressed length differs, or
  // that fails to decode, counts as damaged.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || size != file.size) return std::nullopt;
  return out;
}

ServedResponse plain_failure(std::string text) {
  return ServedResponse{
      500,
      {{"Content-Type", "text/plain"}, {"Access-Control-Allow-Origin", std::string(kAppOrigin)}},
      std::move(text)};
}

}  // namespace

const CompiledFile* lookup_compiled_file(const CompiledFileTable& table, std::string_view address) {
  std::string key = request_key(address);
  // For "/d", the candidates tried are "/d", "/d.html" and "/d/index.html". Any other address with
  // no match falls back to the index page, so client-side routes such as "/progress" get
  // index.html.
  for (const std::string& candidate : {key, key + ".html", key + "/index.html"}) {
    if (const CompiledFile* file = table.find(candidate)) return file;
  }
  return table.find("/index.html");
}

Result<ResolvedFile> resolve_compiled_file(const CompiledFileTable& table,
                                           std::string_view address) {
  const CompiledFile* file = lookup_compiled_file(table, address);
  if (!file) return make_error("no compiled-in file for " + request_key(address));
  auto bytes = decompress(*file);
  if (!bytes) return make_error("the compiled-in file " + std::string(file->key) + " is damaged");
  std::string type = content_type_for(file->key, *bytes);
  return ResolvedFile{std::string(file->key), std::move(*bytes), std::move(type)};
}

std::string content_type_for(std::string_view key, std::string_view bytes) {
  if (key.ends_with(".svg")) return "image/svg+xml";
  // Order matters. The .svg key is checked first, then the bytes' own signatures, which win over
  // the extension: "/x.js" holding PNG bytes is image/png. Any unlisted extension, such as ".txt",
  // ends as text/html.
  if (bytes.starts_with(std::string_view("\x89PNG\r\n\x1a\n", 8))) return "image/png";
  if (bytes.starts_with(std::string_view("\0asm", 4))) return "application/wasm";
  if (key.ends_with(".html")) return "text/html";
  if (key.ends_with(".js") || key.ends_with(".mjs")) return "text/javascript";
  if (key.ends_with(".css")) return "text/css";
  if (key.ends_with(".json")) return "application/json";
  return "text/html";
}

ServedResponse serve_compiled_file(const AppContext& context, std::string_view address,
                                   const NonceSource& nonce) {
  auto resolved = resolve_compiled_file(context.files, address);
  if (!resolved) return plain_failure(resolved.error());
  ResolvedFile& file = resolved.value();
  ServedResponse response;
  response.headers = {{"Content-Type", file.content_type},
                      {"Access-Control-Allow-Origin", std::string(kAppOrigin)}};
  // The policy is decided by the key, not the content type, so "/z.txt" served as text/html gets
  // no policy header.
  if (std::string_view(file.key).ends_with(".html")) {
    std::string text = to_valid_utf8(file.bytes);
    PolicySources sources;
    sources.script_hashes = context.hashes.every_page;
    // Hashes for every page come first, then the page's own; compute_page_policy keeps that order
    // in script-src.
    if (auto page = context.hashes.per_page.find(file.key); page != context.hashes.per_page.end()) {
      sources.script_hashes.insert(sources.script_hashes.end(), page->second.begin(),
                                   page->second.end());
    }
    response.headers.emplace_back("Content-Security-Policy",
                                  compute_page_policy(context.policy, text, sources, nonce));
    file.bytes = std::move(text);
  }
  response.body = std::move(file.bytes);
  return response;
}

}  // namespace terrix::host

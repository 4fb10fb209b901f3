/*
 * Checks collect_file_table against the fixed UI build output in the test data directory: every
 * file is present under a sorted "/relative/path" key and its Brotli form decodes back to the
 * bytes on disk, the two hash lists match hashes computed here, and two runs produce identical
 * source. The read and unbrotli helpers rebuild expected values independently of the code under
 * test, and inline_scripts and script_hash are also checked directly on small inputs.
 */
#include "file_table.h"

#include <brotli/decode.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <sstream>

namespace terrix::tools {
namespace {

namespace fs = std::filesystem;
const fs::path kDist = fs::path(TERRIX_TOOLS_TESTDATA) / "dist";

std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Decodes into a buffer of exactly the expected size; n carries that capacity in and the decoded
// length out, and the resize trims the buffer if fewer bytes came out.
std::string unbrotli(const std::string& compressed, std::size_t size) {
  std::string out(size, '\0');
  std::size_t n = size;
  EXPECT_EQ(BrotliDecoderDecompress(compressed.size(),
                                    reinterpret_cast<const uint8_t*>(compressed.data()), &n,
                                    reinterpret_cast<uint8_t*>(out.data())),
            BROTLI_DECODER_RESULT_SUCCESS);
  out.resize(n);
  return out;
}

TEST(FileTable, HoldsEveryFileOfTheOutputAndRoundTrips) {
  auto data = collect_file_table(kDist);
  ASSERT_TRUE(data.ok()) << data.error();
  std::vector<std::string> expected;
  // The expected keys come from a separate directory walk, sorted so they match the sorted order
  // of the entries.
  for (const auto& e : fs::recursive_directory_iterator(kDist)) {
    if (e.is_regular_file())
      expected.push_back("/" + fs::relative(e.path(), kDist).generic_string());
  }
  std::sort(expected.begin(), expected.end());
  std::vector<std::string> keys;
  for (const auto& entry : data->entries) {
    keys.push_back(entry.key);
    // The leading "/" is dropped because joining an absolute path onto kDist would replace kDist
    // instead of extending it.
    std::string original = read(kDist / entry.key.substr(1));
    EXPECT_EQ(entry.bytes.size(), original.size()) << entry.key;
    EXPECT_EQ(unbrotli(entry.brotli, entry.bytes.size()), original) << entry.key;
  }
  EXPECT_EQ(keys, expected);
}

TEST(FileTable, HashesScriptFilesOverTheirBytesAndPagesOverTheirInlineScripts) {
  auto data = collect_file_table(kDist);
  ASSERT_TRUE(data.ok()) << data.error();
  EXPECT_EQ(data->every_page_hashes,
            (std::vector<std::string>{script_hash(read(kDist / "assets/app.js")),
                                      script_hash(read(kDist / "assets/worker.mjs"))}));
  ASSERT_EQ(data->page_hashes.size(), 1u);
  // The hashes cover the raw script text, so "&amp;" stays undecoded.
  EXPECT_EQ(data->page_hashes.at("/index.html"),
            (std::vector<std::string>{script_hash("\nvar a = 1 &amp;&amp; 2;\n"),
                                      script_hash("b()\nc()")}));
}

TEST(FileTable, InlineScripts) {
  struct Case {
    const char* html;
    std::vector<std::string> scripts;
  };
  // The cases cover CR LF and lone CR becoming LF, entities kept as written, src in any case
  // excluding a script, data-src not counting as src, a quoted ">" not ending the tag, scripts
  // inside comments skipped, a case-insensitive tag name, and "<scripts>" not being a script.
  const Case cases[] = {
      {"<script>a\r\nb\rc\n</script>", {"a\nb\nc\n"}},
      {"<script>x &amp; y</script>", {"x &amp; y"}},
      {"<script>one</script><p></p><script type=\"text/javascript\">two</script>", {"one", "two"}},
      {"<script src=\"/a.js\"></script><script SRC=x.js></script>", {}},
      {"<script data-src=\"x\">kept</script>", {"kept"}},
      {"<script title='a>b'>quoted</script>", {"quoted"}},
      {"<!-- <script>hidden</script> --><Script>shown</sCript>", {"shown"}},
      {"<scripts>no</scripts>", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(inline_scripts(c.html), c.scripts) << c.html;
}

TEST(FileTable, HashForm) {
  // Known SHA-256 values of "" and "abc".
  EXPECT_EQ(script_hash(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(script_hash("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
  std::string h = script_hash("console.log(1)");
  // 53 is the 8 characters of "'sha256-", 44 Base64 characters for 32 bytes, and the closing
  // quote.
  ASSERT_EQ(h.size(), 53u);
  std::string b64 = h.substr(8, 44);
  unsigned char raw[48];
  EXPECT_EQ(EVP_DecodeBlock(raw, reinterpret_cast<const unsigned char*>(b64.data()), 44),
            33);  // 32 + padding
}

TEST(FileTable, GeneratedSourceIsDeterministic) {
  auto first = collect_file_table(kDist);
  auto second = collect_file_table(kDist);
  ASSERT_TRUE(first.ok() && second.ok());
  // Two separate collections must give byte-identical source.
  std::string a = file_table_source(first.value());
  EXPECT_EQ(a, file_table_source(second.value()));
  EXPECT_NE(a.find("\"/index.html\""), std::string::npos);
}

TEST(FileTable, MissingOutputDirectoryIsAnError) {
  auto data = collect_file_table(kDist / "absent");
  ASSERT_FALSE(data.ok());
  EXPECT_NE(data.error().find("no UI build output"), std::string::npos);
}

}  // namespace
}  // namespace terrix::tools

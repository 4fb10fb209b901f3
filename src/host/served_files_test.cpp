/*
 * Tests serving and the page policy against a small table built in memory. Each entry is
 * compressed here with brotli, sorted by key and wrapped in an AppContext with a fixed policy and
 * hashes. The tests check which key, type, status and headers each request gets, the 500 answers
 * for damaged or missing entries, and the policy built for each page. A fixed nonce of 42 makes
 * the policy text predictable; only the last test uses random_nonce.
 */
#include "host/served_files.h"

#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "app_context_gen.h"
#include "file_table.h"

namespace terrix::host {
namespace {

// Starts with the bytes that content_type_for maps to image/png.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const std::string kWasm("\0asm\1\0\0\0", 8);
const std::string kIndex =
    "<!doctype html><html><head><script type=\"module\" crossorigin "
    "src=\"/assets/app.js\"></script>"
    "</head><body><div id=\"root\"></div><script>document.title = 'x';</script></body></html>";

// Quality 5 with the default window. The buffer has room for the worst case, then shrinks to the
// size the encoder reports.
std::string brotli(const std::string& bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
  std::size_t size = out.size();
  BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                        reinterpret_cast<const uint8_t*>(bytes.data()), &size,
                        reinterpret_cast<uint8_t*>(out.data()));
  out.resize(size);
  return out;
}

// A small table in the shape the generator writes, kept alive by the fixture.
struct Table {
  // Each entry's key and compressed bytes, in the order add was called; sizes keeps the matching
  // uncompressed lengths.
  std::vector<std::pair<std::string, std::string>> sources;  // key -> brotli
  std::vector<std::string> keys;
  std::vector<CompiledFile> files;
  AppContext context;

  // A corrupt entry gets four bytes that do not decode, while keeping the real length, so
  // decompression fails on the bytes alone.
  void add(std::string key, const std::string& bytes, bool corrupt = false) {
    sources.emplace_back(std::move(key),
                         corrupt ? std::string("\xff\xff\xff\xff", 4) : brotli(bytes));
    sizes.push_back(bytes.size());
  }
  // Entries are sorted by key before the table is built. context.files points into files, so
  // nothing may be added after finish, and the Table must outlive the context's use; this is why
  // fixture_table hands it out behind a unique_ptr.
  void finish() {
    std::vector<std::size_t> order(sources.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](auto a, auto b) { return sources[a].first < sources[b].first; });
    for (auto i : order) files.push_back({sources[i].first, sources[i].second, sizes[i]});
    context.files = {files.data(), files.size()};
  }
  std::vector<std::size_t> sizes;
};

std::unique_ptr<Table> fixture_table() {
  auto t = std::make_unique<Table>();
  t->add("/index.html", kIndex);
  t->add("/assets/app.js", "console.log(1)");
  t->add("/images/icon.png", kPng);
  t->add("/sql-wasm.wasm", kWasm);
  t->add("/a.html", "<p>a</p>");
  t->add("/d/index.html", "<p>d</p>");
  // Deliberate mismatches: PNG bytes under .js and .svg keys, and a .txt key, to show which of key
  // or bytes decides the type.
  t->add("/x.js", kPng);
  t->add("/y.svg", kPng);
  t->add("/z.txt", "plain");
  t->add("/data.json", "{}");
  t->add("/style.css", "p{}");
  t->add("/broken.js", "anything", /*corrupt=*/true);
  t->finish();
  // The configured script-src already holds 'self', so only the hashes and nonces are appended to
  // it.
  t->context.policy = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval';";
  t->context.hashes.every_page = {"'sha256-BUNDLE'"};
  t->context.hashes.per_page["/index.html"] = {"'sha256-INLINE'"};
  return t;
}

std::uint64_t fixed_nonce() { return 42; }

const std::string* header(const ServedResponse& r, const std::string& name) {
  for (const auto& [n, v] : r.headers) {
    if (n == name) return &v;
  }
  return nullptr;
}

TEST(ServedFiles, Resolution) {
  auto t = fixture_table();
  struct Case {
    const char* request;
    const char* key;
    const char* type;
    bool policy;
  };
  // Addresses with no entry, such as "/favicon.svg", "/progress" or "/%ff", resolve to the index
  // page. A trailing slash, a query or an encoded slash still reach the real file.
  const Case cases[] = {
      {"terrix://localhost", "/index.html", "text/html", true},
      {"terrix://localhost/", "/index.html", "text/html", true},
      {"", "/index.html", "text/html", true},
      {"/", "/index.html", "text/html", true},
      {"terrix://localhost/progress", "/index.html", "text/html", true},
      {"terrix://localhost/progress/session/42", "/index.html", "text/html", true},
      {"terrix://localhost/index.html?a=1#x", "/index.html", "text/html", true},
      {"terrix://localhost/images/icon.png/", "/images/icon.png", "image/png", false},
      {"terrix://localhost/images%2Ficon.png", "/images/icon.png", "image/png", false},
      {"terrix://localhost/images/icon.png?v=2", "/images/icon.png", "image/png", false},
      {"terrix://localhost/favicon.svg", "/index.html", "text/html", true},
      {"terrix://localhost/sql-wasm.wasm", "/sql-wasm.wasm", "application/wasm", false},
      {"terrix://localhost/a", "/a.html", "text/html", true},
      {"terrix://localhost/d", "/d/index.html", "text/html", true},
      {"terrix://localhost/d/", "/d/index.html", "text/html", true},
      {"terrix://localhost/x.js", "/x.js", "image/png", false},
      {"terrix://localhost/y.svg", "/y.svg", "image/svg+xml", false},
      {"terrix://localhost/z.txt", "/z.txt", "text/html", false},
      {"terrix://localhost/%ff", "/index.html", "text/html", true},
      {"terrix://localhost/assets/app.js", "/assets/app.js", "text/javascript", false},
      {"terrix://localhost/data.json", "/data.json", "application/json", false},
      {"terrix://localhost/style.css", "/style.css", "text/css", false},
  };
  for (const auto& c : cases) {
    auto resolved = resolve_compiled_file(t->context.files, c.request);
    ASSERT_TRUE(resolved.ok()) << c.request << ": " << resolved.error();
    EXPECT_EQ(resolved->key, c.key) << c.request;
    EXPECT_EQ(resolved->content_type, c.type) << c.request;
    ServedResponse r = serve_compiled_file(t->context, c.request, fixed_nonce);
    EXPECT_EQ(r.status, 200) << c.request;
    // The policy header follows the resolved key: only keys ending ".html" carry one.
    EXPECT_EQ(header(r, "Content-Security-Policy") != nullptr, c.policy) << c.request;
    // Exactly these headers: the type, the origin, and the policy on pages.
    std::vector<std::string> names;
    for (const auto& h : r.headers) names.push_back(h.first);
    std::vector<std::string> expected{"Content-Type", "Access-Control-Allow-Origin"};
    if (c.policy) expected.push_back("Content-Security-Policy");
    EXPECT_EQ(names, expected) << c.request;
    EXPECT_EQ(*header(r, "Access-Control-Allow-Origin"), "terrix://localhost");
  }
  EXPECT_EQ(serve_compiled_file(t->context, "/images/icon.png", fixed_nonce).body, kPng);
  // The index body comes back byte for byte because kIndex has no placeholders to replace.
  EXPECT_EQ(serve_compiled_file(t->context, "/progress", fixed_nonce).body, kIndex);
}

// The entry is found but does not decompress, so resolve fails and plain_failure answers with
// status 500, a text/plain type and no policy header.
TEST(ServedFiles, ADamagedEntryAnswers500NamingThePath) {
  auto t = fixture_table();
  ServedResponse r = serve_compiled_file(t->context, "terrix://localhost/broken.js", fixed_nonce);
  EXPECT_EQ(r.status, 500);
  EXPECT_EQ(*header(r, "Content-Type"), "text/plain");
  EXPECT_EQ(header(r, "Content-Security-Policy"), nullptr);
  EXPECT_NE(r.body.find("/broken.js"), std::string::npos) << r.body;
}

// With no "/index.html" there is nothing to fall back to, and the error names the key built from
// the request.
TEST(ServedFiles, WithoutIndexNothingFallsBack) {
  Table t;
  t.add("/a.js", "x");
  t.finish();
  ServedResponse r = serve_compiled_file(t.context, "terrix://localhost/nope", fixed_nonce);
  EXPECT_EQ(r.status, 500);
  EXPECT_NE(r.body.find("/nope"), std::string::npos) << r.body;
}

std::string read_text(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> directive_names(const std::string& policy) {
  std::vector<std::string> names;
  std::stringstream parts(policy);
  for (std::string part; std::getline(parts, part, ';');) {
    std::stringstream words(part);
    std::string name;
    if (words >> name) names.push_back(name);
  }
  return names;
}

// Returns the first directive starting with name, up to but not including its ';'; it is empty
// when the name is absent.
std::string directive(const std::string& policy, const std::string& name) {
  auto at = policy.find(name + " ");
  if (at == std::string::npos) return {};
  return policy.substr(at, policy.find(';', at) - at);
}

TEST(PagePolicy, TheDeploymentPolicyGainsExactlyTheTwoHashes) {
  // Builds the configured policy the way the deployment does: the policy file with its newlines
  // removed and its slots filled from the deployment profile, both at build-defined paths.
  auto profile = tools::read_profile(TERRIX_DEPLOYMENT_PROFILE);
  std::string text = read_text(TERRIX_POLICY_FILE);
  std::erase(text, '\n');
  std::string configured = tools::fill_slots(text, profile.value()).value();
  std::string page = kIndex;
  PolicySources sources{{"'sha256-BUNDLE'", "'sha256-INLINE'"}, {}};
  std::string policy = compute_page_policy(configured, page, sources, fixed_nonce);
  EXPECT_EQ(directive_names(policy),
            (std::vector<std::string>{"default-src", "script-src", "style-src", "font-src",
                                      "connect-src", "img-src", "worker-src"}));
  // Only script-src changes: the two hashes are appended after its existing sources, and every
  // other directive matches the configured text.
  EXPECT_EQ(directive(policy, "script-src"),
            "script-src 'self' 'wasm-unsafe-eval' 'sha256-BUNDLE' 'sha256-INLINE'");
  for (const char* name :
       {"default-src", "style-src", "font-src", "connect-src", "img-src", "worker-src"}) {
    EXPECT_EQ(directive(policy, name), directive(configured, name)) << name;
  }
  EXPECT_EQ(directive(policy, "connect-src"),
            "connect-src 'self' https://api.clerk.com https://*.clerk.accounts.dev "
            "https://clerk.terrix-apps.calvorin.com https://api.terrix-apps.calvorin.com");
  EXPECT_TRUE(policy.ends_with(";"));
  // One ';' per directive: seven directives give seven semicolons. The page stays equal to kIndex
  // because it holds no placeholders.
  EXPECT_EQ(std::count(policy.begin(), policy.end(), ';'), 7);
  EXPECT_EQ(page, kIndex);
}

TEST(PagePolicy, Cases) {
  struct Case {
    const char* configured;
    const char* page;
    std::vector<std::string> hashes;
    const char* expected;
  };
  // The second case shows 'self' being added after an existing source. The third shows messy
  // spacing reformatted with nothing added. The fourth shows a policy with no final ';' still
  // being read, with the nonce placed before the hash.
  const Case cases[] = {
      {"default-src 'self';",
       "",
       {"'sha256-A'", "'sha256-B'"},
       "default-src 'self'; script-src 'self' 'sha256-A' 'sha256-B';"},
      {"script-src 'wasm-unsafe-eval';",
       "",
       {"'sha256-A'"},
       "script-src 'wasm-unsafe-eval' 'self' 'sha256-A';"},
      {"script-src 'self';  style-src 'self' ;", "", {}, "script-src 'self'; style-src 'self';"},
      {"script-src 'self'",
       "<script nonce=\"__TERRIX_SCRIPT_NONCE__\"></script>",
       {"'sha256-A'"},
       "script-src 'self' 'nonce-42' 'sha256-A';"},
      {"style-src 'self';",
       "<style nonce=\"__TERRIX_STYLE_NONCE__\"></style>",
       {},
       "style-src 'self' 'nonce-42';"},
  };
  for (const auto& c : cases) {
    std::string page = c.page;
    EXPECT_EQ(compute_page_policy(c.configured, page, PolicySources{c.hashes, {}}, fixed_nonce),
              c.expected)
        << c.configured;
  }
}

TEST(PagePolicy, EachPlaceholderGetsItsOwnNonce) {
  std::string page =
      "<script nonce=\"__TERRIX_SCRIPT_NONCE__\">a</script><script "
      "nonce=\"__TERRIX_SCRIPT_NONCE__\">b</script>";
  // Passing {} leaves both hash lists empty, so the two nonces are all that is added to
  // script-src.
  std::string policy = compute_page_policy("script-src 'self';", page, {}, random_nonce);
  std::regex nonce("'nonce-(\\d+)'");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(policy.begin(), policy.end(), nonce);
       it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  ASSERT_EQ(found.size(), 2u) << policy;
  EXPECT_NE(found[0], found[1]);
  // The placeholders are replaced in document order, so the first nonce in the policy belongs to
  // the first script.
  EXPECT_EQ(page, "<script nonce=\"" + found[0] + "\">a</script><script nonce=\"" + found[1] +
                      "\">b</script>");
}

}  // namespace
}  // namespace terrix::host

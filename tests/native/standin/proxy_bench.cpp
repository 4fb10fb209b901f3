// Benchmark (not a test): proxy_request against a direct libcurl request to the same
// backend stand-in URL, median time per call of each and the difference, then 100
// concurrent proxy_request calls and how many were answered. Needs the stand-ins.
//   proxy_bench [calls]
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <vector>

#include "lib/proxy_request.h"

namespace {

using Clock = std::chrono::steady_clock;
using terrix::lib::ProxyConfig;

// Takes the samples by value, so sorting leaves the caller's vector alone. With an even count it
// picks the upper middle: 200 samples give index 100. There must be at least one sample.
double median_ms(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

// Reports every byte as taken, so libcurl keeps reading while the body is thrown away.
size_t discard(char*, size_t size, size_t count, void*) { return size * count; }

// The same request with a bare libcurl handle: the same trust and loopback mapping.
bool direct_call(const ProxyConfig& config, const std::string& url) {
  // Uses the same connect-to entries and, when one is set, the same CA file as the proxy. The
  // measured difference is then the cost of proxy_request itself rather than of other transport
  // settings.
  CURL* curl = curl_easy_init();
  curl_slist* connect_to = nullptr;
  for (const auto& entry : config.client.connect_to)
    connect_to = curl_slist_append(connect_to, entry.c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connect_to);
  if (!config.client.ca_file.empty())
    curl_easy_setopt(curl, CURLOPT_CAINFO, config.client.ca_file.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discard);
  long status = 0;
  bool ok = curl_easy_perform(curl) == CURLE_OK;
  // status stays 0 when no response head arrived, so a failed perform can never pass the 200
  // check.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  // The list is freed only after cleanup, because the handle refers to it until then.
  curl_slist_free_all(connect_to);
  return ok && status == 200;
}

bool proxy_call(const ProxyConfig& config, const std::string& url) {
  auto response = terrix::lib::proxy_request(
      {url, "GET", {{"Accept", "application/json"}}, std::nullopt}, config);
  return response.ok() && response->status == 200;
}

template <typename F>
double time_ms(F call) {
  auto start = Clock::now();
  // Any failed call ends the whole run with exit code 1, so fast failures never pull a median
  // down.
  if (!call()) {
    std::fprintf(stderr, "proxy_bench: a request failed (are the stand-ins running?)\n");
    std::exit(1);
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  const int calls = argc > 1 ? std::atoi(argv[1]) : 200;
  curl_global_init(CURL_GLOBAL_DEFAULT);
  ProxyConfig config = terrix::lib::compiled_proxy_config();
  const std::string url = config.backend_url + "/posts?limit=10&offset=0";

  std::vector<double> direct, proxied;
  for (int i = 0; i < calls; ++i) {
    // Direct and proxied calls alternate within each round, so both see the same server and
    // network conditions.
    direct.push_back(time_ms([&] { return direct_call(config, url); }));
    proxied.push_back(time_ms([&] { return proxy_call(config, url); }));
  }
  double d = median_ms(direct), p = median_ms(proxied);
  std::printf(
      "proxy_request overhead: %.3f ms per call (median of %d: proxy %.3f ms, direct libcurl %.3f "
      "ms; target < 2 ms)\n",
      p - d, calls, p, d);

  std::vector<std::future<bool>> concurrent;
  // The clock covers launching all 100 tasks and collecting every result.
  auto start = Clock::now();
  for (int i = 0; i < 100; ++i)
    concurrent.push_back(std::async(std::launch::async, [&] { return proxy_call(config, url); }));
  int answered = 0;
  for (auto& f : concurrent) answered += f.get() ? 1 : 0;
  double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  std::printf("proxy_request concurrency: %d of 100 concurrent calls answered in %.1f ms\n",
              answered, elapsed);
  // Exits 0 only when every one of the 100 concurrent calls was answered with 200.
  return answered == 100 ? 0 : 1;
}

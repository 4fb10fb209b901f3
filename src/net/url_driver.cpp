// Reads URL inputs (one JSON string per line) and prints our parse of each as one JSON
// line, for the differential test against the page engine's URL parser (url_oracle.mjs).
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "net/url.h"
#include "net/url_fields.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: url_driver <corpus>\n";
    return 2;
  }
  std::ifstream corpus(argv[1]);
  std::string line;
  while (std::getline(corpus, line)) {
    if (line.empty()) continue;
    auto input = nlohmann::json::parse(line).get<std::string>();
    auto url = terrix::net::parse_url(input);
    nlohmann::json out = {{"input", input}, {"ok", url.ok()}};
    if (url) {
      for (auto& [name, value] : terrix::net::url_fields(url.value())) out[name] = value;
    } else if (url.error().empty()) {
      out["reason"] = "(empty)";
    }
    std::cout << out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }
  return 0;
}

// Answers label, Content-Type, decoding and table questions (JSON lines on stdin, one JSON line
// out per question) for the comparison with reference data in encoding_oracle.mjs.
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "net/encoding.h"
#include "net/mime.h"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) {
    auto question = nlohmann::json::parse(line);
    nlohmann::json answer;
    if (question.contains("label")) {
      auto name = terrix::net::resolve_encoding_label(question["label"].get<std::string>());
      answer["encoding"] = name ? nlohmann::json(std::string(*name)) : nlohmann::json(nullptr);
    } else if (question.contains("content_type")) {
      answer["charset"] = terrix::net::charset_of(question["content_type"].get<std::string>());
    } else if (question.contains("decode")) {
      std::string bytes;
      for (const auto& byte : question["bytes"])
        bytes.push_back(static_cast<char>(byte.get<int>()));
      // "chunk": feed the bytes in pieces of that size instead of all at once.
      std::size_t chunk = question.value("chunk", bytes.size() + 1);
      terrix::net::Decoder decoder(question["decode"].get<std::string>());
      std::string text;
      for (std::size_t p = 0; p < bytes.size(); p += chunk)
        decoder.write(std::string_view(bytes).substr(p, chunk), text);
      decoder.finish(text);
      answer["text"] = text;
    } else {
      std::string high;
      for (int byte = 0x80; byte <= 0xFF; ++byte) high.push_back(static_cast<char>(byte));
      answer["text"] = terrix::net::decode(high, question["table"].get<std::string>());
    }
    std::cout << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
  }
  return 0;
}

// Collects a backend answer for proxy_request: the status and head fields, then the
// body decoded as it streams in (charset from the last Content-Type field). Past the
// limit it keeps counting decoded bytes but stores no more, so an oversized answer is
// reported with its full length without being held in memory. One call, one thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/encoding.h"
#include "net/http_client.h"

namespace terrix::lib {

class ResponseCollector final : public net::ResponseSink {
 public:
  explicit ResponseCollector(std::uint64_t limit) : limit_(limit) {}

  void on_head(int status, const std::vector<net::HeaderField>& fields) override;
  bool on_body(std::string_view bytes) override;
  // Ends decoding; call once after the transfer.
  void finish();

  int status() const { return status_; }
  const std::vector<net::HeaderField>& fields() const { return fields_; }
  // The decoded length in UTF-8 bytes, counted in full.
  std::uint64_t decoded_length() const { return length_; }
  bool over_limit() const { return length_ > limit_; }
  // The decoded text; complete only when not over the limit.
  std::string& text() { return text_; }
  std::size_t stored_peak() const { return peak_; }

 private:
  void take(std::string& chunk);
  std::uint64_t limit_;
  int status_ = 0;
  std::vector<net::HeaderField> fields_;
  std::optional<net::Decoder> decoder_;
  std::string text_;
  std::string scratch_;
  std::uint64_t length_ = 0;
  std::size_t peak_ = 0;
};

}  // namespace terrix::lib

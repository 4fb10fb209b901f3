/*
 * Feeds a streamed backend answer through a charset decoder and stores the decoded text up to a
 * byte limit while counting the full length.
 */
#include "lib/proxy_body.h"

#include "lib/proxy_headers.h"
#include "net/mime.h"

namespace terrix::lib {

void ResponseCollector::on_head(int status, const std::vector<net::HeaderField>& fields) {
  status_ = status;
  fields_ = fields;
  std::string content_type;
  for (const auto& field : fields_) {
    // Later Content-Type fields overwrite earlier ones, so the last one picks the charset.
    if (ascii_lower(field.name) == "content-type") content_type = field.value;
  }
  decoder_.emplace(net::charset_of(content_type));
}

void ResponseCollector::take(std::string& chunk) {
  length_ += chunk.size();
  if (length_ <= limit_) {
    text_ += chunk;
  } else if (!text_.empty()) {
    // Once past the limit the stored text is released, and later chunks are only counted.
    std::string().swap(text_);
  }
  peak_ = std::max(peak_, text_.size() + chunk.size());
  chunk.clear();
}

bool ResponseCollector::on_body(std::string_view bytes) {
  if (!decoder_) decoder_.emplace("utf-8");
  decoder_->write(bytes, scratch_);
  take(scratch_);
  return true;
}

void ResponseCollector::finish() {
  if (!decoder_) decoder_.emplace("utf-8");
  decoder_->finish(scratch_);
  take(scratch_);
}

}  // namespace terrix::lib

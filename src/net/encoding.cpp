/*
 * Decodes bytes to UTF-8 text by the Encoding Standard. A label is trimmed, lower-cased and looked
 * up in a sorted table, and Decoder uses UTF-8 when the label is unknown. Decoder holds up to
 * three leading bytes until a BOM is ruled in or out. It then creates the ByteDecoder for the BOM
 * or the label and passes it every later chunk. Each ByteDecoder keeps partial-sequence state
 * between calls, so a character split across chunks decodes the same as a whole one.
 */
#include "net/encoding.h"

#include <algorithm>

#include "base/ascii.h"
#include "net/encoding_multibyte.h"
#include "net/encoding_tables.h"

namespace terrix::net {

// Uses 1 to 4 bytes by range; for U+00E9 this gives 0xC0|(0xE9>>6)=0xC3, then
// 0x80|(0xE9&0x3F)=0xA9.
void append_utf8(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The standard's ASCII whitespace, trimmed from both ends of a label.
bool is_label_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

class Utf8Decoder final : public ByteDecoder {
 public:
  // needed_ and seen_ count continuation bytes. lower_ and upper_ narrow the first one after E0,
  // ED, F0 and F4, which rejects overlong forms, surrogates and values above U+10FFFF.
  void decode(std::string_view bytes, std::string& out) override {
    for (std::size_t i = 0; i < bytes.size();) {
      auto byte = static_cast<unsigned char>(bytes[i]);
      if (needed_ == 0) {
        ++i;
        if (byte < 0x80) {
          out.push_back(static_cast<char>(byte));
        } else if (byte >= 0xC2 && byte <= 0xDF) {
          needed_ = 1;
          cp_ = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
          // Example: E0 80 fails the 0xA0 lower bound and gives U+FFFD; 0x80 is then read again as
          // a lead and gives a second U+FFFD.
          if (byte == 0xE0) lower_ = 0xA0;
          if (byte == 0xED) upper_ = 0x9F;
          needed_ = 2;
          cp_ = byte & 0xF;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
          if (byte == 0xF0) lower_ = 0x90;
          if (byte == 0xF4) upper_ = 0x8F;
          needed_ = 3;
          cp_ = byte & 0x7;
        } else {
          // Bytes 80 to C1 and F5 to FF never start a sequence, and each gives one U+FFFD.
          append_utf8(out, kReplacement);
        }
        continue;
      }
      if (byte < lower_ || byte > upper_) {
        // The byte that broke the sequence is read again as a fresh start.
        reset();
        append_utf8(out, kReplacement);
        continue;
      }
      ++i;
      // Only the first continuation byte has narrowed bounds; later ones accept 80 to BF.
      lower_ = 0x80;
      upper_ = 0xBF;
      cp_ = (cp_ << 6) | (byte & 0x3F);
      if (++seen_ == needed_) {
        append_utf8(out, cp_);
        reset();
      }
    }
  }
  // Input ending mid-sequence yields one U+FFFD, however many bytes were seen.
  void finish(std::string& out) override {
    if (needed_ != 0) append_utf8(out, kReplacement);
    reset();
  }

 private:
  void reset() {
    needed_ = seen_ = 0;
    cp_ = 0;
    lower_ = 0x80;
    upper_ = 0xBF;
  }
  int needed_ = 0, seen_ = 0;
  char32_t cp_ = 0;
  unsigned char lower_ = 0x80, upper_ = 0xBF;
};

class Utf16Decoder final : public ByteDecoder {
 public:
  explicit Utf16Decoder(bool big_endian) : big_endian_(big_endian) {}
  // lead_byte_ holds an odd byte between chunks; lead_surrogate_ holds a high surrogate that is
  // waiting for its low half.
  void decode(std::string_view bytes, std::string& out) override {
    for (unsigned char byte : bytes) {
      if (!lead_byte_) {
        lead_byte_ = byte;
        continue;
      }
      char32_t unit = big_endian_ ? (*lead_byte_ << 8) | byte : (byte << 8) | *lead_byte_;
      lead_byte_.reset();
      if (lead_surrogate_) {
        char32_t lead = *lead_surrogate_;
        lead_surrogate_.reset();
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
          // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
          append_utf8(out, 0x10000 + ((lead - 0xD800) << 10) + (unit - 0xDC00));
          continue;
        }
        // The unpaired high surrogate becomes U+FFFD, and the current unit is then read on its
        // own.
        append_utf8(out, kReplacement);
      }
      if (unit >= 0xD800 && unit <= 0xDBFF)
        lead_surrogate_ = unit;
      else
        append_utf8(out, unit >= 0xDC00 && unit <= 0xDFFF ? kReplacement : unit);
    }
  }
  // A leftover odd byte or unpaired high surrogate at the end gives one U+FFFD.
  void finish(std::string& out) override {
    if (lead_byte_ || lead_surrogate_) append_utf8(out, kReplacement);
    lead_byte_.reset();
    lead_surrogate_.reset();
  }

 private:
  bool big_endian_;
  std::optional<unsigned char> lead_byte_;
  std::optional<char32_t> lead_surrogate_;
};

class SingleByteDecoder final : public ByteDecoder {
 public:
  // Keeps a reference, so the table must outlive the decoder; a zero entry marks an unmapped byte.
  explicit SingleByteDecoder(const std::array<std::uint16_t, 128>& table) : table_(table) {}
  void decode(std::string_view bytes, std::string& out) override {
    for (unsigned char byte : bytes) {
      if (byte < 0x80)
        out.push_back(static_cast<char>(byte));
      else
        append_utf8(out, table_[byte - 0x80] ? table_[byte - 0x80] : kReplacement);
    }
  }
  void finish(std::string&) override {}

 private:
  const std::array<std::uint16_t, 128>& table_;
};

class UserDefinedDecoder final : public ByteDecoder {
 public:
  void decode(std::string_view bytes, std::string& out) override {
    for (unsigned char byte : bytes) {
      if (byte < 0x80)
        out.push_back(static_cast<char>(byte));
      else
        append_utf8(out, 0xF780 + byte - 0x80);
    }
  }
  void finish(std::string&) override {}
};

// Encodings that must never be decoded as what they claim: any input is one U+FFFD.
class ReplacementDecoder final : public ByteDecoder {
 public:
  void decode(std::string_view bytes, std::string& out) override {
    // emitted_ limits the output to one U+FFFD across all chunks; empty input gives nothing.
    if (!bytes.empty() && !emitted_) {
      emitted_ = true;
      append_utf8(out, kReplacement);
    }
  }
  void finish(std::string&) override {}

 private:
  bool emitted_ = false;
};

}  // namespace

std::optional<std::string_view> resolve_encoding_label(std::string_view label) {
  while (!label.empty() && is_label_blank(label.front())) label.remove_prefix(1);
  while (!label.empty() && is_label_blank(label.back())) label.remove_suffix(1);
  std::string lower = ascii_lower(label);
  const auto& labels = encoding_tables::kLabels;
  // lower_bound needs kLabels sorted by label; a miss or an inexact match means an unknown label.
  auto it =
      std::lower_bound(labels.begin(), labels.end(), lower,
                       [](const auto& entry, const std::string& key) { return entry.label < key; });
  if (it == labels.end() || it->label != lower) return std::nullopt;
  return it->name;
}

std::unique_ptr<ByteDecoder> make_byte_decoder(std::string_view name) {
  // Names are checked in this order, and a name matching nothing gets the UTF-8 decoder.
  if (name == "utf-16le" || name == "utf-16be")
    return std::make_unique<Utf16Decoder>(name == "utf-16be");
  if (name == "x-user-defined") return std::make_unique<UserDefinedDecoder>();
  if (name == "replacement") return std::make_unique<ReplacementDecoder>();
  // The two Hebrew encodings share one table; "-i" only changes the display direction.
  std::string_view table = name == "iso-8859-8-i" ? std::string_view("iso-8859-8") : name;
  for (const auto& single : encoding_tables::kSingleByte) {
    if (single.name == table) return std::make_unique<SingleByteDecoder>(single.code_points);
  }
  if (auto multibyte = make_multibyte_decoder(name)) return multibyte;
  return std::make_unique<Utf8Decoder>();
}

Decoder::Decoder(std::string_view label)
    : fallback_(resolve_encoding_label(label).value_or("utf-8")) {}

void Decoder::start(std::string& out) {
  std::string_view bom_encoding;
  std::size_t bom_length = 0;
  // Only the held leading bytes are examined; a BOM overrides the label and is not passed to the
  // output.
  if (pending_.rfind("\xEF\xBB\xBF", 0) == 0)
    bom_encoding = "utf-8", bom_length = 3;
  else if (pending_.rfind("\xFE\xFF", 0) == 0)
    bom_encoding = "utf-16be", bom_length = 2;
  else if (pending_.rfind("\xFF\xFE", 0) == 0)
    bom_encoding = "utf-16le", bom_length = 2;
  // Bytes after the BOM go to the new decoder, or all held bytes when there is no BOM.
  decoder_ = make_byte_decoder(bom_length ? bom_encoding : std::string_view(fallback_));
  decoder_->decode(std::string_view(pending_).substr(bom_length), out);
  pending_.clear();
}

void Decoder::write(std::string_view bytes, std::string& out) {
  if (decoder_) {
    decoder_->decode(bytes, out);
    return;
  }
  // Sniff once three bytes are in, or earlier when they can no longer start a BOM.
  std::size_t take = std::min<std::size_t>(3 - pending_.size(), bytes.size());
  pending_.append(bytes.substr(0, take));
  bool maybe_bom = std::string_view("\xEF\xBB\xBF").starts_with(pending_) ||
                   std::string_view("\xFE\xFF").starts_with(pending_) ||
                   std::string_view("\xFF\xFE").starts_with(pending_);
  // A complete two-byte UTF-16 BOM starts decoding at once instead of waiting for a third byte.
  if (pending_.size() == 3 || !maybe_bom || pending_ == "\xFE\xFF" || pending_ == "\xFF\xFE") {
    start(out);
    // The rest of this chunk, past the bytes taken for sniffing, goes straight to the decoder.
    decoder_->decode(bytes.substr(take), out);
  }
}

void Decoder::finish(std::string& out) {
  // Short input that could still start a BOM, or no input, is decoded here with the label's
  // decoder; under UTF-8, EF BB alone gives one U+FFFD.
  if (!decoder_) start(out);
  decoder_->finish(out);
}

std::string decode(std::string_view bytes, std::string_view label) {
  std::string out;
  Decoder decoder(label);
  decoder.write(bytes, out);
  decoder.finish(out);
  return out;
}

}  // namespace terrix::net

/*
 * Decodes the standard's multi-byte encodings through ICU converters. Each supported name maps to
 * an ICU converter, and names without a mapping give no decoder. The converter is opened with a
 * callback that writes one U+FFFD for each sequence ICU reports as unassigned, illegal or
 * irregular. IcuDecoder owns the converter and converts each chunk into UTF-16 in a fixed buffer.
 * It then turns those units into UTF-8, holding a high surrogate across buffers and calls.
 */
#include "net/encoding_icu.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_cb.h>

#include <array>

namespace terrix::net {
namespace {

// The ICU converter closest to each of the standard's multi-byte decoders.
const char* icu_name(std::string_view name) {
  if (name == "big5") return "ibm-1375_P100-2008";  // Big5-HKSCS, the standard's Big5
  if (name == "euc-jp") return "EUC-JP";
  if (name == "iso-2022-jp") return "ISO-2022-JP";
  if (name == "shift_jis") return "windows-31j";
  if (name == "euc-kr") return "windows-949";
  if (name == "gbk" || name == "gb18030") return "gb18030";
  return nullptr;
}

void substitute_replacement(const void*, UConverterToUnicodeArgs* args, const char*, int32_t,
                            UConverterCallbackReason reason, UErrorCode* error) {
  if (reason > UCNV_IRREGULAR) return;  // reset, close and clone write nothing
  static const UChar kReplacement = 0xFFFD;
  *error = U_ZERO_ERROR;
  ucnv_cbToUWriteUChars(args, &kReplacement, 1, 0, error);
}

class IcuDecoder final : public ByteDecoder {
 public:
  explicit IcuDecoder(UConverter* converter) : converter_(converter) {}
  // The decoder owns the converter and closes it once; copying is deleted so no two objects close
  // it.
  ~IcuDecoder() override { ucnv_close(converter_); }
  IcuDecoder(const IcuDecoder&) = delete;
  IcuDecoder& operator=(const IcuDecoder&) = delete;

  void decode(std::string_view bytes, std::string& out) override { convert(bytes, false, out); }
  void finish(std::string& out) override {
    // flush=true makes ICU report bytes left incomplete at the end through the callback; a
    // still-held high surrogate then becomes U+FFFD.
    convert({}, true, out);
    if (lead_) append_utf8(out, 0xFFFD);
    lead_ = 0;
  }

 private:
  void convert(std::string_view bytes, bool flush, std::string& out) {
    const char* source = bytes.data();
    const char* source_end = source + bytes.size();
    std::array<UChar, 1024> buffer;
    UErrorCode error;
    do {
      error = U_ZERO_ERROR;
      UChar* target = buffer.data();
      // Advances source; a full buffer returns U_BUFFER_OVERFLOW_ERROR, so the loop empties the
      // buffer and converts the rest.
      ucnv_toUnicode(converter_, &target, buffer.data() + buffer.size(), &source, source_end,
                     nullptr, flush, &error);
      append_units(buffer.data(), target, out);
    } while (error == U_BUFFER_OVERFLOW_ERROR);
    if (U_FAILURE(error)) {
      // Not expected with the substituting callback; the input is consumed either way.
      append_utf8(out, 0xFFFD);
      ucnv_reset(converter_);
    }
  }

  // UTF-16 units to UTF-8; a surrogate pair may be split between two buffers.
  void append_units(const UChar* begin, const UChar* end, std::string& out) {
    for (const UChar* unit = begin; unit != end; ++unit) {
      char32_t u = *unit;
      if (lead_) {
        if (u >= 0xDC00 && u <= 0xDFFF) {
          append_utf8(out, 0x10000 + ((lead_ - 0xD800) << 10) + (u - 0xDC00));
          lead_ = 0;
          continue;
        }
        append_utf8(out, 0xFFFD);
        lead_ = 0;
      }
      if (u >= 0xD800 && u <= 0xDBFF)
        lead_ = u;
      else
        append_utf8(out, u);
    }
  }

  UConverter* converter_;
  char32_t lead_ = 0;
};

}  // namespace

std::unique_ptr<ByteDecoder> make_icu_decoder(std::string_view encoding_name) {
  const char* name = icu_name(encoding_name);
  if (name == nullptr) return nullptr;
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(name, &error);
  // A failed open returns null, and so does a failed callback install, after the converter is
  // closed.
  if (U_FAILURE(error)) return nullptr;
  ucnv_setToUCallBack(converter, substitute_replacement, nullptr, nullptr, nullptr, &error);
  if (U_FAILURE(error)) {
    ucnv_close(converter);
    return nullptr;
  }
  return std::make_unique<IcuDecoder>(converter);
}

}  // namespace terrix::net

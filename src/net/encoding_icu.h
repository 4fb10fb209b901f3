// The legacy multi-byte decoders (Big5, EUC-JP, ISO-2022-JP, Shift_JIS, EUC-KR, GBK and
// gb18030) through ICU converters, best effort: valid text decodes as the standard says,
// but ICU may split or map invalid bytes differently. Every invalid sequence becomes
// U+FFFD (never ICU's own substitute), and nothing here throws.
#pragma once

#include <memory>
#include <string_view>

#include "net/encoding.h"

namespace terrix::net {

// A decoder for one of the multi-byte encoding names above; null for any other name.
std::unique_ptr<ByteDecoder> make_icu_decoder(std::string_view encoding_name);

}  // namespace terrix::net

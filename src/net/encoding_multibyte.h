// The legacy multi-byte decoders (Big5, EUC-JP, ISO-2022-JP, Shift_JIS, EUC-KR, GBK and
// gb18030), each the Encoding Standard's decoder algorithm over its compiled-in index. An
// invalid or incomplete sequence gives U+FFFD, and an ASCII byte that cannot end a sequence is
// read again on its own, so Big5 "81 40" is U+FFFD then "@".
#pragma once

#include <memory>
#include <string_view>

#include "net/encoding.h"

namespace terrix::net {

// A decoder for one of the encoding names above (lower case); null for any other name.
std::unique_ptr<ByteDecoder> make_multibyte_decoder(std::string_view encoding_name);

}  // namespace terrix::net

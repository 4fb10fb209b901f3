// Host parsing for the URL parser: domains (percent-decoded; ASCII ones lower-cased, others
// IDNA to ASCII through ICU's UTS #46 with the checks the URL rules leave out masked), IPv4
// in all its numeric forms, IPv6 with compression, and opaque hosts of non-special schemes.
// Answers the serialised host. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace terrix::net {

// Parses input as the host of a URL; opaque is true for non-special schemes.
Result<std::string> parse_host(std::string_view input, bool opaque);

}  // namespace terrix::net

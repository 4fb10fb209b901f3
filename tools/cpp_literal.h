// Writing bytes as C++ source: a string literal (octal escapes, safe for any
// bytes) split over lines, for the generated sources of the build tools.
#pragma once

#include <string>
#include <string_view>

namespace terrix::tools {

// "..." possibly spanning several lines of adjacent literals.
std::string cpp_string_literal(std::string_view bytes);

}  // namespace terrix::tools

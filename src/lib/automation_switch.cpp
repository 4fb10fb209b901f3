/*
 * Scans the process's NUL-separated argument list from /proc/self/cmdline for an argument exactly
 * equal to --automation.
 */
#include "lib/automation_switch.h"

#include <fstream>
#include <iterator>
#include <string>

namespace terrix::lib {

bool automation_requested() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::size_t start = all.find('\0');  // skip the program name
  // For prog, NUL, --automation, NUL: start is 4, end is 17, and substr(5, 12) is the switch.
  while (start != std::string::npos && start + 1 < all.size()) {
    std::size_t end = all.find('\0', start + 1);
    if (all.substr(start + 1, end - start - 1) == "--automation") return true;
    start = end;
  }
  return false;
}

}  // namespace terrix::lib

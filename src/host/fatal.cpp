/*
 * Flushes every output stream, writes the text and a newline to standard error, then exits at once
 * through _exit.
 */
#include "host/fatal.h"

#include <unistd.h>

#include <cstdio>
#include <string>

namespace terrix::host {

void fatal(std::string_view text) {
  std::string line(text);
  line += '\n';
  std::fflush(nullptr);
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  ::_exit(kFatalStatus);
}

}  // namespace terrix::host

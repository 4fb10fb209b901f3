// gen_context <config dir> <profile .env> <output.cpp>: the generated application
// context. Writes the output only when it changed.
#include <cstdio>

#include "app_context_gen.h"
#include "tool_files.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: gen_context <config dir> <profile .env> <output.cpp>\n");
    return 2;
  }
  auto source = terrix::tools::app_context_source(argv[1], argv[2]);
  if (!source) {
    std::fprintf(stderr, "gen_context: %s\n", source.error().c_str());
    return 1;
  }
  if (auto written = terrix::tools::write_if_changed(argv[3], source.value()); !written) {
    std::fprintf(stderr, "gen_context: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}

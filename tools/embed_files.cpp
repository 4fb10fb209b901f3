// embed_files <dist dir> <output.cpp>: the UI build output as the compiled-in file
// table and script hashes. Writes the output only when it changed.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "file_table.h"
#include "tool_files.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: embed_files <dist dir> <output.cpp>\n");
    return 2;
  }
  auto data = terrix::tools::collect_file_table(argv[1]);
  if (!data) {
    std::fprintf(stderr, "embed_files: %s\n", data.error().c_str());
    return 1;
  }
  if (auto written =
          terrix::tools::write_if_changed(argv[2], terrix::tools::file_table_source(data.value()));
      !written) {
    std::fprintf(stderr, "embed_files: %s\n", written.error().c_str());
    return 1;
  }
  return 0;
}

/*
 * Replaces a file by writing to a uniquely named temporary file beside it, flushing and closing
 * it, then calling the rename step. Any failure up to and including the rename deletes the
 * temporary file and returns the first error. After a successful rename the parent directory is
 * flushed, and failures at that last step are not reported.
 */
#include "plugins/store/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "plugins/common/file_io.h"

namespace terrix::plugins {
namespace {

Result<void> write_and_flush(int fd, std::string_view bytes, const std::filesystem::path& path) {
  if (auto written = write_fully(fd, bytes, path); !written) return written;
  // Flushing before the rename keeps the target from ever naming a file whose data is not yet on
  // disk.
  if (::fsync(fd) != 0) return errno_error("cannot flush", path);
  return {};
}

}  // namespace

Result<void> rename_file(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) return errno_error("cannot replace", to);
  return {};
}

Result<void> write_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                   const RenameStep& rename_step) {
  std::string pattern = path.string() + ".tmp-XXXXXX";
  // mkostemp replaces the XXXXXX in place, so pattern then holds the real temporary name.
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);  // mkostemp creates it 0600
  if (fd < 0) return errno_error("cannot create a temporary file beside", path);
  const std::filesystem::path temp = pattern;
  auto written = write_and_flush(fd, bytes, temp);
  // A close error replaces only a success; an earlier write error is kept.
  if (::close(fd) != 0 && written) written = errno_error("cannot close", temp);
  if (written) written = rename_step(temp, path);
  if (!written) {
    ::unlink(temp.c_str());
    return written;
  }
  // Make the rename itself durable.
  const int dir = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return {};
}

}  // namespace terrix::plugins

/*
 * Keeps one log file whose size is tracked in memory. open prepares an owner-only directory, opens
 * the file for appending and takes the starting size from fstat. append rotates first when a
 * record would push a non-empty file past max_bytes; rotation shifts the numbered generations up,
 * drops the oldest and reopens an empty file at the base path. One object owns the descriptor at a
 * time: moves pass it on and leave -1 behind, which the destructor and move assignment skip.
 */
#include "plugins/log/rotating_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>
#include <utility>

#include "plugins/common/file_io.h"

namespace terrix::plugins {
namespace {

int open_for_append(const std::filesystem::path& path) {
  // O_APPEND puts every write at the end of the file; mode 0600 applies only when the file is
  // created here.
  return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace

Result<RotatingFile> RotatingFile::open(const std::filesystem::path& dir, std::string name,
                                        RotationLimits limits) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec)
    return make_error("cannot create the log directory " + dir.string() + ": " + ec.message());
  // Sets the directory to owner read, write and execute, also when it already existed.
  std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
  const auto path = dir / name;
  const int fd = open_for_append(path);
  if (fd < 0) return errno_error("cannot open the log file", path);
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    // The error text is built before close, which may change errno.
    auto error = errno_error("cannot read the log file", path);
    ::close(fd);
    return error;
  }
  // Starting from the size on disk keeps a reopened file counting toward the limit, e.g. 3000
  // bytes already there with max_bytes 4096 rotates after 1096 more.
  return RotatingFile(path, limits, fd, static_cast<std::size_t>(st.st_size));
}

RotatingFile::RotatingFile(std::filesystem::path path, RotationLimits limits, int fd,
                           std::size_t size)
    : path_(std::move(path)), limits_(limits), fd_(fd), size_(size) {}

// The moved-from object gets -1, so its destructor does not close the descriptor handed over.
RotatingFile::RotatingFile(RotatingFile&& other) noexcept
    : path_(std::move(other.path_)),
      limits_(other.limits_),
      fd_(std::exchange(other.fd_, -1)),
      size_(other.size_) {}

RotatingFile& RotatingFile::operator=(RotatingFile&& other) noexcept {
  // Without this guard a self-move would close fd_ and then keep the closed descriptor.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    path_ = std::move(other.path_);
    limits_ = other.limits_;
    fd_ = std::exchange(other.fd_, -1);
    size_ = other.size_;
  }
  return *this;
}

RotatingFile::~RotatingFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::filesystem::path RotatingFile::generation(int n) const {
  return n == 0 ? path_ : std::filesystem::path(path_.string() + "." + std::to_string(n));
}

Result<void> RotatingFile::rotate() {
  std::error_code ec;
  // With 3 generations this removes app.log.2, then renames app.log.1 to app.log.2 and app.log to
  // app.log.1; counting down frees each target name before it is used.
  std::filesystem::remove(generation(limits_.generations - 1), ec);
  for (int n = limits_.generations - 2; n >= 0; --n) {
    if (std::filesystem::exists(generation(n), ec)) {
      std::filesystem::rename(generation(n), generation(n + 1), ec);
    }
  }
  ::close(fd_);
  fd_ = open_for_append(path_);
  if (fd_ < 0) return errno_error("cannot open the log file", path_);
  size_ = 0;
  return {};
}

Result<void> RotatingFile::append(std::string_view record) {
  // An empty file never rotates, so a single record over max_bytes is still written. E.g. size
  // 4040, record 101, max 4096: 4141 > 4096, so rotate first.
  if (size_ > 0 && size_ + record.size() > limits_.max_bytes) {
    if (auto rotated = rotate(); !rotated) return rotated;
  }
  auto written = write_fully(fd_, record, path_);
  // The size grows only when the whole record was written.
  if (written) size_ += record.size();
  return written;
}

}  // namespace terrix::plugins

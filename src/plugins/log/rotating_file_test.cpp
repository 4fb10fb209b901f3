/*
 * Checks that rotation caps how many log files exist and how large each one gets, and that open
 * reports a log directory it cannot create.
 */
#include "plugins/log/rotating_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "base/testing/temp_dir.h"

namespace terrix::plugins {
namespace {

TEST(RotatingFile, DiskUseStaysBoundedUnderEndlessWriting) {
  const terrix::testing::TempDir temp;
  const auto& dir = temp.path();
  // With 101-byte records and a 4096-byte cap, each file holds at most 40 records (4040 bytes), so
  // 2000 records force many rotations, and only 3 files may remain.
  const RotationLimits limits{4096, 3};
  auto file = RotatingFile::open(dir / "logs", "app.log", limits);
  ASSERT_TRUE(file) << file.error();
  const std::string record(100, 'x');
  for (int i = 0; i < 2000; ++i) ASSERT_TRUE(file->append(record + "\n"));

  std::uintmax_t total = 0;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "logs")) {
    ++files;
    total += entry.file_size();
    EXPECT_LE(entry.file_size(), limits.max_bytes);
  }
  EXPECT_EQ(files, 3);
  EXPECT_LE(total, limits.max_bytes * 3);
  // The .2 file exists only if rotation reached the oldest kept generation.
  EXPECT_TRUE(std::filesystem::exists(dir / "logs" / "app.log.2"));
}

TEST(RotatingFile, OpenFailsWhenTheDirectoryRunsThroughAFile) {
  const terrix::testing::TempDir temp;
  const auto& dir = temp.path();
  // A regular file sits where a directory is needed, so create_directories must fail.
  std::ofstream(dir / "plain") << "x";
  auto file = RotatingFile::open(dir / "plain" / "logs", "app.log", {});
  ASSERT_FALSE(file);
  EXPECT_NE(file.error().find("cannot create the log directory"), std::string::npos);
}

}  // namespace
}  // namespace terrix::plugins

/*
 * Checks app_dirs against a table of environments, each with the data path it should give, or an
 * empty string when it should fail.
 */
#include "host/dirs.h"

#include <gtest/gtest.h>

#include <map>

namespace terrix::host {
namespace {

TEST(AppDirs, FollowTheXdgRule) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string data;  // "" = an error
  };
  // Empty and relative XDG_DATA_HOME fall back to HOME; a relative HOME or no variables at all
  // fail.
  const Case cases[] = {
      {{{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/u"}}, "/x/data/id"},
      {{{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/u"}}, "/home/u/.local/share/id"},
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/id"},
      {{{"HOME", "/home/u"}}, "/home/u/.local/share/id"},
      {{{"HOME", "home"}}, ""},
      {{}, ""},
  };
  for (const auto& c : cases) {
    auto dirs = app_dirs("id", [&](const char* name) -> const char* {
      auto it = c.env.find(name);
      // The pointer refers into the case's map, which outlives the call.
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    if (c.data.empty()) {
      EXPECT_FALSE(dirs.ok());
      continue;
    }
    ASSERT_TRUE(dirs.ok()) << dirs.error();
    EXPECT_EQ(dirs->data, c.data);
    EXPECT_EQ(dirs->logs, c.data + "/logs");
  }
}

}  // namespace
}  // namespace terrix::host

// The setup hook: runs once after the main window exists and writes the start-up
// line (Info, target calvorin_desktop_lib, "Calvorin startup complete"). Never fails.
#pragma once

#include "base/result.h"
#include "host/builder.h"

namespace terrix::lib {

inline constexpr const char* kStartupTarget = "calvorin_desktop_lib";
inline constexpr const char* kStartupMessage = "Calvorin startup complete";

Result<void> setup_hook(host::App& app);

}  // namespace terrix::lib

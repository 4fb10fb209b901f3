// run(): the application's start-up with its generated context. Takes nothing,
// returns nothing, and does not return while the application runs.
#pragma once

namespace terrix::lib {

void run();

}  // namespace terrix::lib

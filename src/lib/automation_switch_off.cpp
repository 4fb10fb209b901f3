// Deployment builds: there is no automation switch.
#include "lib/automation_switch.h"

namespace terrix::lib {

bool automation_requested() { return false; }

}  // namespace terrix::lib

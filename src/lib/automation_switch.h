// Whether the process was started with the end-to-end automation switch. Only test
// builds recognise it; deployment builds link the variant that always says no.
#pragma once

namespace terrix::lib {

bool automation_requested();

}  // namespace terrix::lib

/*
 * Logs one Info start-up line when the hook runs; always succeeds.
 */
#include "lib/setup_hook.h"

#include "host/log.h"

namespace terrix::lib {

Result<void> setup_hook(host::App&) {
  host::log(host::Level::Info, kStartupTarget, kStartupMessage);
  return {};
}

}  // namespace terrix::lib

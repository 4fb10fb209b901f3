/*
 * Hands the generated build context to start, which ends the process itself.
 */
#include "lib/run.h"

#include "lib/generated_context.h"
#include "lib/start.h"

namespace terrix::lib {

void run() {
  StartOptions options;
  options.build_context = generated::app_context;
  start(std::move(options));
}

}  // namespace terrix::lib

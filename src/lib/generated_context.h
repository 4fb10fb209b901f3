// The generated parts of the application context: the context itself (from
// config/ and the build profile, by tools/gen_context) and the compiled-in file
// table with its script hashes (from the UI build output, by tools/embed_files).
// The executable and each test host link one generated set.
#pragma once

#include "host/context.h"

namespace terrix::generated {

host::AppContext app_context();
host::CompiledFileTable compiled_files();
host::ScriptHashes script_hashes();

}  // namespace terrix::generated

/*
 * Runs an application-context builder on a dedicated pthread with a fixed stack size, joins it,
 * and returns the built context; the Job struct carries the builder in and the result out across
 * the thread boundary.
 */
#include "lib/context_thread.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>

#include "host/fatal.h"

namespace terrix::lib {
namespace {

struct Job {
  const std::function<host::AppContext()>* build;
  std::optional<host::AppContext> result;
};

[[noreturn]] void context_failed(const std::string& report) {
  std::string text = "thread 'generated-context' failed: " + report +
                     "\nfailed to create the generated application context";
  host::fatal(text);
}

void* context_thread(void* data) {
  pthread_setname_np(pthread_self(), "generated-ctx");
  auto* job = static_cast<Job*>(data);
  try {
    // Any exception ends the process from inside the worker thread, so the join below only returns
    // after a successful build.
    job->result.emplace((*job->build)());
  } catch (const std::exception& error) {
    context_failed(error.what());
  } catch (...) {
    context_failed("unknown exception");
  }
  return nullptr;
}

}  // namespace

host::AppContext build_context_on_thread(const std::function<host::AppContext()>& build,
                                         ThreadStart start) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int rc = pthread_attr_setstacksize(&attributes, kContextThreadStack);
  Job job{&build, std::nullopt};
  pthread_t thread{};
  // The thread starts only if the stack size was accepted; either failure code reaches the fatal
  // report below.
  if (rc == 0) rc = start(&thread, &attributes, context_thread, &job);
  pthread_attr_destroy(&attributes);
  if (rc != 0)
    host::fatal(std::string("unable to create thread with 8MiB stack: ") + std::strerror(rc));
  pthread_join(thread, nullptr);
  return std::move(*job.result);
}

}  // namespace terrix::lib

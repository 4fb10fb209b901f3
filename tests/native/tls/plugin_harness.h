// Plug-in test harness for calls that really run concurrently: a runtime whose tasks
// run on their own threads (joined when it is destroyed, after quitting is set), a
// plug-in context over it, and replies a test can wait for.
#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "host/testing/fake_plugin_context.h"

namespace terrix::testing {

class ThreadRuntime : public host::Runtime {
 public:
  ~ThreadRuntime() override {
    quitting_ = true;
    std::vector<std::thread> threads;
    {
      const std::lock_guard lock(mutex_);
      threads.swap(threads_);
    }
    for (auto& thread : threads) thread.join();
  }
  void spawn(std::function<void()> task) override {
    const std::lock_guard lock(mutex_);
    threads_.emplace_back(std::move(task));
  }
  void post_to_main(std::function<void()> task) override { task(); }
  bool quitting() const override { return quitting_; }
  void set_quitting() { quitting_ = true; }

 private:
  std::atomic<bool> quitting_{false};
  std::mutex mutex_;
  std::vector<std::thread> threads_;
};

class ThreadedPluginContext : public host::testing::FakePluginContext {
 public:
  using FakePluginContext::FakePluginContext;
  host::Runtime& runtime() override { return runtime_; }
  ThreadRuntime& threads() { return runtime_; }

 private:
  ThreadRuntime runtime_;
};

// A responder whose reply the test waits for.
class AwaitedReply {
 public:
  AwaitedReply()
      : future_(promise_->get_future()),
        responder_(
            [](std::function<void()> task) { task(); },
            [promise = promise_](host::Reply reply) { promise->set_value(std::move(reply)); }) {}

  host::Responder& responder() { return responder_; }
  // The reply, or nullopt when none came within the timeout.
  std::optional<host::Reply> wait(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    if (future_.wait_for(timeout) != std::future_status::ready) return std::nullopt;
    return future_.get();
  }
  bool ready() const {
    return future_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  }

 private:
  std::shared_ptr<std::promise<host::Reply>> promise_ =
      std::make_shared<std::promise<host::Reply>>();
  std::future<host::Reply> future_;
  host::Responder responder_;
};

}  // namespace terrix::testing

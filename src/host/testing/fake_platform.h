// A backend double for host tests: records windows, events, external links and
// quits; run() calls on_ready, then runs posted tasks until quit or until none remain.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "host/platform.h"

namespace terrix::host::testing {

struct DeliveredEvent {
  std::string label;
  std::uint64_t listener;
  std::string payload;
};

// The test and the platform share this log through a shared_ptr, so the test can inspect it after
// run returns.
struct FakePlatformLog {
  std::vector<std::string> calls;  // "create_window main", "quit 0", ...
  std::vector<DeliveredEvent> events;
  std::vector<std::string> opened;
  std::vector<WindowDelegate*> delegates;
  // When set, create_window still logs its call but returns this error and records no delegate.
  std::optional<std::string> fail_window;  // create_window answers this error
};

class FakePlatform : public Platform {
 public:
  explicit FakePlatform(std::shared_ptr<FakePlatformLog> log) : log_(std::move(log)) {}

  void post_to_main(std::function<void()> task) override {
    // Locked because tasks may be posted from other threads while run is draining the queue.
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  int run(std::function<void()> on_ready) override {
    log_->calls.push_back("run");
    on_ready();
    while (!quit_) {
      std::function<void()> task;
      {
        std::lock_guard lock(mutex_);
        // An empty queue ends run instead of waiting, so a test returns once all posted work is
        // done, even without a quit call.
        if (tasks_.empty()) break;
        task = std::move(tasks_.front());
        tasks_.pop_front();
      }
      task();
    }
    // status_ stays 0 when the queue empties before any quit call.
    return status_;
  }
  Result<void> create_window(const WindowSetup& window_setup, WindowDelegate& delegate) override {
    log_->calls.push_back("create_window " + window_setup.config.label + " " + window_setup.url);
    if (log_->fail_window) return make_error(*log_->fail_window);
    log_->delegates.push_back(&delegate);
    return {};
  }
  void deliver_event(const std::string& label, const std::string&, std::uint64_t listener,
                     const std::string& payload) override {
    log_->events.push_back({label, listener, payload});
  }
  std::optional<WindowInfo> window_info(const std::string& label) override {
    // Only the main window is known; any other label gets no info.
    if (label != "main") return std::nullopt;
    WindowInfo info;
    info.title = "Calvorin TERRIX";
    info.inner_size = {1200, 800};
    return info;
  }
  std::vector<MonitorInfo> monitors() override { return {}; }
  void open_external(const std::string& uri) override { log_->opened.push_back(uri); }
  void quit(int status) override {
    log_->calls.push_back("quit " + std::to_string(status));
    quit_ = true;
    status_ = status;
  }
  std::string version() const override { return "fake 1.0"; }

 private:
  std::shared_ptr<FakePlatformLog> log_;
  std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool quit_ = false;
  int status_ = 0;
};

}  // namespace terrix::host::testing

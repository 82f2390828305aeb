#pragma once
// Start-up progress: every report becomes a supervisor log record and a
// message to a consumer thread, which on this platform shows nothing.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace tovena::supervisor {

struct BootstrapUpdate {
  std::string message;
  uint32_t percent = 0;
  bool finished = false;
};

struct BootstrapChannel {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<BootstrapUpdate> queue;
  bool sender_gone = false;
  bool consumer_gone = false;
};

class BootstrapUi {
 public:
  static BootstrapUi start();
  BootstrapUi(BootstrapUi&&) = default;
  BootstrapUi& operator=(BootstrapUi&&) = default;
  ~BootstrapUi();

  void update(const std::string& text, uint32_t percent);
  void finish(const std::string& text);

 private:
  explicit BootstrapUi(std::shared_ptr<BootstrapChannel> channel) : channel_(std::move(channel)) {}
  void send(BootstrapUpdate update);
  std::shared_ptr<BootstrapChannel> channel_;
};

void run_bootstrap_ui(std::shared_ptr<BootstrapChannel> channel);

}  // namespace tovena::supervisor

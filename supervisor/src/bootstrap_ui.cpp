/*
 * Logs start-up progress and passes it through a locked queue to a detached thread that takes the
 * messages and discards them. Both sides share ownership of the channel, so it outlives whichever
 * ends first. The consumer stops at a finished message, or once the sender is gone and the queue
 * is empty.
 */
#include "bootstrap_ui.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "logging.hpp"

namespace tovena::supervisor {

BootstrapUi BootstrapUi::start() {
  auto channel = std::make_shared<BootstrapChannel>();
  try {
    std::thread(run_bootstrap_ui, channel).detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::abort();
  }
  return BootstrapUi(std::move(channel));
}

BootstrapUi::~BootstrapUi() {
  // A moved-from object has no channel and must not signal the end for the new owner.
  if (!channel_) return;
  std::lock_guard lock(channel_->mutex);
  channel_->sender_gone = true;
  channel_->ready.notify_all();
}

void BootstrapUi::update(const std::string& text, uint32_t percent) {
  // Values above 100 are capped, so 250 is logged and sent as 100.
  percent = std::min<uint32_t>(percent, 100);
  write_supervisor_log("stdout", "info", "bootstrap progress " + std::to_string(percent) + "% " + text);
  send({text, percent, false});
}

void BootstrapUi::finish(const std::string& text) {
  write_supervisor_log("stdout", "info", "bootstrap finished " + text);
  send({text, 100, true});
}

void BootstrapUi::send(BootstrapUpdate update) {
  if (!channel_) return;
  std::lock_guard lock(channel_->mutex);
  // After the consumer has ended nobody reads; the send fails quietly.
  if (channel_->consumer_gone) return;
  channel_->queue.push_back(std::move(update));
  channel_->ready.notify_one();
}

void run_bootstrap_ui(std::shared_ptr<BootstrapChannel> channel) {
  for (;;) {
    std::unique_lock lock(channel->mutex);
    // The predicate is checked under the mutex, so a message or an end signalled before the wait
    // began is not missed.
    channel->ready.wait(lock, [&] { return !channel->queue.empty() || channel->sender_gone; });
    // An empty queue here means the sender is gone; messages still queued at that point are taken
    // first.
    if (channel->queue.empty()) break;
    BootstrapUpdate update = std::move(channel->queue.front());
    channel->queue.pop_front();
    if (update.finished) break;
  }
  // The loop's lock was released on leaving its scope, so locking again cannot deadlock. Messages
  // queued in between are dropped by the clear below.
  std::lock_guard lock(channel->mutex);
  channel->consumer_gone = true;
  channel->queue.clear();
}

}  // namespace tovena::supervisor

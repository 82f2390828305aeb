#pragma once
// Small helpers shared by the kiosk's tests.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "tovena/files.hpp"

namespace tovena::kiosk::testing {

// A fresh directory under $TMPDIR, removed with everything in it.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tovena-kiosk-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

  std::filesystem::path write(const std::filesystem::path& relative, std::string_view content) const {
    auto target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    (void)write_file_atomic(target, content);
    return target;
  }

 private:
  std::filesystem::path path_;
};

inline std::string read_text(const std::filesystem::path& path) {
  auto text = read_file(path);
  return text ? *text : std::string();
}

// Sets (or, with nullopt, removes) one environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, std::optional<std::string> value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    apply(value);
  }
  ~ScopedEnv() { apply(old_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void apply(const std::optional<std::string>& value) {
    if (value)
      ::setenv(name_.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  std::string name_;
  std::optional<std::string> old_;
};

// What a broken or hostile writer may leave where a small state file belongs.
struct HostileStateFile {
  const char* name;
  const char* error;  // the reader's error text after "<path>: "
};
inline constexpr HostileStateFile kHostileStateFiles[] = {
    {"fifo", "not a regular file"},          // a blocking open waits for a writer for good
    {"/dev/zero", "not a regular file"},     // reads until memory runs out
    {"over 1 MiB", "file is larger than 1048576 bytes"},
};

// Replaces `target` by the file that `kind` names.
inline void place_hostile_state_file(const std::filesystem::path& target, const HostileStateFile& kind) {
  std::error_code ignored;
  std::filesystem::remove(target, ignored);
  std::filesystem::create_directories(target.parent_path(), ignored);
  const std::string name = kind.name;
  if (name == "fifo") {
    (void)::mkfifo(target.c_str(), 0600);
  } else if (name == "/dev/zero") {
    std::filesystem::create_symlink("/dev/zero", target);
  } else {
    (void)write_file_atomic(target, std::string((size_t{1} << 20) + 1, ' '));
  }
}

// Guards a read of a path that may be a FIFO: should the reader still be
// blocked in open() after a few seconds, a writer comes and goes so that
// the test fails instead of hanging.
class FifoWatchdog {
 public:
  explicit FifoWatchdog(std::filesystem::path path)
      : path_(std::move(path)), thread_([this] {
          std::unique_lock lock(mutex_);
          if (done_cv_.wait_for(lock, std::chrono::seconds(5), [this] { return done_; })) return;
          fired_ = true;
          const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
          if (fd >= 0) ::close(fd);
        }) {}
  ~FifoWatchdog() { stop(); }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

  // True when the reader had to be released.
  bool stop() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  std::filesystem::path path_;
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  bool fired_ = false;
  std::thread thread_;
};

}  // namespace tovena::kiosk::testing

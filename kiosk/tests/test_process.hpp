#pragma once
// A program that a test starts and owns: ended with SIGKILL (as the
// supervisor ends its children) and waited for when the test is done.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

extern char** environ;

namespace tovena::kiosk::testing {

using namespace std::chrono_literals;

inline constexpr auto kPatience = 30s;  // generous: a loaded CI machine starts WebKit and Node slowly

inline bool eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (condition()) return true;
    std::this_thread::sleep_for(50ms);
  }
  return condition();
}

struct ProcessOptions {
  std::vector<std::string> arguments;
  std::vector<std::string> extra_env;  // NAME=value; replaces an inherited variable of the same name
  std::filesystem::path working_directory;  // empty: the test's own
  std::filesystem::path log;                // standard error, and standard output unless `output` is set; appended
  std::filesystem::path output;             // standard output alone, when set
};

class TestProcess {
 public:
  TestProcess(const std::string& binary, const ProcessOptions& options) {
    auto overridden = [&options](std::string_view entry) {
      auto name = entry.substr(0, entry.find('=') + 1);
      for (const auto& extra : options.extra_env)
        if (extra.starts_with(name)) return true;
      return false;
    };
    std::vector<std::string> env;
    for (char** entry = environ; *entry != nullptr; ++entry)
      if (!overridden(*entry)) env.emplace_back(*entry);
    env.insert(env.end(), options.extra_env.begin(), options.extra_env.end());
    std::vector<char*> envp;
    for (auto& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = {binary};
    args.insert(args.end(), options.arguments.begin(), options.arguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, options.log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (options.output.empty())
      posix_spawn_file_actions_adddup2(&actions, 2, 1);
    else
      posix_spawn_file_actions_addopen(&actions, 1, options.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!options.working_directory.empty())
      posix_spawn_file_actions_addchdir_np(&actions, options.working_directory.c_str());
    if (posix_spawnp(&pid_, binary.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~TestProcess() {
    if (pid_ > 0 && !status_) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  TestProcess(const TestProcess&) = delete;
  TestProcess& operator=(const TestProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The exit status once the process has ended within `timeout`.
  std::optional<int> wait_exit(std::chrono::milliseconds timeout) {
    eventually(
        [this] {
          int status = 0;
          if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_)
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
          return status_.has_value() || pid_ <= 0;
        },
        timeout);
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

}  // namespace tovena::kiosk::testing

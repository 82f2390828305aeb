#pragma once
// One child process in a process group of its own, with its standard output
// and standard error as pipes. Killing the group rather than the child alone
// keeps a wrapper's grandchildren (a package manager starting the real
// server, say) from outliving the component and holding its port.
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tovena/expected.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena::supervisor {

struct SpawnSpec {
  std::vector<std::string> command;             // program, then arguments
  std::vector<std::pair<std::string, std::string>> environment;  // set on top of the inherited one
  bool capture_output = true;                   // stdout and stderr as pipes
  bool discard_io = false;                      // stdin, stdout and stderr from/to /dev/null
  bool own_process_group = true;
};

class ChildProcess {
 public:
  ChildProcess() = default;
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;
  // A child still held is released: it keeps running and is reaped in the
  // background, so it never lingers as a zombie.
  ~ChildProcess();

  // The error is the system's error text.
  static Expected<ChildProcess> spawn(const SpawnSpec& launch);

  pid_t pid() const { return pid_; }
  bool running() const { return pid_ > 0; }
  UniqueFd take_stdout() { return std::move(stdout_); }
  UniqueFd take_stderr() { return std::move(stderr_); }

  // SIGKILL to the whole group, then wait; errors are ignored.
  void kill_and_wait();
  // The raw wait status once the child has ended (the rest of its group is
  // killed before it is reaped); nullopt while it runs; an error text when
  // the wait itself fails.
  Expected<std::optional<int>> try_wait();
  // Lets go of the child without signalling it; it is reaped in the background.
  void release();

 private:
  pid_t pid_ = -1;
  bool own_group_ = true;
  UniqueFd stdout_;
  UniqueFd stderr_;
};

}  // namespace tovena::supervisor

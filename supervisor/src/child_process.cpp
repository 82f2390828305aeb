/*
 * Starts child processes with posix_spawn and makes sure that they are reaped. spawn() returns an
 * owner of the process ID and of any captured output pipes. The owner can poll with try_wait(),
 * stop the child with kill_and_wait(), or let go through release(), which leaves the child running
 * and reaps it from a detached thread. A process ID of -1 means that nothing is owned, and these
 * calls then leave processes alone.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "tovena/files.hpp"

extern char** environ;

namespace tovena::supervisor {

namespace {

// Ties the spawn settings to a scope, so the early returns in spawn() free them too.
struct SpawnAttributes {
  posix_spawnattr_t attr;
  posix_spawn_file_actions_t actions;
  SpawnAttributes() {
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnAttributes() {
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
  }
};

// Inherited entries with an overridden name are left out and the overrides appended, so a name
// does not appear with both values. HOME=/a and LANG=C with the override LANG=de give HOME=/a and
// LANG=de.
std::vector<std::string> build_environment(const std::vector<std::pair<std::string, std::string>>& overrides) {
  std::vector<std::string> entries;
  for (char** e = environ; e && *e; ++e) {
    std::string entry = *e;
    auto equals = entry.find('=');
    std::string name = entry.substr(0, equals);
    bool replaced = false;
    for (const auto& [key, value] : overrides) replaced = replaced || key == name;
    if (!replaced) entries.push_back(std::move(entry));
  }
  for (const auto& [key, value] : overrides) entries.push_back(key + "=" + value);
  return entries;
}

void reap_in_background(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
    }).detach();
  } catch (const std::system_error&) {
    // Without a thread the child stays a zombie until the supervisor ends;
    // that is harmless next to failing the caller.
  }
}

}  // namespace

// Taking the process ID out of the source keeps two owners from reaping the same child.
ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(std::exchange(other.pid_, -1)),
      own_group_(other.own_group_),
      stdout_(std::move(other.stdout_)),
      stderr_(std::move(other.stderr_)) {}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    // The child held so far is handed to the background reaper, not killed.
    release();
    pid_ = std::exchange(other.pid_, -1);
    own_group_ = other.own_group_;
    stdout_ = std::move(other.stdout_);
    stderr_ = std::move(other.stderr_);
  }
  return *this;
}

ChildProcess::~ChildProcess() { release(); }

Expected<ChildProcess> ChildProcess::spawn(const SpawnSpec& launch) {
  if (launch.command.empty()) return unexpected(std::string("empty command"));
  SpawnAttributes a;
  UniqueFd out_read, out_write, err_read, err_write;
  if (launch.capture_output) {
    int out[2], err[2];
    // Close-on-exec keeps the pipe ends out of children; the dup2 copies on descriptors 1 and 2
    // lack the flag and so survive the exec. Standard input stays inherited in this branch.
    if (::pipe2(out, O_CLOEXEC) != 0) return unexpected(errno_text(errno));
    out_read.reset(out[0]);
    out_write.reset(out[1]);
    if (::pipe2(err, O_CLOEXEC) != 0) return unexpected(errno_text(errno));
    err_read.reset(err[0]);
    err_write.reset(err[1]);
    posix_spawn_file_actions_adddup2(&a.actions, out_write.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&a.actions, err_write.get(), STDERR_FILENO);
  } else if (launch.discard_io) {
    posix_spawn_file_actions_addopen(&a.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&a.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&a.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  }
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (launch.own_process_group) {
    flags |= POSIX_SPAWN_SETPGROUP;
    // Group 0 makes the child the leader of a new group whose ID is its own process ID, which is
    // what lets kill(-pid_) reach its descendants.
    posix_spawnattr_setpgroup(&a.attr, 0);
  }
  // The supervisor ignores SIGPIPE for itself; children start with defaults.
  sigset_t empty, defaults;
  // An ignored signal stays ignored across exec and a blocked one stays blocked, so both are reset
  // explicitly.
  sigemptyset(&empty);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigmask(&a.attr, &empty);
  posix_spawnattr_setsigdefault(&a.attr, &defaults);
  posix_spawnattr_setflags(&a.attr, flags);

  std::vector<char*> argv;
  for (const auto& arg : launch.command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  // envp points into these strings, so the vector must stay unchanged until the spawn call
  // returns.
  auto environment = build_environment(launch.environment);
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = -1;
  int error = ::posix_spawnp(&pid, argv[0], &a.actions, &a.attr, argv.data(), envp.data());
  // posix_spawnp returns the error number instead of setting errno.
  if (error != 0) return unexpected(errno_text(error));

  ChildProcess child;
  child.pid_ = pid;
  child.own_group_ = launch.own_process_group;
  child.stdout_ = std::move(out_read);
  child.stderr_ = std::move(err_read);
  return child;
}

// Blocks until the child is reaped. The negative ID addresses the whole group, and the ID is
// forgotten afterwards because the system may reuse it.
void ChildProcess::kill_and_wait() {
  if (pid_ <= 0) return;
  if (own_group_) ::kill(-pid_, SIGKILL);
  ::kill(pid_, SIGKILL);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  stdout_.reset();
  stderr_.reset();
}

// An empty optional means still running or nothing owned. Otherwise the value is the raw wait
// status, to be read with WIFEXITED and its relatives: exit code 3 arrives as 768 on Linux.
Expected<std::optional<int>> ChildProcess::try_wait() {
  if (pid_ <= 0) return std::optional<int>{};
  // Look without reaping first: while the ended child stays unreaped its
  // process ID cannot be reused, so killing what is left of its group is safe.
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
    return unexpected(errno_text(errno));
  // WNOHANG succeeds even when no child has ended, and si_pid then stays 0.
  if (info.si_pid == 0) return std::optional<int>{};
  if (own_group_) ::kill(-pid_, SIGKILL);
  int status = 0;
  pid_t reaped;
  while ((reaped = ::waitpid(pid_, &status, 0)) < 0 && errno == EINTR) {
  }
  if (reaped < 0) return unexpected(errno_text(errno));
  pid_ = -1;
  stdout_.reset();
  stderr_.reset();
  return std::optional<int>(status);
}

// Does not kill the child. Dropping the read ends means that a child with captured output gets
// SIGPIPE if it writes again, unless it handles that signal.
void ChildProcess::release() {
  if (pid_ > 0) reap_in_background(pid_);
  pid_ = -1;
  stdout_.reset();
  stderr_.reset();
}

}  // namespace tovena::supervisor

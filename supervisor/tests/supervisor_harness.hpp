/*
 * Spawns a supervisor binary with an environment of its own and a fresh directory as install root,
 * then judges it by what it leaves there. A test adjusts env() and puts files under root(), calls
 * start(), and then either polls wait_runtime() or waits for the end with wait_exit(). The root
 * directory and the pid stored by start() are the shared state: output, logs and runtime.json are
 * read from the one, waiting and signalling use the other.
 */
#pragma once
// Runs the real tovena-supervisor binary in a temporary install root and
// observes it from outside: exit status, output, runtime.json, logs, /proc.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "test_env.hpp"
#include "tovena/json.hpp"

namespace tovena::supervisor::testing {

// A process that has ended but is not reaped yet (a zombie) counts as gone.
inline bool process_exists(pid_t pid) {
  // The command name in parentheses may itself hold blanks and parentheses, so parsing starts at
  // the last ')': in "42 (a) b) S 1" the state letter stands two places after it. A pid that is
  // gone gives an empty text and therefore false.
  auto stat = read_all("/proc/" + std::to_string(pid) + "/stat");
  auto close = stat.rfind(')');
  return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] != 'Z';
}

// Children of `parent` that are zombies.
inline std::vector<pid_t> zombie_children(pid_t parent) {
  std::vector<pid_t> zombies;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    auto name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    auto stat = read_all(entry.path() / "stat");
    auto close = stat.rfind(')');
    // A process can vanish between the listing and the read; its text is then empty and it is
    // skipped.
    if (close == std::string::npos || close + 4 >= stat.size()) continue;
    char state = stat[close + 2];
    // In "17 (sh) Z 5 ..." the parent pid starts four places after the ')', and strtol stops at
    // the blank behind it.
    pid_t ppid = static_cast<pid_t>(std::strtol(stat.c_str() + close + 4, nullptr, 10));
    if (ppid == parent && state == 'Z') zombies.push_back(std::stoi(name));
  }
  return zombies;
}

// The root outlives a single run, so start() may be called again to see how the supervisor treats
// files from the run before. Wait for the earlier run first, because start() overwrites the pid.
class SupervisorProcess {
 public:
  explicit SupervisorProcess(const std::string& name) : root_(fresh_dir(name)) {
    // The child gets exactly the entries of this map and inherits nothing else, so PATH has to be
    // passed on by hand.
    env_["PATH"] = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    env_["HOME"] = root_.string();
    env_["TOVENA_INSTALL_ROOT"] = root_.string();
    env_["TOVENA_SKIP_MIGRATIONS"] = "1";
    env_["TOVENA_CORE_COMMAND"] = FAKE_CORE_BIN;
    env_["TOVENA_PORT"] = "0";
    env_["TOVENA_CORE_PREFERRED_PORT"] = "0";
  }
  ~SupervisorProcess() { cleanup(); }

  const std::filesystem::path& root() const { return root_; }

  // An executable shell script in the root; commands are split at blanks
  // without quoting, so anything more than words goes into a script.
  std::string script(const std::string& name, const std::string& body) const {
    auto path = root_ / name;
    write_text(path, "#!/bin/sh\n" + body + "\n");
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  }
  // Changes count from the next start(), which builds the environment block anew.
  std::map<std::string, std::string>& env() { return env_; }
  pid_t pid() const { return pid_; }

  void start(const std::filesystem::path& binary = TOVENA_SUPERVISOR_BIN) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // O_TRUNC makes both output files hold the latest run only, so a test can search stderr
    // without meeting messages of an earlier start.
    posix_spawn_file_actions_addopen(&actions, 1, (root_ / "stdout.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, (root_ / "stderr.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> entries;
    for (const auto& [key, value] : env_) entries.push_back(key + "=" + value);
    std::vector<char*> envp;
    // The pointers lead into the strings of entries, so they are taken only once that vector has
    // stopped growing.
    for (auto& entry : entries) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = binary.string();
    char* argv[] = {program.data(), nullptr};
    const auto cwd = std::filesystem::current_path();
    // The child inherits the working directory, so the test process itself changes into the root
    // and back. This affects the whole process, and a relative binary path would be looked up from
    // the root.
    std::filesystem::current_path(root_);
    int error = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
    std::filesystem::current_path(cwd);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) throw std::runtime_error("spawn failed");
  }

  // The exit status once the supervisor ended within the time, else nullopt.
  std::optional<int> wait_exit(std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      // WNOHANG returns 0 while the child still runs. The call that sees the end also reaps it, so
      // a second wait_exit() for the same run finds no child and gives nullopt after the full
      // limit.
      pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        exited_ = true;
        // Death by signal is reported the way a shell does it: SIGKILL, number 9, becomes 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return std::nullopt;
  }

  // Parsing runs without exceptions, so a file that is absent or caught half written gives null,
  // and pollers simply try again.
  OrderedJson runtime() const {
    auto text = read_all(root_ / "runtime" / "runtime.json");
    auto parsed = OrderedJson::parse(text, nullptr, false);
    return parsed.is_discarded() ? OrderedJson() : parsed;
  }

  // Polls runtime.json until the predicate holds; returns the last document.
  OrderedJson wait_runtime(const std::function<bool(const OrderedJson&)>& predicate,
                           std::chrono::milliseconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    OrderedJson last;
    while (std::chrono::steady_clock::now() < deadline) {
      last = runtime();
      // The object check comes first, so predicates may index the document without testing its
      // type.
      if (last.is_object() && predicate(last)) return last;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // This marks the test as failed but does not stop it; the caller goes on with the last
    // document, which may be null.
    ADD_FAILURE() << "runtime.json never matched; last:\n" << last.dump(2) << "\nstderr:\n" << stderr_text();
    return last;
  }

  std::string stdout_text() const { return read_all(root_ / "stdout.txt"); }
  std::string stderr_text() const { return read_all(root_ / "stderr.txt"); }
  std::vector<Json> log_records(const std::string& file) const {
    std::vector<Json> records;
    auto text = read_all(root_ / "logs" / file);
    for (size_t start = 0; start < text.size();) {
      auto end = text.find('\n', start);
      // Each line must be valid JSON, or the parse throws. A last line without a newline is still
      // read, as substr stops at the end of the text.
      records.push_back(Json::parse(text.substr(start, end - start)));
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return records;
  }

  // Call this only after start(): until then pid_ is -1, which kill() takes as every process the
  // user may signal.
  void signal(int number) const { ::kill(pid_, number); }

  // Kills whatever the run left behind: the supervisor, and every process
  // group runtime.json names.
  void cleanup() {
    auto json = runtime();
    if (json.is_object()) {
      for (auto name : {"core", "agent", "vision", "ui"}) {
        // Indexing this non-const copy adds absent keys as null, so a component without a pid just
        // fails the number test.
        auto pid = json[name]["pid"];
        // The negative pid reaches the whole process group, and the second call reaches the
        // process itself in case it leads no group.
        if (pid.is_number()) ::kill(-pid.get<pid_t>(), SIGKILL), ::kill(pid.get<pid_t>(), SIGKILL);
      }
      if (json["supervisorPid"].is_number() && json["supervisorPid"].get<pid_t>() != pid_)
        ::kill(json["supervisorPid"].get<pid_t>(), SIGKILL);
    }
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
      exited_ = true;
    }
  }

 private:
  std::filesystem::path root_;
  std::map<std::string, std::string> env_;
  pid_t pid_ = -1;
  bool exited_ = false;
};

// The document is const, so an absent component is not added as it is in cleanup(); it must
// already be there.
inline bool status_is(const OrderedJson& runtime, const char* component, const char* status) {
  return runtime[component]["status"] == status;
}

}  // namespace tovena::supervisor::testing

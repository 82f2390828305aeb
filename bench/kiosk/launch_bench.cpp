// launch-bench <runs> <program> [arguments...]
// Starts the program <runs> times, each time measuring the wall time from
// the start to its "page-load-finished" line, then, after the page has had
// two seconds to settle, the memory of the program and every process it
// started (its web processes) together. Prints the medians.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// kB from a "Name:   123 kB" line of a /proc file.
long field_kb(const std::string& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name, 0) == 0) return std::strtol(line.c_str() + name.size(), nullptr, 10);
  return 0;
}

std::set<pid_t> process_tree(pid_t root) {
  std::map<pid_t, pid_t> parent;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const auto name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    std::getline(in, stat);
    auto close = stat.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 2));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    parent[static_cast<pid_t>(std::stol(name))] = ppid;
  }
  std::set<pid_t> tree = {root};
  for (bool grew = true; grew;) {
    grew = false;
    for (auto [pid, ppid] : parent)
      if (tree.count(ppid) && tree.insert(pid).second) grew = true;
  }
  return tree;
}

struct Sample {
  double launch_ms = 0;
  long rss_kb = 0;
  long pss_kb = 0;
  std::size_t processes = 0;
};

bool run_once(std::vector<char*>& argv, Sample& sample) {
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  pid_t pid = 0;
  const auto started = Clock::now();
  int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (failed != 0) {
    close(pipe_fds[0]);
    return false;
  }
  std::string seen;
  bool loaded = false;
  char buffer[4096];
  while (!loaded) {
    ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    seen.append(buffer, static_cast<std::size_t>(n));
    loaded = seen.find("page-load-finished") != std::string::npos;
  }
  const auto finished = Clock::now();
  if (loaded) {
    sample.launch_ms = std::chrono::duration<double, std::milli>(finished - started).count();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    auto tree = process_tree(pid);
    sample.processes = tree.size();
    for (pid_t member : tree) {
      sample.rss_kb += field_kb("/proc/" + std::to_string(member) + "/status", "VmRSS:");
      sample.pss_kb += field_kb("/proc/" + std::to_string(member) + "/smaps_rollup", "Pss:");
    }
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(pipe_fds[0]);
  // Let the web processes notice and the session bus release the name.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  return loaded;
}

template <class T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launch-bench <runs> <program> [arguments...]\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  std::vector<char*> child(argv + 2, argv + argc);
  child.push_back(nullptr);
  std::vector<double> launch;
  std::vector<long> rss, pss;
  std::size_t processes = 0;
  for (int i = 0; i < runs; ++i) {
    Sample sample;
    if (!run_once(child, sample)) {
      std::fprintf(stderr, "launch-bench: %s did not report a finished page load\n", argv[2]);
      return 1;
    }
    launch.push_back(sample.launch_ms);
    rss.push_back(sample.rss_kb);
    pss.push_back(sample.pss_kb);
    processes = sample.processes;
  }
  std::printf("launch to page loaded: %.0f ms (median of %d; min %.0f, max %.0f)\n", median(launch), runs,
              *std::min_element(launch.begin(), launch.end()), *std::max_element(launch.begin(), launch.end()));
  std::printf("memory of %zu processes: RSS %.1f MiB, PSS %.1f MiB (medians)\n", processes, median(rss) / 1024.0,
              median(pss) / 1024.0);
  return 0;
}

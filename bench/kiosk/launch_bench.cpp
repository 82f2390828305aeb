// launch-bench <runs> <program> [arguments...] [-- <program> [arguments...]]...
// Starts each program <runs> times, each time measuring the wall time from
// the start to its "page-load-finished" line, then, after the page has had
// two seconds to settle, the memory of the program and every process it
// started (its web processes) together. Prints the medians per program.
// Several programs are started in turns (one run of each, then the next
// round), so that a machine whose load changes treats them alike.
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

// CPU time (user and system) a process has used so far, in milliseconds.
double cpu_ms(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  std::getline(in, stat);
  auto close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(stat.substr(close + 2));
  std::string field;
  unsigned long long user = 0, system = 0;
  // Fields 3 to 13, then utime (14) and stime (15).
  for (int i = 3; i <= 13; ++i) rest >> field;
  rest >> user >> system;
  return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct Sample {
  double launch_ms = 0;
  /** CPU time of the program and its web processes until the page had loaded: the work, whatever the machine's load. */
  double cpu_ms = 0;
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
    for (pid_t member : process_tree(pid)) sample.cpu_ms += cpu_ms(member);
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

struct Program {
  std::vector<char*> argv;  // ends with nullptr
  std::vector<double> launch, cpu;
  std::vector<long> rss, pss;
  std::size_t processes = 0;
};

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: launch-bench <runs> <program> [arguments...] [-- <program> [arguments...]]...\n");
    return 2;
  }
  const int runs = std::max(1, std::atoi(argv[1]));
  std::vector<Program> programs(1);
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) {
      programs.emplace_back();
      continue;
    }
    programs.back().argv.push_back(argv[i]);
  }
  for (Program& program : programs) {
    if (program.argv.empty()) {
      std::fprintf(stderr, "launch-bench: an empty program between \"--\"\n");
      return 2;
    }
    program.argv.push_back(nullptr);
  }
  for (int i = 0; i < runs; ++i) {
    for (Program& program : programs) {
      Sample sample;
      if (!run_once(program.argv, sample)) {
        std::fprintf(stderr, "launch-bench: %s did not report a finished page load\n", program.argv[0]);
        return 1;
      }
      program.launch.push_back(sample.launch_ms);
      program.cpu.push_back(sample.cpu_ms);
      program.rss.push_back(sample.rss_kb);
      program.pss.push_back(sample.pss_kb);
      program.processes = sample.processes;
    }
  }
  for (const Program& program : programs) {
    if (programs.size() > 1) {
      std::printf("-- %s", program.argv[0]);
      for (std::size_t a = 1; program.argv[a] != nullptr; ++a) std::printf(" %s", program.argv[a]);
      std::printf("\n");
    }
    std::printf("launch to page loaded: %.0f ms (median of %d; min %.0f, max %.0f)\n", median(program.launch), runs,
                *std::min_element(program.launch.begin(), program.launch.end()),
                *std::max_element(program.launch.begin(), program.launch.end()));
    std::printf("CPU time until page loaded: %.0f ms (median)\n", median(program.cpu));
    std::printf("memory of %zu processes: RSS %.1f MiB, PSS %.1f MiB (medians)\n", program.processes,
                median(program.rss) / 1024.0, median(program.pss) / 1024.0);
  }
  return 0;
}

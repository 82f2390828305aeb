// Child-output capture: a producer process writes N lines into a pipe, the
// supervisor's log writer records them with rotation. Reports lines per
// second, CPU per line for the writer thread, and how long the producer spent
// blocked on a full pipe, next to the same output written by `cat > file`.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "logging.hpp"

namespace {

using Clock = std::chrono::steady_clock;

double thread_cpu_seconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

std::string make_line(bool json, long i) {
  if (json)
    return "{\"level\":\"info\",\"msg\":\"request served\",\"path\":\"/api/v1/tasks\",\"status\":200,\"ms\":" +
           std::to_string(i % 97) + ",\"time\":\"2026-12-17T10:00:00.000Z\"}\n";
  return "GET /api/v1/tasks 200 " + std::to_string(i % 97) + "ms served to the kiosk window\n";
}

long g_pace_lines_per_second = 0;  // 0: as fast as the pipe takes them

// Writes every line into fd; returns the seconds spent waiting for room in the pipe.
double produce(int fd, long lines, bool json) {
  const auto started = Clock::now();
  ::fcntl(fd, F_SETFL, O_NONBLOCK);
  double blocked = 0;
  std::string batch;
  for (long i = 0; i < lines; ++i) {
    batch += make_line(json, i);
    if (batch.size() < 4096 && i + 1 < lines) continue;
    if (g_pace_lines_per_second > 0) {
      auto due = started + std::chrono::duration<double>(static_cast<double>(i) / g_pace_lines_per_second);
      std::this_thread::sleep_until(std::chrono::time_point_cast<Clock::duration>(due));
    }
    size_t off = 0;
    while (off < batch.size()) {
      ssize_t n = ::write(fd, batch.data() + off, batch.size() - off);
      if (n > 0) {
        off += static_cast<size_t>(n);
      } else {
        auto start = Clock::now();
        pollfd p{fd, POLLOUT, 0};
        ::poll(&p, 1, -1);
        blocked += std::chrono::duration<double>(Clock::now() - start).count();
      }
    }
    batch.clear();
  }
  return blocked;
}

struct Run {
  double wall = 0, producer_blocked = 0, consumer_cpu = 0;
};

// Forks a producer; the consumer runs in this process.
template <class Consume>
Run measure(long lines, bool json, Consume consume) {
  int fds[2], report[2];
  if (::pipe(fds) != 0 || ::pipe(report) != 0) std::exit(1);
  auto start = Clock::now();
  pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    ::close(report[0]);
    double blocked = produce(fds[1], lines, json);
    [[maybe_unused]] auto w = ::write(report[1], &blocked, sizeof blocked);
    std::_Exit(0);
  }
  ::close(fds[1]);
  ::close(report[1]);
  Run run;
  run.consumer_cpu = consume(fds[0]);
  run.wall = std::chrono::duration<double>(Clock::now() - start).count();
  [[maybe_unused]] auto r = ::read(report[0], &run.producer_blocked, sizeof run.producer_blocked);
  ::close(report[0]);
  ::waitpid(child, nullptr, 0);
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  const long lines = argc > 1 ? std::atol(argv[1]) : 1000000;
  const auto dir = std::filesystem::temp_directory_path() / ("tovena-capture-bench-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  ::setenv("TOVENA_LOG_MAX_BYTES", "1000000", 1);
  ::setenv("TOVENA_LOG_MAX_FILES", "5", 1);

  std::printf("%-28s %10s %12s %14s %16s\n", "run", "seconds", "lines/s", "cpu ns/line", "producer blocked");
  for (bool json : {false, true}) {
    auto capture = measure(lines, json, [&](int fd) {
      double cpu = 0;
      std::thread writer([&] {
        double before = thread_cpu_seconds();
        tovena::supervisor::write_component_log_lines({dir, "run", json ? "json" : "plain", "stdout", 1},
                                                      tovena::UniqueFd(fd));
        cpu = thread_cpu_seconds() - before;
      });
      writer.join();
      return cpu;
    });
    auto cat = measure(lines, json, [&](int fd) {
      pid_t pid = ::fork();
      if (pid == 0) {
        ::dup2(fd, 0);
        int out = ::open((dir / "cat.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(out, 1);
        ::execlp("cat", "cat", nullptr);
        std::_Exit(127);
      }
      ::close(fd);
      int status = 0;
      rusage usage{};
      ::wait4(pid, &status, 0, &usage);
      return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
             static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    });
    for (auto [name, run] : {std::pair{json ? "capture, JSON lines" : "capture, plain lines", capture},
                             std::pair{json ? "cat > file, JSON lines" : "cat > file, plain lines", cat}}) {
      std::printf("%-28s %10.3f %12.0f %14.0f %15.3fs\n", name, run.wall, lines / run.wall,
                  run.consumer_cpu / lines * 1e9, run.producer_blocked);
    }
  }

  // The child must not stall when the log cannot be written: the writer
  // keeps draining the pipe and drops the lines.
  std::filesystem::create_directories(dir / "broken.log.jsonl");
  auto broken = measure(lines, true, [&](int fd) {
    tovena::supervisor::write_component_log_lines({dir, "run", "broken", "stdout", 1}, tovena::UniqueFd(fd));
    return 0.0;
  });
  std::printf("%-28s %10.3f %12.0f %14s %15.3fs\n", "capture, log unwritable", broken.wall, lines / broken.wall, "-",
              broken.producer_blocked);

  // A busy but realistic child: 100,000 JSON lines per second.
  g_pace_lines_per_second = 100000;
  const long paced_lines = std::min(lines, 300000L);
  auto paced = measure(paced_lines, true, [&](int fd) {
    tovena::supervisor::write_component_log_lines({dir, "run", "paced", "stdout", 1}, tovena::UniqueFd(fd));
    return 0.0;
  });
  std::printf("%-28s %10.3f %12.0f %14s %15.3fs\n", "capture, JSON at 100k/s", paced.wall, paced_lines / paced.wall, "-",
              paced.producer_blocked);
  std::filesystem::remove_all(dir);
}

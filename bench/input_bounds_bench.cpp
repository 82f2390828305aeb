// Hostile-size inputs from other programs: an environment file of many lines
// loaded into the process environment, and a ready file with many keys parsed
// as the core's record. Each is timed next to what a setenv per pair costs
// on the same lines, the way the file was loaded before.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config.hpp"
#include "core_readiness.hpp"
#include "tovena/files.hpp"
#include "tovena/json.hpp"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string env_file(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += "BENCH_K" + std::to_string(i) + "=v" + std::to_string(i) + "\n";
  return text;
}

// A fresh copy of the starting environment, so that every run begins alike.
char** copy_of(char** environment) {
  size_t count = 0;
  while (environment[count] != nullptr) ++count;
  auto** copy = new char*[count + 1];
  std::copy(environment, environment + count + 1, copy);
  return copy;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tovena;
  const auto root = std::filesystem::temp_directory_path() / ("tovena-bench-input-" + std::to_string(::getpid()));
  std::filesystem::create_directories(root / "data/config");
  ::setenv("TOVENA_INSTALL_ROOT", root.c_str(), 1);
  // A copy of our own: setenv reallocates the C library's array, whichever
  // array the environment points to at the time.
  char** const start = copy_of(environ);
  const int max_lines = argc > 1 ? std::atoi(argv[1]) : 50000;

  for (int lines : {max_lines / 2, max_lines}) {
    const std::string text = env_file(lines);
    std::ofstream(root / "data/config/launcher.env") << text;
    environ = copy_of(start);
    auto started = Clock::now();
    if (!supervisor::load_portable_supervisor_env_inner(false)) return 1;
    const double load = seconds_since(started);

    environ = copy_of(start);
    started = Clock::now();
    for (const auto& pair : supervisor::parse_env_file(text, {}))
      if (std::getenv(pair.key.c_str()) == nullptr) ::setenv(pair.key.c_str(), pair.value.c_str(), 1);
    const double per_pair = seconds_since(started);
    std::printf("launcher.env %6d lines: load %.3f s; getenv/setenv per pair %.3f s\n", lines, load, per_pair);
  }
  environ = start;

  for (int keys : {20000, 90000, 200000}) {
    std::string ready = R"({"pid":1,"httpUrl":"http://127.0.0.1:1","wsUrl":"ws://127.0.0.1:1","port":1)";
    for (int i = 0; i < keys; ++i) ready += ",\"k" + std::to_string(i) + "\":1";
    ready += "}";
    auto started = Clock::now();
    const bool parsed = supervisor::parse_core_ready(ready).has_value();
    std::printf("core.ready.json %6d keys (%7zu bytes%s): parse %.3f s, %s\n", keys, ready.size(),
                ready.size() > kMaxStateFileBytes ? ", over the read limit" : "", seconds_since(started),
                parsed ? "accepted" : "refused");
  }
  std::filesystem::remove_all(root);
  return 0;
}

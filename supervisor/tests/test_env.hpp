/*
 * Changes the environment and the file system for tests. ScopedEnv records each variable before
 * touching it and puts the values back when it is destroyed, while the free functions create,
 * write and read files, and carry the harness's install root and captured output.
 */
#pragma once
// Helpers for tests that change the process environment or the file system.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace tovena::supervisor::testing {

// Sets or clears variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  ScopedEnv& set(const std::string& key, const std::string& value) {
    remember(key);
    ::setenv(key.c_str(), value.c_str(), 1);
    return *this;
  }
  ScopedEnv& unset(const std::string& key) {
    remember(key);
    ::unsetenv(key.c_str());
    return *this;
  }
  ~ScopedEnv() {
    // Undoing runs newest first, so a variable set twice, from "a" to "b" to "c", goes back to "b"
    // and then to "a".
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        ::unsetenv(it->first.c_str());
    }
  }

 private:
  void remember(const std::string& key) {
    const char* value = std::getenv(key.c_str());
    // nullopt stands for a variable that was not set, which differs from one set to an empty text.
    saved_.emplace_back(key, value ? std::optional<std::string>(value) : std::nullopt);
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

inline std::filesystem::path fresh_dir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() /
             ("tovena-sv-" + name + "-" + std::to_string(::getpid()) + "-" + std::to_string(std::rand()));
  // Clears leftovers should the same name, pid and random number have occurred before.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

inline void write_text(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as empty; the /proc and runtime.json readers count on that
// instead of an exception.
inline std::string read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace tovena::supervisor::testing

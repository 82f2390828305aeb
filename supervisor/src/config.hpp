/*
 * Declares the settings and the helpers that obtain them. Values flow from the environment file
 * into the process environment and from there into SupervisorConfig, which is a snapshot:
 * variables changed after from_env has run do not reach it.
 */
#pragma once
// Configuration from the process environment, the installation's environment
// file with its path templates, and the legacy variable names.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "supervisor_error.hpp"
#include "tovena/environment.hpp"

namespace tovena::supervisor {

struct ComponentConfig {
  std::string name;
  std::vector<std::string> command;

  // Returns nullopt when the variable is unset or contains no words.
  static std::optional<ComponentConfig> optional(const std::string& name, const std::string& variable);
};

struct SupervisorConfig {
  ComponentConfig core;
  std::optional<ComponentConfig> agent;
  std::optional<ComponentConfig> vision;
  std::optional<ComponentConfig> ui;
  // The defaults of these four limits match the fallbacks in from_env; change both together.
  std::chrono::seconds core_startup_timeout{20};
  // Reaching this number within restart_window ends the restarts, so both 0 and 1 give up at the
  // first exit.
  uint64_t restart_max_failures = 5;
  std::chrono::seconds restart_window{120};
  std::chrono::seconds restart_max_backoff{30};

  static SupervisorConfig from_env();
};

uint64_t env_u64(const std::string& key, uint64_t fallback);
uint64_t env_usize(const std::string& key);  // default 5
std::optional<uint64_t> parse_unsigned(const std::string& text);

std::vector<std::string> split_command(const std::string& text);

std::optional<std::filesystem::path> portable_install_root();
std::filesystem::path install_root_from_paths(const std::filesystem::path& runtime_dir);
std::filesystem::path current_directory_or_dot();

// Succeeds without loading anything when no root or no environment file is found.
Outcome load_portable_supervisor_env_inner(bool override_existing);

// One pair of the environment file, after trimming, unquoting and templates.
struct EnvFilePair {
  std::string key;
  std::string value;
};
// Values for the {{...}} placeholders, already rendered as text.
struct EnvTemplates {
  std::string install_root, data_dir, runtime_dir, log_dir, version_dir;
};
std::vector<EnvFilePair> parse_env_file(const std::string& text, const EnvTemplates& templates);

}  // namespace tovena::supervisor

/*
 * Turns environment variables and an installation's environment file into the supervisor's
 * settings. The loader finds the installation root, reads the current version, picks one
 * environment file, fills in its path templates and puts the pairs into the process environment.
 * SupervisorConfig::from_env then reads that environment, so the loader has to run first for the
 * file to have an effect. Bad numbers fall back to defaults, while an unreadable or malformed file
 * is returned as an error.
 */
#include "config.hpp"

#include <unistd.h>

#include <cstdlib>
#include <limits>

#include "tovena/files.hpp"
#include "tovena/json.hpp"
#include "tovena/text.hpp"

namespace tovena::supervisor {

namespace {

const char* const kDefaultCoreCommand[] = {"pnpm", "--filter", "@tovena/server", "start"};

std::string trim(const std::string& text) { return std::string(trim_unicode_whitespace(text)); }

// The search resumes behind the inserted text, so a replacement that contains the pattern itself
// cannot make the loop endless. The pattern must not be empty.
void replace_all(std::string& text, const std::string& pattern, const std::string& replacement) {
  for (size_t position = text.find(pattern); position != std::string::npos;
       position = text.find(pattern, position + replacement.size())) {
    text.replace(position, pattern.size(), replacement);
  }
}

}  // namespace

// Accepts decimal digits with an optional leading plus sign and nothing else: "+20" gives 20,
// while "", "+", "-1" and "20s" give nullopt.
std::optional<uint64_t> parse_unsigned(const std::string& text) {
  size_t i = 0;
  if (i < text.size() && text[i] == '+') ++i;
  if (i == text.size()) return std::nullopt;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests before multiplying, because unsigned overflow would wrap silently. At
    // 1844674407370955161 a further digit 5 still fits and gives the largest 64-bit value; a 6
    // lowers the bound by one and is refused.
    if (value > (std::numeric_limits<uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

uint64_t env_u64(const std::string& key, uint64_t fallback) {
  auto text = env_var(key);
  if (!text) return fallback;
  return parse_unsigned(*text).value_or(fallback);
}

uint64_t env_usize(const std::string& key) {
  static_assert(sizeof(size_t) == sizeof(uint64_t), "word size is 64 bits on the supported platform");
  return env_u64(key, 5);
}

std::vector<std::string> split_command(const std::string& text) {
  // Text that names an existing path is taken whole, so a program whose path contains spaces needs
  // no quoting. It also means that such a command has no arguments.
  if (!text.empty() && path_exists(text)) return {text};
  std::vector<std::string> pieces;
  std::string current;
  for (size_t i = 0; i < text.size();) {
    // Quotes have no special meaning here: sh -c "a b" becomes four pieces, with the quote
    // characters kept in the last two.
    size_t n = unicode_space_length(text, i);
    if (n > 0) {
      if (!current.empty()) pieces.push_back(std::move(current));
      current.clear();
      i += n;
    } else {
      current += text[i];
      ++i;
    }
  }
  if (!current.empty()) pieces.push_back(std::move(current));
  return pieces;
}

std::optional<ComponentConfig> ComponentConfig::optional(const std::string& name, const std::string& variable) {
  auto text = env_var(variable);
  if (!text) return std::nullopt;
  auto command = split_command(*text);
  // A variable holding only whitespace counts as unset, so a component that is present has at
  // least a program name.
  if (command.empty()) return std::nullopt;
  return ComponentConfig{name, std::move(command)};
}

SupervisorConfig SupervisorConfig::from_env() {
  SupervisorConfig config;
  config.core.name = "core";
  if (auto text = env_var("TOVENA_CORE_COMMAND")) config.core.command = split_command(*text);
  // Covers both an unset variable and one without any words, so the core's command is not left
  // empty.
  if (config.core.command.empty()) config.core.command.assign(std::begin(kDefaultCoreCommand), std::end(kDefaultCoreCommand));
  config.agent = ComponentConfig::optional("agent", "TOVENA_AGENT_COMMAND");
  config.vision = ComponentConfig::optional("vision", "TOVENA_VISION_COMMAND");
  config.ui = ComponentConfig::optional("ui", "TOVENA_UI_COMMAND");
  // Durations beyond what the clock can hold are capped rather than wrapped.
  auto seconds = [](uint64_t value) {
    // The cap is 9223372036 s, the most whole seconds that a signed 64-bit count of nanoseconds
    // can hold.
    constexpr uint64_t cap = std::numeric_limits<int64_t>::max() / 1000000000;
    return std::chrono::seconds(static_cast<int64_t>(std::min(value, cap)));
  };
  config.core_startup_timeout = seconds(env_u64("TOVENA_CORE_STARTUP_TIMEOUT_SECONDS", 20));
  config.restart_max_failures = env_usize("TOVENA_RESTART_MAX_FAILURES");
  config.restart_window = seconds(env_u64("TOVENA_RESTART_WINDOW_SECONDS", 120));
  config.restart_max_backoff = seconds(env_u64("TOVENA_RESTART_MAX_BACKOFF_SECONDS", 30));
  return config;
}

std::filesystem::path current_directory_or_dot() {
  std::error_code ec;
  auto cwd = std::filesystem::current_path(ec);
  return ec ? std::filesystem::path(".") : cwd;
}

// The variable wins; otherwise the root is derived from the executable. A program in
// /opt/x/supervisor/ gives /opt/x, one in /opt/x/ gives /opt/x itself.
std::optional<std::filesystem::path> portable_install_root() {
  if (auto raw = env_raw("TOVENA_INSTALL_ROOT")) return std::filesystem::path(*raw);
  auto executable = current_executable();
  if (!executable) return std::nullopt;
  auto directory = executable->parent_path();
  if (directory.empty()) return std::nullopt;
  if (directory.filename() == "supervisor") {
    auto parent = parent_directory(directory);
    if (parent.empty() || parent == directory) return std::nullopt;
    return parent;
  }
  return directory;
}

std::filesystem::path install_root_from_paths(const std::filesystem::path& runtime_dir) {
  // The parent of the directory itself, not of its spelling: parent_path()
  // of "/x/runtime/" would be "/x/runtime" and an update would be laid over
  // the runtime directory.
  auto parent = parent_directory(runtime_dir);
  if (!parent.empty()) return parent;
  return current_directory_or_dot();
}

// Lines that are blank, start with # or lack an equals sign are skipped. Duplicate keys are kept
// in file order. With log_dir /opt/x/logs, the line A = "{{log_dir}}/b=c" gives key A and value
// /opt/x/logs/b=c, since only the first equals sign splits.
std::vector<EnvFilePair> parse_env_file(const std::string& text, const EnvTemplates& templates) {
  std::vector<EnvFilePair> pairs;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    std::string key = trim(line.substr(0, equals));
    std::string value = trim(line.substr(equals + 1));
    // Unquoting follows trimming, so spaces inside the quotes survive. Only one pair is removed,
    // and a lone quote character stays as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    replace_all(value, "{{install_root}}", templates.install_root);
    replace_all(value, "{{data_dir}}", templates.data_dir);
    replace_all(value, "{{runtime_dir}}", templates.runtime_dir);
    replace_all(value, "{{log_dir}}", templates.log_dir);
    replace_all(value, "{{version_dir}}", templates.version_dir);
    pairs.push_back({std::move(key), std::move(value)});
  }
  return pairs;
}

Outcome load_portable_supervisor_env_inner(bool override_existing) {
  auto root = portable_install_root();
  if (!root) return {};
  // Later calls of portable_install_root read this variable first, and child processes inherit it,
  // so they agree on the root. setenv must not run while other threads read the environment, so
  // this belongs before any thread is started.
  if (override_existing || std::getenv("TOVENA_INSTALL_ROOT") == nullptr) ::setenv("TOVENA_INSTALL_ROOT", root->c_str(), 1);

  std::optional<std::filesystem::path> version_dir;
  auto current_file = *root / "current.json";
  if (path_exists(current_file)) {
    auto text = read_state_file(current_file);
    if (!text) return fail(SupervisorError::io(text.error()));
    auto record = RecordReader::parse(*text, "CurrentInstall", {"currentVersion", "previousVersion"});
    if (!record) return fail(SupervisorError::json(record.error()));
    auto version = record->string("currentVersion");
    if (!version) return fail(SupervisorError::json(version.error()));
    // The previous version is not used here; it is read only so that a value of the wrong type is
    // reported as an error.
    if (auto previous = record->optional_string("previousVersion"); !previous)
      return fail(SupervisorError::json(previous.error()));
    version_dir = *root / "versions" / *version;
  }

  std::optional<std::filesystem::path> chosen;
  // The first file that exists is used alone; the files are not merged. Those under data/
  // therefore replace the defaults entirely.
  for (const char* candidate : {"data/config/launcher.env", "data/config/supervisor.env", "defaults/launcher.env"}) {
    if (path_exists(*root / candidate)) {
      chosen = *root / candidate;
      break;
    }
  }
  if (!chosen) return {};
  auto text = read_text_file(*chosen);
  if (!text) return fail(SupervisorError::io(text.error()));

  auto render = [](const std::filesystem::path& path) { return to_utf8_lossy(path.native()); };
  EnvTemplates templates{render(*root), render(*root / "data"), render(*root / "runtime"), render(*root / "logs"),
                         render(version_dir.value_or(*root / "versions"))};
  std::vector<std::pair<std::string, std::string>> settable;
  for (auto& pair : parse_env_file(*text, templates)) {
    // The environment cannot hold an empty key or a NUL; such pairs are skipped.
    if (pair.key.empty() || pair.key.find('\0') != std::string::npos || pair.value.find('\0') != std::string::npos) continue;
    settable.emplace_back(std::move(pair.key), std::move(pair.value));
  }
  set_environment_pairs(settable, override_existing);
  return {};
}

}  // namespace tovena::supervisor

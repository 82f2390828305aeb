/*
 * Looks up environment variables, falling back from a current name to its older spelling, and adds
 * or replaces many variables at once. Lookups go through getenv(), so they see whatever array the
 * bulk update last installed in environ.
 */
#include "tovena/environment.hpp"

#include <cstdlib>
#include <cstring>
#include <deque>
#include <string_view>
#include <unordered_map>

#include "tovena/files.hpp"

extern char** environ;

namespace tovena {

namespace {

std::optional<std::string> getenv_exact(const std::string& key) {
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

// "TOVENA_HOME" becomes "PENDREL_HOME"; 7 and 12 are the prefix lengths. A key with neither prefix
// has no older name.
std::optional<std::string> legacy_env_key(const std::string& key) {
  if (key.rfind("TOVENA_", 0) == 0) return "PENDREL_" + key.substr(7);
  if (key.rfind("VITE_TOVENA_", 0) == 0) return "VITE_PENDREL_" + key.substr(12);
  return std::nullopt;
}

std::optional<std::string> env_raw(const std::string& key) {
  if (auto value = getenv_exact(key)) return value;
  if (auto legacy = legacy_env_key(key)) return getenv_exact(*legacy);
  return std::nullopt;
}

// Unlike env_raw(), a value that is not UTF-8 counts as unset here, so the older name still gets
// its turn. An empty value counts as set in both.
std::optional<std::string> env_var(const std::string& key) {
  auto value = getenv_exact(key);
  if (value && is_valid_utf8(*value)) return value;
  auto legacy = legacy_env_key(key);
  if (!legacy) return std::nullopt;
  auto fallback = getenv_exact(*legacy);
  if (fallback && is_valid_utf8(*fallback)) return fallback;
  return std::nullopt;
}

// Calls must not overlap, since the kept entries and environ change without a lock. When a name
// occurs twice in the pairs, the last wins if overriding, otherwise the first.
void set_environment_pairs(const std::vector<std::pair<std::string, std::string>>& pairs, bool override_existing) {
  // Never freed: a pointer from getenv() in another thread may still point
  // into an entry or an array of an earlier call.
  static auto* kept_entries = new std::deque<std::string>();
  std::vector<char*> entries;
  std::unordered_map<std::string_view, size_t> index;  // the first entry of each name wins, as for getenv
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    index.emplace(text.substr(0, text.find('=')), entries.size());
    entries.push_back(*entry);
  }
  bool changed = false;
  for (const auto& [key, value] : pairs) {
    auto found = index.find(key);
    if (found != index.end()) {
      if (!override_existing) continue;
      if (std::strcmp(entries[found->second] + key.size() + 1, value.c_str()) == 0) continue;
    }
    // A deque does not move its elements when it grows at the end, so pointers taken from earlier
    // entries stay valid.
    std::string& kept = kept_entries->emplace_back(key + "=" + value);
    if (found != index.end()) {
      entries[found->second] = kept.data();
    } else {
      index.emplace(std::string_view(kept).substr(0, key.size()), entries.size());
      entries.push_back(kept.data());
    }
    changed = true;
  }
  if (!changed) return;
  // The new array is completed, with its closing null, before environ points to it.
  auto* array = new char*[entries.size() + 1];
  std::copy(entries.begin(), entries.end(), array);
  array[entries.size()] = nullptr;
  environ = array;
}

}  // namespace tovena

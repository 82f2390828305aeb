#pragma once
// Environment lookup with the legacy names: every TOVENA_<name> falls back to
// PENDREL_<name> (and VITE_TOVENA_<name> to VITE_PENDREL_<name>) when absent.
// Values are read afresh on every call.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tovena {

std::optional<std::string> legacy_env_key(const std::string& key);

// Raw bytes, for paths: an empty value counts as set; when the key is not
// set, its legacy twin's value.
std::optional<std::string> env_raw(const std::string& key);

// Text: the value when set and valid UTF-8; otherwise the legacy twin under
// the same rule. A value that is not valid text counts as absent.
std::optional<std::string> env_var(const std::string& key);

// Sets each pair in order, when `override_existing` or the key is not set yet
// (a key set by an earlier pair counts as set). The environment is indexed
// once and replaced once, so many pairs cost linear time where a setenv per
// pair costs quadratic; earlier environment arrays and strings are kept, so a
// value that another thread has just looked up stays readable. Keys must be
// non-empty and free of "=" and NUL; values free of NUL.
void set_environment_pairs(const std::vector<std::pair<std::string, std::string>>& pairs, bool override_existing);

}  // namespace tovena

#pragma once
// Environment lookup with the legacy names: every TOVENA_<name> falls back to
// PENDREL_<name> (and VITE_TOVENA_<name> to VITE_PENDREL_<name>) when absent.
// Values are read afresh on every call.
#include <optional>
#include <string>

namespace tovena {

std::optional<std::string> legacy_env_key(const std::string& key);

// Raw bytes, for paths: an empty value counts as set; when the key is not
// set, its legacy twin's value.
std::optional<std::string> env_raw(const std::string& key);

// Text: the value when set and valid UTF-8; otherwise the legacy twin under
// the same rule. A value that is not valid text counts as absent.
std::optional<std::string> env_var(const std::string& key);

}  // namespace tovena

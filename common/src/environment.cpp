#include "tovena/environment.hpp"

#include <cstdlib>

#include "tovena/files.hpp"

namespace tovena {

namespace {

std::optional<std::string> getenv_exact(const std::string& key) {
  const char* value = std::getenv(key.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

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

std::optional<std::string> env_var(const std::string& key) {
  auto value = getenv_exact(key);
  if (value && is_valid_utf8(*value)) return value;
  auto legacy = legacy_env_key(key);
  if (!legacy) return std::nullopt;
  auto fallback = getenv_exact(*legacy);
  if (fallback && is_valid_utf8(*fallback)) return fallback;
  return std::nullopt;
}

}  // namespace tovena

#include "tovena/environment.hpp"

#include <cstdlib>

namespace tovena {

namespace {

std::optional<std::string> lookup(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<std::string> env_os(std::string_view name) {
  if (auto value = lookup(std::string(name))) return value;
  constexpr std::string_view kPrefix = "TOVENA_";
  if (!name.starts_with(kPrefix)) return std::nullopt;
  return lookup("PENDREL_" + std::string(name.substr(kPrefix.size())));
}

}  // namespace tovena

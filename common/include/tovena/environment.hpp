#pragma once
// Environment lookup with the legacy fallback: every TOVENA_<name> falls
// back to PENDREL_<name> when it is absent.
#include <optional>
#include <string>
#include <string_view>

namespace tovena {

// The variable's value as raw bytes (an empty value counts as set), else the
// legacy twin's for a TOVENA_ name, else nothing. Read afresh on every call.
std::optional<std::string> env_os(std::string_view name);

}  // namespace tovena

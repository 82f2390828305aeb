#pragma once
// The application context of tovena-kiosk: identity, the one window, the
// permissions granted to its page and the embedded web UI. Constant data,
// assembled once at start-up by run::inner.
#include <span>
#include <string_view>

#include "framework/context.hpp"

namespace tovena::context {

inline constexpr std::string_view kProductName = "Tovena";
inline constexpr std::string_view kVersion = "0.6.7";
inline constexpr std::string_view kIdentifier = "de.tovena.kiosk";
inline constexpr std::string_view kMainWindow = "main";
inline constexpr std::string_view kUriScheme = "tovena";

framework::WindowIcon window_icon();
std::vector<framework::Capability> granted_capabilities();

namespace run {

// The context builder: the constant values around the given asset table
// (sorted by path) and build-time script hashes.
Expected<framework::Context> inner(std::span<const framework::AssetEntry> assets,
                                   std::span<const std::string_view> script_hashes);

}  // namespace run

}  // namespace tovena::context

#pragma once
// The web UI's build output, compressed with Brotli at build time by
// tovena-embed-assets. Each program links exactly one generated table.
#include <span>
#include <string_view>

#include "framework/assets.hpp"

namespace tovena::context {

std::span<const framework::AssetEntry> embedded_assets();
std::span<const std::string_view> embedded_script_hashes();

}  // namespace tovena::context

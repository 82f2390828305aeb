#pragma once
// The signed release manifest, tovena-release-manifest.json:
//
//   {
//     "version": "1.4.0",
//     "assets": [
//       {"name": "tovena-1.4.0-linux-x86_64.zip", "sha256": "<64 hex digits>"}
//     ]
//   }
//
// "version" is the release's version (its tag without leading "v"s); every
// asset the shell installs is listed by its exact name with its SHA-256.
// Other members are ignored, so later releases may add some. The file is
// signed as it lies (Ed25519 over its bytes, signature in the .sig asset as
// Base64); scripts/sign-release.sh writes both.
#include <string>
#include <string_view>
#include <vector>

#include "tovena/expected.hpp"

namespace tovena::updater {

struct ManifestAsset {
  std::string name;
  std::string sha256;  // lower case
};

struct ReleaseManifest {
  std::string version;
  std::vector<ManifestAsset> assets;
};

// Strict JSON; an asset named twice or a digest that is not 64 hexadecimal
// digits makes the whole manifest invalid.
Expected<ReleaseManifest> parse_release_manifest(std::string_view bytes);

// The manifest must be the one of the release being installed.
Status check_manifest_version(const ReleaseManifest& manifest, std::string_view version);

// The digest the manifest lists for the asset.
Expected<std::string> manifest_digest(const ReleaseManifest& manifest, std::string_view asset_name);

}  // namespace tovena::updater

#pragma once
// Release assets onto disk and the checks they must pass: the signed
// release manifest (Ed25519 against the configured key) and SHA-256 digests
// given as text or as a checksum file.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "release_client.hpp"

namespace tovena::updater {

inline constexpr std::string_view kManifestNames[] = {"pendrel-release-manifest.json", "tovena-release-manifest.json"};
inline constexpr std::string_view kSignatureNames[] = {"pendrel-release-manifest.json.sig",
                                                       "tovena-release-manifest.json.sig"};

// <api base>/repos/<owner>/<repo>/releases/assets/<id> as application/octet-stream.
Status download_release_asset(const ReleaseChannel& channel, const UpdateConfig& settings, uint64_t asset_id,
                              const std::filesystem::path& destination);

// Downloads the manifest and its signature into the staging directory and
// returns the manifest's bytes once the signature holds.
Expected<std::string> verify_release_manifest(const ReleaseChannel& channel, const UpdateConfig& settings,
                                              std::span<const GitHubAsset> assets,
                                              const std::filesystem::path& staging_dir);

Status verify_signature(std::string_view public_key_base64, std::string_view manifest, std::string_view signature_base64);

// Expected digest trimmed and compared without regard to case.
Status digest_matches(std::string_view actual, std::string_view expected);
Status verify_sha256(const std::filesystem::path& path, std::string_view expected);
// The first word of a checksum file ("<digest>  <file name>" or a bare digest).
Expected<std::string> read_checksum_file(const std::filesystem::path& checksum_file);
Status verify_sha256_file(const std::filesystem::path& path, const std::filesystem::path& checksum_file);

}  // namespace tovena::updater

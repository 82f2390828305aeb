/*
 * Fetches release assets from the GitHub API and decides whether what landed on disk may be used.
 * For a manifest, control runs from picking the assets by name, through downloading both into the
 * staging directory and reading them back, to the signature check. The digest checks build on one
 * another: a checksum file yields a word, and that word is compared with the hash of the
 * downloaded file. The first failure ends a call and travels up as text.
 */
#include "release_download.hpp"

#include <algorithm>

#include "tovena/crypto.hpp"
#include "tovena/files.hpp"
#include "tovena/text.hpp"

namespace tovena::updater {

namespace fs = std::filesystem;

namespace {

// The assets form the outer loop, so if a release carries both accepted names, the asset listed
// first in the release wins, whatever the order of names. The result points into the caller's span
// and is valid only as long as its elements are.
const GitHubAsset* first_named(std::span<const GitHubAsset> assets, std::span<const std::string_view> names) {
  for (const auto& asset : assets)
    if (std::find(names.begin(), names.end(), asset.name) != names.end()) return &asset;
  return nullptr;
}

}  // namespace

Status download_release_asset(const ReleaseChannel& channel, const UpdateConfig& settings, uint64_t asset_id,
                              const fs::path& destination) {
  // This check has to come first, because the slicing below assumes the address has the base and
  // "/repos/" in front and never tests for them.
  if (auto valid = validate_release_api_url(settings.release_api_url, channel.api_base); !valid) return valid;
  // A valid address holds owner and repository right behind "<base>/repos/".
  std::string_view rest(settings.release_api_url);
  rest.remove_prefix(channel.api_base.size() + std::string_view("/repos/").size());
  // For "<base>/repos/a/b/releases/latest" rest is now "a/b/releases/latest": owner_end is 1,
  // repo_end is 3, and the first three characters, "a/b", go into the asset address.
  const auto owner_end = rest.find('/');
  const auto repo_end = rest.find('/', owner_end + 1);
  const std::string url = channel.api_base + "/repos/" + std::string(rest.substr(0, repo_end)) +
                          "/releases/assets/" + std::to_string(asset_id);
  auto headers = authorization_headers(settings);
  headers.push_back({"Accept", "application/octet-stream"});
  if (auto fetched = download_to_file(github_client(channel), url, headers, destination); !fetched)
    return unexpected(fetched.error().text);
  return {};
}

Expected<std::string> verify_release_manifest(const ReleaseChannel& channel, const UpdateConfig& settings,
                                              std::span<const GitHubAsset> assets, const fs::path& staging_dir) {
  // A blank key is refused before any request goes out, so an unconfigured updater fails here
  // without touching the staging directory.
  if (trim_whitespace(settings.public_key_base64).empty()) return unexpected(std::string("release public key required"));
  const GitHubAsset* manifest = first_named(assets, kManifestNames);
  if (manifest == nullptr) return unexpected(std::string("release manifest asset missing"));
  const GitHubAsset* signature = first_named(assets, kSignatureNames);
  if (signature == nullptr) return unexpected(std::string("release manifest signature missing"));
  const fs::path manifest_path = staging_dir / manifest->name;
  const fs::path signature_path = staging_dir / signature->name;
  if (auto fetched = download_release_asset(channel, settings, manifest->id, manifest_path); !fetched)
    return unexpected(fetched.error());
  if (auto fetched = download_release_asset(channel, settings, signature->id, signature_path); !fetched)
    return unexpected(fetched.error());
  // Both are small (a list of names and digests, one signature), and they
  // come from the network: read them whole, but only as regular files of
  // at most 1 MiB.
  auto bytes = read_state_bytes(manifest_path);
  if (!bytes) return unexpected(bytes.error());
  auto signature_text = read_state_file(signature_path);
  if (!signature_text) return unexpected(signature_text.error());
  // The check covers the bytes in memory and the same bytes are returned, so the caller parses
  // what was signed even if the staged file changes afterwards.
  if (auto verified = verify_signature(settings.public_key_base64, *bytes, *signature_text); !verified)
    return unexpected(verified.error());
  return bytes;
}

Status verify_signature(std::string_view public_key_base64, std::string_view manifest, std::string_view signature_base64) {
  // The key is used exactly as stored; only the signature file may carry
  // white space around its text.
  auto key = base64_decode(public_key_base64);
  if (!key) return unexpected(key.error());
  auto signature = base64_decode(trim_whitespace(signature_base64));
  if (!signature) return unexpected(signature.error());
  // An Ed25519 public key has 32 bytes and a signature 64. The lengths are tested after decoding,
  // since the Base64 texts are longer (44 and 88 characters with padding).
  if (key->size() != 32) return unexpected(std::string("invalid public key length"));
  if (signature->size() != 64) return unexpected(std::string("invalid signature length"));
  return verify_ed25519(*key, manifest, *signature);
}

// Only the expected side is trimmed and lowered; actual is compared as it stands, so a caller has
// to pass it in lower case without white space.
Status digest_matches(std::string_view actual, std::string_view expected) {
  if (actual != ascii_lowercase(trim_whitespace(expected))) return unexpected(std::string("sha256 mismatch"));
  return {};
}

Status verify_sha256(const fs::path& path, std::string_view expected) {
  auto digest = sha256_file_hex(path);
  if (!digest) return unexpected(digest.error());
  return digest_matches(*digest, expected);
}

Expected<std::string> read_checksum_file(const fs::path& checksum_file) {
  auto text = read_state_file(checksum_file);
  if (!text) return unexpected(text.error());
  constexpr std::string_view kWhitespace = " \t\n\v\f\r";
  const auto start = text->find_first_not_of(kWhitespace);
  if (start == std::string::npos) return unexpected(std::string("sha256 file empty"));
  // For " ab  f" start is 1 and the next blank is at 3, giving the two characters "ab". With no
  // blank behind the word, find_first_of returns npos; the difference is then still larger than
  // the rest, and substr stops at the end of the text.
  return text->substr(start, text->find_first_of(kWhitespace, start) - start);
}

Status verify_sha256_file(const fs::path& path, const fs::path& checksum_file) {
  auto expected = read_checksum_file(checksum_file);
  if (!expected) return unexpected(expected.error());
  return verify_sha256(path, *expected);
}

}  // namespace tovena::updater

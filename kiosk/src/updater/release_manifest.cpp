/*
 * Turns the bytes of a release manifest into a record and answers questions about it. Parsing
 * checks the shape, each digest and the uniqueness of names once, so the lookups afterwards can
 * compare plain strings. Nothing here checks the signature; bytes have to pass that check before
 * they come here.
 */
#include "release_manifest.hpp"

#include <set>

#include "tovena/json.hpp"
#include "tovena/text.hpp"

namespace tovena::updater {

namespace {

// Both letter cases pass here; read_manifest lowers the digest when it stores it.
bool is_sha256_hex(std::string_view text) {
  return text.size() == 64 && text.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
}

Expected<ReleaseManifest> read_manifest(std::string_view bytes) {
  auto reader = RecordReader::parse(bytes, "ReleaseManifest", {"version", "assets"});
  if (!reader) return unexpected(reader.error());
  ReleaseManifest manifest;
  auto version = reader->string("version");
  if (!version) return unexpected(version.error());
  manifest.version = std::move(*version);
  const OrderedJson* assets = reader->find("assets");
  if (assets == nullptr) return unexpected(std::string("missing field `assets`, expected struct ReleaseManifest"));
  if (!assets->is_array())
    return unexpected("invalid type: " + json_kind(*assets) + ", expected a sequence for field `assets` of struct ReleaseManifest");
  std::set<std::string> names;
  for (const auto& value : *assets) {
    auto asset = RecordReader::from_value(value, "ManifestAsset", {"name", "sha256"});
    if (!asset) return unexpected(asset.error());
    auto name = asset->string("name");
    if (!name) return unexpected(name.error());
    auto digest = asset->string("sha256");
    if (!digest) return unexpected(digest.error());
    if (!is_sha256_hex(*digest)) return unexpected("asset " + *name + " has no SHA-256 digest of 64 hexadecimal digits");
    // insert reports false in second when the name is already in the set. The set keeps its own
    // copy, which is why the name can be moved into the manifest on the next line.
    if (!names.insert(*name).second) return unexpected("asset " + *name + " is listed twice");
    manifest.assets.push_back({std::move(*name), ascii_lowercase(*digest)});
  }
  return manifest;
}

}  // namespace

Expected<ReleaseManifest> parse_release_manifest(std::string_view bytes) {
  auto manifest = read_manifest(bytes);
  if (!manifest) return unexpected("invalid release manifest: " + manifest.error());
  return manifest;
}

Status check_manifest_version(const ReleaseManifest& manifest, std::string_view version) {
  // The texts must be equal character by character: "1.4" does not match "1.4.0", and neither does
  // "v1.4.0".
  if (manifest.version != version)
    return unexpected("release manifest is for version " + manifest.version + ", not " + std::string(version));
  return {};
}

// The first match is the only one in a parsed manifest, because duplicates were refused there. The
// name is compared exactly, including letter case.
Expected<std::string> manifest_digest(const ReleaseManifest& manifest, std::string_view asset_name) {
  for (const auto& asset : manifest.assets)
    if (asset.name == asset_name) return asset.sha256;
  return unexpected("release manifest does not list " + std::string(asset_name));
}

}  // namespace tovena::updater

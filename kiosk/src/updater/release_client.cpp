/*
 * Asks the release address for the latest release, turns the reply into a GitHubRelease and
 * answers whether it differs from the installed version. fetch_latest_release is the common entry:
 * it checks the address, has fetch_release do the request and parse_release read the body, then
 * applies the stable-only rule. check_update builds its answer on that, and get_update_state adds
 * the rollback details from current.json to the answer of check_update. Errors travel up as texts,
 * and the first one ends the call.
 */
#include "release_client.hpp"

#include <limits>

#include "commands.hpp"
#include "tovena/text.hpp"

namespace tovena::updater {

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kU64Max = std::numeric_limits<uint64_t>::max();

// Reads the three members in turn and returns the first error; the integers may use the full
// unsigned 64-bit range.
Expected<GitHubAsset> parse_asset(const OrderedJson& value) {
  auto reader = RecordReader::from_value(value, "GitHubAsset", {"id", "name", "size"}, true);
  if (!reader) return unexpected(reader.error());
  auto id = reader->unsigned_integer("id", kU64Max, "u64");
  if (!id) return unexpected(id.error());
  auto name = reader->string("name");
  if (!name) return unexpected(name.error());
  auto size = reader->unsigned_integer("size", kU64Max, "u64");
  if (!size) return unexpected(size.error());
  return GitHubAsset{*id, *name, *size};
}

// Keeps "no text" apart from an empty text: the first becomes null, the second stays "".
OrderedJson optional_text(const std::optional<std::string>& text) {
  return text ? OrderedJson(*text) : OrderedJson(nullptr);
}

}  // namespace

HttpClient github_client(const ReleaseChannel& channel) {
  return HttpClient({.user_agent = "tovena-updater", .timeout = channel.timeout, .max_redirects = 10,
                     .default_accept = "*/*"});
}

std::vector<HttpHeader> authorization_headers(const UpdateConfig& settings) {
  // The trimmed text serves only this test; the header below carries the token as stored. A blank
  // token sends no header at all, so the request goes out unauthenticated rather than with an
  // empty credential.
  if (trim_whitespace(settings.github_token).empty()) return {};
  return {{"Authorization", "Bearer " + settings.github_token}};
}

// All or nothing: the members are read in a fixed order, and the first one that does not fit ends
// the parse with its own error, so callers never see a half-filled release.
Expected<GitHubRelease> parse_release(std::string_view text) {
  auto reader = RecordReader::parse(text, "GitHubRelease", {"tag_name", "name", "body", "draft", "prerelease", "assets"});
  if (!reader) return unexpected(reader.error());
  GitHubRelease release;
  auto tag = reader->string("tag_name");
  if (!tag) return unexpected(tag.error());
  release.tag_name = std::move(*tag);
  auto name = reader->optional_string("name");
  if (!name) return unexpected(name.error());
  release.name = std::move(*name);
  auto body = reader->optional_string("body");
  if (!body) return unexpected(body.error());
  release.body = std::move(*body);
  auto draft = reader->boolean("draft");
  if (!draft) return unexpected(draft.error());
  release.draft = *draft;
  auto prerelease = reader->boolean("prerelease");
  if (!prerelease) return unexpected(prerelease.error());
  release.prerelease = *prerelease;
  const OrderedJson* assets = reader->find("assets");
  if (assets == nullptr) return unexpected(std::string("missing field `assets`, expected struct GitHubRelease"));
  if (!assets->is_array())
    return unexpected("invalid type: " + json_kind(*assets) + ", expected a sequence for field `assets` of struct GitHubRelease");
  // One malformed asset refuses the whole release, even when it is not an asset the updater would
  // use. An empty list passes here; find_archive_asset then returns null.
  for (const auto& value : *assets) {
    auto asset = parse_asset(value);
    if (!asset) return unexpected(asset.error());
    release.assets.push_back(std::move(*asset));
  }
  return release;
}

// Does not check the address itself and sends the token along with the request, so callers that
// have not validated the address should go through fetch_latest_release.
Expected<GitHubRelease> fetch_release(const ReleaseChannel& channel, const UpdateConfig& settings) {
  auto reply = github_client(channel).get(settings.release_api_url, authorization_headers(settings));
  if (!reply) return unexpected(reply.error());
  // Comes before the parse, so an error reply is reported by its HTTP status and not as a
  // malformed release.
  if (auto status = error_for_status(*reply); !status) return unexpected(status.error());
  auto release = parse_release(reply->body);
  if (!release) return unexpected("error decoding response body: " + release.error());
  return release;
}

Expected<GitHubRelease> fetch_latest_release(const ReleaseChannel& channel, const UpdateConfig& settings) {
  // Has to precede the request, because the request carries the token to whatever address the
  // settings name. An empty address is refused here as well.
  if (auto valid = validate_release_api_url(settings.release_api_url, channel.api_base); !valid)
    return unexpected(valid.error());
  auto release = fetch_release(channel, settings);
  if (!release) return release;
  if (settings.stable_only && (release->draft || release->prerelease))
    return unexpected(std::string("latest release is not stable"));
  return release;
}

std::string version_from_tag(std::string_view tag) {
  while (tag.starts_with('v')) tag.remove_prefix(1);
  return std::string(tag);
}

// The ending keeps the checksum out: "a-linux-x86_64.zip.sha256" contains the platform text but
// does not end with ".zip". The result points into the release and is valid only as long as its
// asset list is.
const GitHubAsset* find_archive_asset(const GitHubRelease& release) {
  for (const auto& asset : release.assets)
    if (asset.name.find(kPlatform) != std::string::npos && asset.name.ends_with(".zip")) return &asset;
  return nullptr;
}

Expected<OrderedJson> check_update(const framework::AppHandle& app, const ReleaseChannel& channel) {
  auto settings = read_update_config(app);
  if (!settings) return unexpected(settings.error());
  auto installed = [&] {
    auto version = current_version(app);
    return version ? *version : std::string(shell_version());
  };
  OrderedJson result = OrderedJson::object();
  // A blank address is a normal state here, not an error: the answer says "configured": false
  // without any request.
  if (trim_whitespace(settings->release_api_url).empty()) {
    result["configured"] = false;
    result["updateAvailable"] = false;
    result["currentVersion"] = installed();
    // The same keys as in the configured answer, set to null, so the page can read either one
    // alike.
    for (const char* key : {"latestVersion", "releaseName", "releaseNotes", "assetName", "assetSizeBytes"})
      result[key] = nullptr;
    return result;
  }
  auto release = fetch_latest_release(channel, *settings);
  if (!release) return unexpected(release.error());
  const std::string latest = version_from_tag(release->tag_name);
  const std::string current = installed();
  const GitHubAsset* archive = find_archive_asset(*release);
  result["configured"] = true;
  // Compares the texts for equality and does not order versions: "1.4" and "1.4.0" count as
  // different.
  result["updateAvailable"] = latest != current;
  result["currentVersion"] = current;
  result["latestVersion"] = latest;
  result["releaseName"] = optional_text(release->name);
  result["releaseNotes"] = optional_text(release->body);
  // A release without a matching archive is still reported, with null for its name and size; it is
  // the install that fails on it.
  result["assetName"] = archive ? OrderedJson(archive->name) : OrderedJson(nullptr);
  result["assetSizeBytes"] = archive ? OrderedJson(archive->size) : OrderedJson(nullptr);
  return result;
}

Expected<OrderedJson> get_update_state(const framework::AppHandle& app, const ReleaseChannel& channel) {
  auto root = install_root(app);
  if (!root) return unexpected(root.error());
  std::string current(shell_version());
  std::optional<std::string> previous;
  bool can_rollback = false;
  if (auto record = read_current_install(*root / "current.json")) {
    current = record->current_version;
    previous = record->previous_version;
    // A recorded previous version is not enough: its folder must still hold a manifest.json for a
    // rollback to be offered.
    can_rollback = previous && path_exists(*root / "versions" / *previous / "manifest.json");
  }
  // A failed check fails the whole state, including the local details gathered above.
  auto check = check_update(app, channel);
  if (!check) return check;
  OrderedJson state = std::move(*check);
  // Replaces the value from check_update, which read current.json separately, so that the current
  // and previous versions shown come from one and the same read.
  state["currentVersion"] = current;
  state["previousVersion"] = optional_text(previous);
  state["canRollback"] = can_rollback;
  return state;
}

CommandReply check_update(framework::AppHandle& app) { return check_update(app, ReleaseChannel{}); }
CommandReply get_update_state(framework::AppHandle& app) { return get_update_state(app, ReleaseChannel{}); }

}  // namespace tovena::updater

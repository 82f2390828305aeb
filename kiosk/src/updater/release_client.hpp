#pragma once
// The read-only side of the release channel: the HTTP client every updater
// and model request goes through, the latest release and its record, and
// the update check.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "install_layout.hpp"
#include "tovena/http_client.hpp"

namespace tovena::updater {

// Where releases come from and how long a request may wait. The program
// always uses the defaults; only tests construct another channel (a
// loopback server, a short time-out), so nothing at run time can redirect
// updates.
struct ReleaseChannel {
  std::string api_base{kGitHubApiBase};
  std::chrono::milliseconds timeout{std::chrono::seconds(30)};
};

// The archive asset's platform text.
inline constexpr std::string_view kPlatform = "linux-x86_64";

struct GitHubAsset {
  uint64_t id = 0;
  std::string name;
  uint64_t size = 0;
};

struct GitHubRelease {
  std::string tag_name;
  std::optional<std::string> name;
  std::optional<std::string> body;
  bool draft = false;
  bool prerelease = false;
  std::vector<GitHubAsset> assets;
};

// User agent "tovena-updater", "Accept: */*" unless a request sets its own,
// the channel's time-out for head, whole body and each streamed read, up
// to 10 redirects (authorisation dropped on a change of host or port),
// proxies from the environment.
HttpClient github_client(const ReleaseChannel& channel);

// "Authorization: Bearer <token>" when the token is not blank.
std::vector<HttpHeader> authorization_headers(const UpdateConfig& settings);

Expected<GitHubRelease> parse_release(std::string_view text);
Expected<GitHubRelease> fetch_release(const ReleaseChannel& channel, const UpdateConfig& settings);
// The address checked, the release fetched, and with "stableOnly" a draft
// or pre-release refused: what both the check and the install begin with.
Expected<GitHubRelease> fetch_latest_release(const ReleaseChannel& channel, const UpdateConfig& settings);

// The tag without every leading lower-case "v".
std::string version_from_tag(std::string_view tag);
// The first asset whose name contains the platform text and ends with ".zip".
const GitHubAsset* find_archive_asset(const GitHubRelease& release);

Expected<OrderedJson> check_update(const framework::AppHandle& app, const ReleaseChannel& channel);
Expected<OrderedJson> get_update_state(const framework::AppHandle& app, const ReleaseChannel& channel);

}  // namespace tovena::updater

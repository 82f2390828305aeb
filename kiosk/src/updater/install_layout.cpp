/*
 * Finds the installation's root and handles the JSON records kept beneath it: the update settings
 * in data/config/update.json and the installed version in current.json. Every path here starts
 * from install_root. Settings are read leniently, with defaults replacing a file that cannot be
 * used, while the version record must be readable or the caller gets an error. The two commands at
 * the end show the settings to the page with the token masked, and put the stored token back when
 * the mask is returned.
 */
#include "install_layout.hpp"

#include "commands.hpp"
#include "context/context.hpp"
#include "lib/runtime_descriptor.hpp"
#include "tovena/environment.hpp"
#include "tovena/text.hpp"

namespace tovena::updater {

namespace fs = std::filesystem;

namespace {

// Must contain an asterisk, because save_update_config recognises a masked token by that. Its
// fixed length does not reveal the length of the real token.
constexpr std::string_view kTokenMask = "********";

}  // namespace

// This is the version built into the running program; current_version() reads the one recorded on
// disk, and the two need not agree.
std::string_view shell_version() { return context::kVersion; }

// Produces both the stored file and the reply to the page, so these keys must match those in
// update_config_from_json. It writes the token as it stands; masking is up to the caller.
OrderedJson to_json(const UpdateConfig& config) {
  OrderedJson json = OrderedJson::object();
  json["releaseApiUrl"] = config.release_api_url;
  json["stableOnly"] = config.stable_only;
  json["githubToken"] = config.github_token;
  json["publicKeyBase64"] = config.public_key_base64;
  return json;
}

OrderedJson to_json(const CurrentInstall& record) {
  OrderedJson json = OrderedJson::object();
  json["currentVersion"] = record.current_version;
  // A missing previous version is written as an explicit null, so the key is present either way.
  json["previousVersion"] = record.previous_version ? OrderedJson(*record.previous_version) : OrderedJson(nullptr);
  return json;
}

Expected<UpdateConfig> update_config_from_json(const OrderedJson& value) {
  // The order of this list matters, because the record may also arrive as an array of values in
  // the same order.
  auto reader = RecordReader::from_value(value, "UpdateConfig",
                                         {"releaseApiUrl", "stableOnly", "githubToken", "publicKeyBase64"}, true);
  if (!reader) return unexpected(reader.error());
  auto url = reader->string("releaseApiUrl");
  if (!url) return unexpected(url.error());
  // Only releaseApiUrl has to be present. A record with nothing else reads as stableOnly true with
  // an empty token and an empty key.
  auto stable = reader->boolean_or("stableOnly", true);
  if (!stable) return unexpected(stable.error());
  auto token = reader->string_or("githubToken", "");
  if (!token) return unexpected(token.error());
  auto key = reader->string_or("publicKeyBase64", "");
  if (!key) return unexpected(key.error());
  return UpdateConfig{*url, *stable, *token, *key};
}

// The environment comes first, then the portable layout, then a folder under the application's
// data directory. Only that last step can fail; the other two just pass on to the next.
Expected<fs::path> install_root(const framework::AppHandle& app) {
  // Set and UTF-8, else its legacy twin under the same rule.
  if (auto root = env_var("TOVENA_INSTALL_ROOT")) return fs::path(*root);
  if (const auto& executable = kiosk::start_executable()) {
    if (auto root = kiosk::portable_install_root(*executable)) return *root;
  }
  auto data = app.app_data_dir();
  if (!data) return unexpected(data.error());
  return *data / "Tovena";
}

Expected<fs::path> config_path(const framework::AppHandle& app, std::string_view file_name) {
  auto root = install_root(app);
  if (!root) return root;
  return *root / "data" / "config" / std::string(file_name);
}

// A missing, unreadable or malformed file gives the default settings, so the page always has
// something to show and save over. The one error is an install root that cannot be determined.
Expected<UpdateConfig> read_update_config(const framework::AppHandle& app) {
  auto path = config_path(app, "update.json");
  if (!path) return unexpected(path.error());
  auto text = read_state_file(*path);
  if (!text) return UpdateConfig{};
  auto parsed = parse_json_strict(*text);
  if (!parsed) return UpdateConfig{};
  auto config = update_config_from_json(*parsed);
  return config ? *config : UpdateConfig{};
}

// Unlike the settings, this record has no sensible default, so each failure is reported. An absent
// previousVersion is accepted.
Expected<CurrentInstall> read_current_install(const fs::path& path) {
  auto text = read_state_file(path);
  if (!text) return unexpected(text.error());
  auto reader = RecordReader::parse(*text, "CurrentInstall", {"currentVersion", "previousVersion"}, true);
  if (!reader) return unexpected(reader.error());
  auto current = reader->string("currentVersion");
  if (!current) return unexpected(current.error());
  auto previous = reader->optional_string("previousVersion");
  if (!previous) return unexpected(previous.error());
  return CurrentInstall{*current, *previous};
}

Expected<std::string> current_version(const framework::AppHandle& app) {
  auto root = install_root(app);
  if (!root) return unexpected(root.error());
  auto record = read_current_install(*root / "current.json");
  if (!record) return unexpected(record.error());
  return record->current_version;
}

// After the prefix, "acme/kiosk/releases/latest" splits into exactly four pieces. A trailing slash
// would add an empty fifth and be rejected, and so would a query, since the last piece must be
// just "latest".
Status validate_release_api_url(std::string_view url, std::string_view api_base) {
  const std::string prefix = std::string(api_base) + "/repos/";
  if (!url.starts_with(prefix)) return unexpected(std::string("release URL must use GitHub REST API"));
  std::vector<std::string_view> pieces;
  for (std::string_view rest = url.substr(prefix.size());;) {
    const auto slash = rest.find('/');
    pieces.push_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (pieces.size() != 4 || pieces[2] != "releases" || pieces[3] != "latest")
    return unexpected(std::string("release URL must end with /repos/{owner}/{repo}/releases/latest"));
  // Empty pieces count as well: "//releases/latest" after the prefix also has four and passes the
  // check above, so it has to be caught here.
  if (pieces[0].empty() || pieces[1].empty()) return unexpected(std::string("release URL owner/repo missing"));
  return {};
}

Status write_json(const fs::path& target, const OrderedJson& record, const AtomicWriteOptions& options) {
  return write_file_atomic(target, to_pretty_json(record), options);
}

CommandReply get_update_config(framework::AppHandle& app) {
  auto config = read_update_config(app);
  if (!config) return unexpected(config.error());
  // An empty token stays empty, which lets the page tell that none is stored.
  if (!config->github_token.empty()) config->github_token = kTokenMask;
  return to_json(*config);
}

CommandReply save_update_config(framework::AppHandle& app, const OrderedJson& argument) {
  auto sent = update_config_from_json(argument);
  if (!sent) return unexpected(framework::invalid_arguments("save_update_config", "config", sent.error()));
  UpdateConfig config = std::move(*sent);
  // A blank URL is accepted and stored as sent. Anything else is validated untrimmed, so a leading
  // space fails the prefix check.
  if (!trim_whitespace(config.release_api_url).empty()) {
    if (auto valid = validate_release_api_url(config.release_api_url); !valid) return unexpected(valid.error());
  }
  // The page only ever sees the mask; sending it back keeps the stored token.
  if (config.github_token.find('*') != std::string::npos) {
    // Any asterisk counts as the mask, not just the exact text, so "ab*" also keeps the stored
    // token. An empty token has none and therefore clears it.
    auto stored = read_update_config(app);
    if (!stored) return unexpected(stored.error());
    config.github_token = stored->github_token;
  }
  auto path = config_path(app, "update.json");
  if (!path) return unexpected(path.error());
  // The file holds the token in plain text, hence the owner-only option.
  if (auto written = write_json(*path, to_json(config), kOwnerOnly); !written) return unexpected(written.error());
  return OrderedJson(nullptr);
}

}  // namespace tovena::updater

#pragma once
// A release on loopback servers for the updater's tests: an API server that
// answers like the GitHub REST API (latest release, asset downloads that
// redirect) and a second server on another port that hands out the asset
// bytes, as GitHub's storage host does. Releases are signed at test time
// with a key made by openssl and scripts/sign-release.sh.
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "loopback_http_server.hpp"
#include "test_support.hpp"
#include "tovena/files.hpp"
#include "tovena/json.hpp"
#include "updater/release_client.hpp"

namespace tovena::kiosk::testing {

inline void run_shell(const std::string& command) {
  if (std::system(command.c_str()) != 0) throw std::runtime_error("command failed: " + command);
}

struct ReleaseFile {
  std::string name;
  std::string content;
};

// An Ed25519 key pair made by `openssl genpkey` in `dir`.
class SigningKey {
 public:
  explicit SigningKey(const std::filesystem::path& dir, const std::string& name = "signing.pem") : pem_(dir / name) {
    std::filesystem::create_directories(dir);
    run_shell("openssl genpkey -algorithm ed25519 -out '" + pem_.string() + "'");
    const auto out = dir / (name + ".pub");
    run_shell("'" + script() + "' --public-key '" + pem_.string() + "' > '" + out.string() + "'");
    public_key_ = read_text(out);
    while (!public_key_.empty() && public_key_.back() == '\n') public_key_.pop_back();
  }
  const std::filesystem::path& pem() const { return pem_; }
  const std::string& public_key_base64() const { return public_key_; }

  static std::string script() { return std::string(TOVENA_SOURCE_DIR) + "/scripts/sign-release.sh"; }

  // The files a maintainer uploads for `archive`: the archive, its checksum
  // file, the manifest and its signature, all made by the signing script.
  std::vector<ReleaseFile> sign(const std::filesystem::path& dir, const std::string& version, const std::string& archive_name,
                                const std::string& archive) const {
    std::filesystem::create_directories(dir);
    const auto archive_path = dir / archive_name;
    (void)write_file_atomic(archive_path, archive);
    run_shell("'" + script() + "' '" + pem_.string() + "' '" + version + "' '" + archive_path.string() + "' > /dev/null");
    std::vector<ReleaseFile> files;
    for (const auto& name : {archive_name, archive_name + ".sha256", std::string("tovena-release-manifest.json"),
                             std::string("tovena-release-manifest.json.sig")})
      files.push_back({name, read_text(dir / name)});
    return files;
  }

 private:
  std::filesystem::path pem_;
  std::string public_key_;
};

class ReleaseServer {
 public:
  static constexpr const char* kRepository = "/repos/family/kiosk";

  ReleaseServer()
      : objects_([this](const tovena::testing::RecordedRequest& request) { return object(request); }),
        api_([this](const tovena::testing::RecordedRequest& request) { return api(request); }) {}

  // What the next requests see.
  void publish(std::string tag, std::vector<ReleaseFile> files, bool draft = false, bool prerelease = false) {
    std::lock_guard lock(mutex_);
    tag_ = std::move(tag);
    files_ = std::move(files);
    draft_ = draft;
    prerelease_ = prerelease;
  }
  void set_asset_delay(std::chrono::milliseconds delay) {
    std::lock_guard lock(mutex_);
    asset_delay_ = delay;
  }
  ReleaseFile* file(const std::string& name) {
    for (auto& f : files_)
      if (f.name == name) return &f;
    return nullptr;
  }

  std::string api_base() const { return api_.base_url(); }
  std::string latest_url() const { return api_base() + kRepository + "/releases/latest"; }
  updater::ReleaseChannel channel(std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    return {api_base(), timeout};
  }
  std::vector<tovena::testing::RecordedRequest> api_requests() const { return api_.requests(); }
  std::vector<tovena::testing::RecordedRequest> object_requests() const { return objects_.requests(); }

  // The release object as the API would send it; asset ids count from 101.
  std::string release_json() const {
    OrderedJson release = OrderedJson::object();
    release["tag_name"] = tag_;
    release["name"] = "Tovena " + tag_;
    release["body"] = "Was ist neu";
    release["draft"] = draft_;
    release["prerelease"] = prerelease_;
    release["assets"] = OrderedJson::array();
    for (size_t i = 0; i < files_.size(); ++i)
      release["assets"].push_back({{"id", 101 + i}, {"name", files_[i].name}, {"size", files_[i].content.size()},
                                   {"browser_download_url", "ignored"}});
    return release.dump();
  }

 private:
  tovena::testing::ScriptedReply api(const tovena::testing::RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    const std::string assets = std::string(kRepository) + "/releases/assets/";
    if (request.target == std::string(kRepository) + "/releases/latest") return {.body = release_json()};
    if (request.target.starts_with(assets)) {
      const auto index = std::strtoul(request.target.c_str() + assets.size(), nullptr, 10) - 101;
      if (index >= files_.size()) return {.status = 404};
      return {.status = 302, .headers = {{"Location", objects_.base_url() + "/blob/" + std::to_string(index)}}};
    }
    return {.status = 404};
  }

  tovena::testing::ScriptedReply object(const tovena::testing::RecordedRequest& request) {
    std::lock_guard lock(mutex_);
    const auto index = std::strtoul(request.target.c_str() + std::string("/blob/").size(), nullptr, 10);
    if (index >= files_.size()) return {.status = 404};
    return {.body = files_[index].content, .delay_before_head = asset_delay_};
  }

  std::mutex mutex_;
  std::string tag_ = "v0.0.0";
  std::vector<ReleaseFile> files_;
  bool draft_ = false;
  bool prerelease_ = false;
  std::chrono::milliseconds asset_delay_{0};
  tovena::testing::LoopbackHttpServer objects_;
  tovena::testing::LoopbackHttpServer api_;
};

// data/config/update.json below `root`, as the settings page would save it.
inline void write_update_settings(const std::filesystem::path& root, const std::string& url, const std::string& public_key,
                                  const std::string& token = "", bool stable_only = true) {
  OrderedJson settings = OrderedJson::object();
  settings["releaseApiUrl"] = url;
  settings["stableOnly"] = stable_only;
  settings["githubToken"] = token;
  settings["publicKeyBase64"] = public_key;
  std::filesystem::create_directories(root / "data/config");
  (void)write_file_atomic(root / "data/config/update.json", settings.dump(2));
}

// An install root in a temporary directory, named by TOVENA_INSTALL_ROOT
// for the test's lifetime.
class InstallRoot {
 public:
  InstallRoot() : env_("TOVENA_INSTALL_ROOT", dir_.path().string()), legacy_("PENDREL_INSTALL_ROOT", std::nullopt) {}
  const std::filesystem::path& path() const { return dir_.path(); }
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view content) const {
    return dir_.write(relative, content);
  }
  void write_settings(const std::string& url, const std::string& public_key, const std::string& token = "",
                      bool stable_only = true) const {
    write_update_settings(path(), url, public_key, token, stable_only);
  }
  std::string read(const std::filesystem::path& relative) const { return read_text(dir_.path() / relative); }

 private:
  TempDir dir_;
  ScopedEnv env_;
  ScopedEnv legacy_;
};

}  // namespace tovena::kiosk::testing

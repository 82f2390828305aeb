/*
 * Fetches the latest release, checks it and puts it in place as the version that current.json
 * names, while one process-wide status records the progress. start_update_install marks that
 * status as running and hands the work to a detached thread; install_update_now does the work on
 * the caller's thread. Both go through install_update_with_status, which stops at the first error
 * it meets. Status access goes through with_status, so the page can read the progress while a
 * worker writes it. current.json is written last, so an earlier failure leaves it as it was.
 */
#include "install_pipeline.hpp"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <system_error>
#include <thread>

#include "commands.hpp"
#include "release_download.hpp"
#include "release_manifest.hpp"
#include "tovena/crypto.hpp"
#include "tovena/files.hpp"
#include "tovena/unique_fd.hpp"
#include "tovena/zip_reader.hpp"

namespace tovena::updater {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAlreadyRunning = "update installation already running";
constexpr std::string_view kPoisoned = "poisoned lock: another task failed inside";

// The process-wide install status. Never destroyed: a detached worker may
// still be finishing while the process ends.
struct StatusCell {
  std::mutex mutex;
  // Set once a change has thrown and not cleared again; from then on with_status answers kPoisoned
  // without running the change.
  bool poisoned = false;
  UpdateInstallStatus status;
};

StatusCell& status_cell() {
  // A function-local static is initialised once even when two threads arrive together, and the
  // heap object has no destructor run at exit.
  static StatusCell* cell = new StatusCell();
  return *cell;
}

// Runs `change` on the status under its lock; nothing else ever holds it.
// A change that throws halfway leaves the record in an unknown state, so
// the status counts as broken from then on.
template <class Change>
Status with_status(Change&& change) {
  // The mutex is not recursive, so a change must not call with_status or set_install_phase itself.
  // It gets a reference that is guarded only during the call; whatever is needed afterwards has to
  // be copied out.
  StatusCell& cell = status_cell();
  std::lock_guard lock(cell.mutex);
  if (cell.poisoned) return unexpected(std::string(kPoisoned));
  try {
    change(cell.status);
  } catch (...) {
    cell.poisoned = true;
    // The exception still reaches the caller; the flag is for those who come later.
    throw;
  }
  return {};
}

// A name from the release as it would appear in JSON, quotes and all.
std::string as_json_text(std::string_view text) {
  std::string out;
  append_json_string(out, to_utf8_lossy(text));
  return out;
}

Status os_error(int error_number) { return unexpected(errno_text(error_number)); }

// Everything written below the install root reaches the disk before
// current.json may name it.
Status flush_file_system(const fs::path& root) {
  // syncfs flushes the whole file system that holds the root, so one descriptor on the directory
  // covers every unpacked file. The short circuit below keeps errno from whichever of the two
  // calls failed.
  UniqueFd fd(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd.valid() || ::syncfs(fd.get()) != 0) return os_error(errno);
  return {};
}

Status remove_tree(const fs::path& path) {
  std::error_code ec;
  // The error_code form reports failures without throwing, and a path that does not exist counts
  // as removed.
  fs::remove_all(path, ec);
  if (ec) return unexpected(ec.message() + " (os error " + std::to_string(ec.value()) + ")");
  return {};
}

// Body of the detached thread. An exception that left it would end the whole process, so each one
// is turned into an error text, and the outcome becomes the final status.
void run_worker(const framework::AppHandle& app, const ReleaseChannel& channel) {
  Expected<InstallUpdateResult> outcome = unexpected(std::string("update installation did not run"));
  try {
    outcome = install_update_with_status(app, channel);
  } catch (const std::exception& failure) {
    outcome = unexpected("update installation failed unexpectedly: " + std::string(failure.what()));
  } catch (...) {
    outcome = unexpected(std::string("update installation failed unexpectedly"));
  }
  try {
    (void)with_status([&](UpdateInstallStatus& status) {
      // Either branch replaces the whole record, so nothing from the running phase lingers: a
      // success carries the version and no error, a failure carries the error and no target
      // version. Leaving "running" is also what lets the next start through.
      if (outcome)
        status = {"succeeded", "Update wurde bereitgestellt", outcome->version, std::nullopt, *outcome};
      else
        status = {"failed", "Update fehlgeschlagen", std::nullopt, outcome.error(), std::nullopt};
    });
  } catch (...) {
    // The status is broken now and says so to every reader.
  }
}

}  // namespace

OrderedJson to_json(const InstallUpdateResult& result) {
  OrderedJson json = OrderedJson::object();
  // Both flags are constant because a result exists only after the new version is in place; the
  // running program is still the old one until a restart.
  json["staged"] = true;
  json["version"] = result.version;
  json["stagedPath"] = to_utf8_lossy(result.staged_path.native());
  json["restartRequired"] = true;
  return json;
}

OrderedJson to_json(const UpdateInstallStatus& status) {
  OrderedJson json = OrderedJson::object();
  json["status"] = status.status;
  json["phase"] = status.phase;
  // Absent values are written as null rather than left out, so the page finds the same five keys
  // in every state.
  json["targetVersion"] = status.target_version ? OrderedJson(*status.target_version) : OrderedJson(nullptr);
  json["error"] = status.error ? OrderedJson(*status.error) : OrderedJson(nullptr);
  json["result"] = status.result ? to_json(*status.result) : OrderedJson(nullptr);
  return json;
}

// Leaves the status word, error and result alone. Without a version the earlier target stays. A
// broken status is ignored here, so it does not stop an install that is under way.
void set_install_phase(std::string_view phase, std::optional<std::string> version) {
  (void)with_status([&](UpdateInstallStatus& status) {
    status.phase = phase;
    if (version) status.target_version = std::move(version);
  });
}

fs::path replaced_aside_path(const fs::path& to) {
  // The name of `to` as a directory: "/x/1.0/" and "/x/1.0/." name "1.0",
  // where filename() would give the empty name and put the aside copy
  // inside the directory that is being replaced.
  fs::path name;
  // Keeps the last part that is a real name, skipping the root, "." and the empty part after a
  // trailing slash. For "/x/1.0/" the parts are "/", "x", "1.0" and "", so the name is "1.0" and
  // the aside copy is called ".1.0.replaced".
  for (const auto& part : to) {
    if (part.empty() || part == "." || !part.has_relative_path()) continue;
    name = part;
  }
  return parent_directory(to) / ("." + name.string() + ".replaced");
}

// Both paths must lie on one file system, because rename cannot cross from one to another. An
// error does not always mean that the old copy is still there: when only the final deletion fails,
// the new one is already at `to`.
Status replace_directory(const fs::path& from, const fs::path& to) {
  struct stat st {};
  // lstat does not follow links, so even a dangling symbolic link at `to` counts as existing and
  // takes the exchange path.
  if (::lstat(to.c_str(), &st) != 0) {
    if (errno != ENOENT) return os_error(errno);
    if (::rename(from.c_str(), to.c_str()) != 0) return os_error(errno);
    return {};
  }
  // After the exchange `from` holds the old copy, which is why `from` is what gets deleted.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) return remove_tree(from);
  // These three codes mean that the kernel or the file system does not offer the exchange; any
  // other code is a real failure and ends the call with nothing moved.
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return os_error(errno);
  // A file system that cannot exchange: move the old copy aside, rename the
  // new one in, and only then delete the old one.
  const fs::path aside = replaced_aside_path(to);
  // A copy left over from an interrupted run would make the next rename fail, since a directory
  // cannot be renamed over one that is not empty.
  if (auto cleared = remove_tree(aside); !cleared) return cleared;
  if (::rename(to.c_str(), aside.c_str()) != 0) return os_error(errno);
  if (::rename(from.c_str(), to.c_str()) != 0) {
    // Saved first, because the rename that puts the old copy back may overwrite errno.
    const int error_number = errno;
    (void)::rename(aside.c_str(), to.c_str());
    return os_error(error_number);
  }
  return remove_tree(aside);
}

Expected<InstallUpdateResult> install_update_with_status(const framework::AppHandle& app, const ReleaseChannel& channel) {
  set_install_phase("GitHub-Release wird geprueft");
  auto settings = read_update_config(app);
  if (!settings) return unexpected(settings.error());
  // An empty address fails here too: the install has no "not configured".
  auto release = fetch_latest_release(channel, *settings);
  if (!release) return unexpected(release.error());
  // Points into release->assets, so the release has to stay alive and its asset list unchanged
  // until the last use of archive.
  const GitHubAsset* archive = find_archive_asset(*release);
  if (archive == nullptr) return unexpected("no suite asset for " + std::string(kPlatform));
  // The version and the asset names become file names below the install root.
  const std::string version = version_from_tag(release->tag_name);
  if (version.empty()) return unexpected("release tag " + as_json_text(release->tag_name) + " names no version");
  // Both names are checked before the first path is built from them; a name with a separator or
  // ".." could otherwise lead out of the staging folder. Tag "v1.4.0" gives version "1.4.0" and
  // the folder staging/1.4.0.
  if (!is_safe_path_component(version))
    return unexpected("release version " + as_json_text(version) + " is not a safe folder name");
  if (!is_safe_path_component(archive->name))
    return unexpected("release asset name " + as_json_text(archive->name) + " is not a safe file name");

  set_install_phase("Release-Manifest wird geprueft", version);
  auto root = install_root(app);
  if (!root) return unexpected(root.error());
  const fs::path staging = *root / "staging" / version;
  if (auto made = make_directories(staging); !made) return unexpected(made.error());
  auto manifest_bytes = verify_release_manifest(channel, *settings, release->assets, staging);
  if (!manifest_bytes) return unexpected(manifest_bytes.error());
  auto manifest = parse_release_manifest(*manifest_bytes);
  if (!manifest) return unexpected(manifest.error());
  // Ties the manifest to this release, so that a manifest made for another version is refused
  // before anything large is fetched.
  if (auto bound = check_manifest_version(*manifest, version); !bound) return unexpected(bound.error());
  // Known before the download: a manifest that does not list the archive
  // fails now rather than after fetching it.
  auto listed_digest = manifest_digest(*manifest, archive->name);
  if (!listed_digest) return unexpected(listed_digest.error());

  set_install_phase("Release wird geladen", version);
  const fs::path archive_path = staging / archive->name;
  if (auto fetched = download_release_asset(channel, *settings, archive->id, archive_path); !fetched)
    return unexpected(fetched.error());
  // The checksum asset must carry the archive's full name plus the suffix: "a.zip" needs
  // "a.zip.sha256".
  const std::string checksum_name = archive->name + ".sha256";
  const GitHubAsset* checksum = nullptr;
  for (const auto& asset : release->assets) {
    if (asset.name == checksum_name) {
      checksum = &asset;
      break;
    }
  }
  if (checksum == nullptr) return unexpected(std::string("sha256 asset missing"));
  const fs::path checksum_path = staging / checksum_name;
  if (auto fetched = download_release_asset(channel, *settings, checksum->id, checksum_path); !fetched)
    return unexpected(fetched.error());

  set_install_phase("Archiv wird verifiziert", version);
  auto expected_digest = read_checksum_file(checksum_path);
  if (!expected_digest) return unexpected(expected_digest.error());
  // One pass over the archive serves both comparisons.
  auto digest = sha256_file_hex(archive_path);
  if (!digest) return unexpected(digest.error());
  // The archive has to match the digest in its checksum file and the one in the manifest;
  // agreement with only one of them is not enough. Nothing is unpacked before both hold.
  if (auto same = digest_matches(*digest, *expected_digest); !same) return unexpected(same.error());
  if (auto same = digest_matches(*digest, *listed_digest); !same) return unexpected(same.error());

  set_install_phase("Archiv wird entpackt", version);
  const fs::path unpacked = staging / "unpacked";
  if (auto made = make_directories(unpacked); !made) return unexpected(made.error());
  if (auto extracted = extract_zip_safe(archive_path, unpacked); !extracted) return unexpected(extracted.error());
  // The archive must hold the tree versions/<version>/ with a manifest.json in it. One packed for
  // a different version number fails here, before the installed versions are touched.
  const fs::path staged = unpacked / "versions" / version;
  if (!path_exists(staged / "manifest.json")) return unexpected(std::string("staged manifest missing"));
  const fs::path versions = *root / "versions";
  if (auto made = make_directories(versions); !made) return unexpected(made.error());

  set_install_phase("Version wird bereitgestellt", version);
  const fs::path installed = versions / version;
  // staging and versions are both below the install root, which is what lets the directory be
  // moved by rename instead of copied.
  if (auto placed = replace_directory(staged, installed); !placed) return unexpected(placed.error());
  const fs::path current_file = *root / "current.json";
  auto current = read_current_install(current_file);
  // Read before current.json is overwritten, since this becomes the version a rollback can return
  // to. Without a readable record the shell's own version takes its place.
  const std::string previous = current ? current->current_version : std::string(shell_version());
  // Must come after the move and before the write below: after a power cut current.json could
  // otherwise name a version whose files never reached the disk.
  if (auto flushed = flush_file_system(*root); !flushed) return unexpected(flushed.error());
  if (auto written = write_json(current_file, to_json(CurrentInstall{version, previous}), kFlushed); !written)
    return unexpected(written.error());
  return InstallUpdateResult{version, installed};
}

Expected<OrderedJson> start_update_install(const framework::AppHandle& app, const ReleaseChannel& channel) {
  bool running = false;
  auto held = with_status([&](UpdateInstallStatus& status) {
    // Test and claim happen under one lock, so of two simultaneous starts only one finds the
    // status free and the other gets kAlreadyRunning.
    running = status.status == "running";
    if (!running) status = {"running", "Update wird vorbereitet", std::nullopt, std::nullopt, std::nullopt};
  });
  if (!held) return unexpected(held.error());
  if (running) return unexpected(std::string(kAlreadyRunning));
  try {
    // std::thread copies app and channel, so the worker does not depend on the caller's objects
    // after this function returns.
    std::thread(run_worker, app, channel).detach();
  } catch (const std::system_error& failure) {
    const std::string text = "failed to start the update install worker: " + std::string(failure.what());
    (void)with_status([&](UpdateInstallStatus& status) {
      // No worker exists to end the claim made above; if the status stayed "running", every later
      // start would be refused.
      status = {"failed", "Update fehlgeschlagen", std::nullopt, text, std::nullopt};
    });
    return unexpected(text);
  }
  // Null only says that the worker was started; the outcome is read through
  // get_update_install_status.
  return OrderedJson(nullptr);
}

// Blocks until the install has ended and answers with its result record, where
// start_update_install answers null at once.
Expected<OrderedJson> install_update_now(const framework::AppHandle& app, const ReleaseChannel& channel) {
  bool running = false;
  auto held = with_status([&](UpdateInstallStatus& status) { running = status.status == "running"; });
  if (!held) return unexpected(held.error());
  if (running) return unexpected(std::string(kAlreadyRunning));
  auto result = install_update_with_status(app, channel);
  if (!result) return unexpected(result.error());
  return to_json(*result);
}

CommandReply start_update_install(framework::AppHandle& app) { return start_update_install(app, ReleaseChannel{}); }
CommandReply install_update_now(framework::AppHandle& app) { return install_update_now(app, ReleaseChannel{}); }

CommandReply get_update_install_status() {
  UpdateInstallStatus copy;
  // Only the copy is made under the lock; the JSON is built afterwards, so a reader holds up the
  // worker as briefly as possible.
  auto held = with_status([&](const UpdateInstallStatus& status) { copy = status; });
  if (!held) return unexpected(held.error());
  return to_json(copy);
}

}  // namespace tovena::updater

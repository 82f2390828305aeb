/*
 * Makes the configured vision models available below the data directory before the components
 * start. A JSON list names the models and the URL prefixes they may come from; each missing model
 * is downloaded to a temporary name, checked against its digest if it has one, renamed into place
 * and unpacked if it is a zip archive. An unusable list entry is reported and skipped, whereas a
 * failed download, check or unpack ends the installation with an error.
 */
#include "vision_models.hpp"


#include <cerrno>
#include <cstdio>

#include "config.hpp"
#include "tovena/crypto.hpp"
#include "tovena/files.hpp"
#include "tovena/http_client.hpp"
#include "tovena/json.hpp"
#include "tovena/text.hpp"
#include "tovena/zip_reader.hpp"

namespace tovena::supervisor {

namespace {

struct ProvisionedModel {
  std::string id;
  std::string file_name;
  std::string url;
  std::string sha256;
};

struct ModelList {
  std::vector<std::string> allowlist;
  std::vector<ProvisionedModel> models;
};

// Both members may be absent: without "models" the list is empty, and without "allowlist" no URL
// is admitted. One malformed model rejects the whole list.
Result<ModelList> parse_model_list(const std::string& text) {
  auto config = RecordReader::parse(text, "VisionModelConfig", {"allowlist", "models"});
  if (!config) return fail(SupervisorError::json(config.error()));
  ModelList list;
  auto allowlist = config->string_list_or_empty("allowlist");
  if (!allowlist) return fail(SupervisorError::json(allowlist.error()));
  list.allowlist = std::move(*allowlist);
  const OrderedJson* models = config->find("models");
  if (models == nullptr) return list;
  if (!models->is_array())
    return fail(SupervisorError::json("invalid type: " + json_kind(*models) + ", expected a sequence"));
  for (const auto& value : *models) {
    auto model = RecordReader::from_value(value, "VisionModel", {"id", "fileName", "url", "sha256"});
    if (!model) return fail(SupervisorError::json(model.error()));
    ProvisionedModel entry;
    // Ties each required JSON member to the field it fills, so all three share one error path.
    for (auto [member, target] : {std::pair{"id", &entry.id}, {"fileName", &entry.file_name}, {"url", &entry.url}}) {
      auto text_value = model->string(member);
      if (!text_value) return fail(SupervisorError::json(text_value.error()));
      *target = std::move(*text_value);
    }
    // The digest is optional; an absent one becomes the empty string.
    auto digest = model->string_or("sha256", "");
    if (!digest) return fail(SupervisorError::json(digest.error()));
    entry.sha256 = std::move(*digest);
    list.models.push_back(std::move(entry));
  }
  return list;
}

// An entry admits a URL that begins with it at a boundary: "https://host"
// admits "https://host/x" but not "https://host.example/x". The shell reads
// the same list with the same rule.
bool allowlisted(const std::string& url, const std::vector<std::string>& allowlist) {
  for (const auto& entry : allowlist) {
    // A blank entry is passed over, so that it cannot act as a prefix of every URL. With no usable
    // entry the result is false.
    if (trim_whitespace(entry).empty()) continue;
    if (url_has_prefix_at_boundary(url, entry)) return true;
  }
  return false;
}

// Keeps the kind of the failure: HTTP problems stay Http, and the rest, such as a failed write,
// becomes Io.
Outcome download(const ProvisionedModel& model, const std::filesystem::path& temporary) {
  const HttpClient client({.user_agent = "tovena-supervisor"});
  auto fetched = download_to_file(client, model.url, {}, temporary, {.success_only = true, .sync = true});
  if (fetched) return {};
  const auto& failure = fetched.error();
  return fail(failure.kind == DownloadFailure::Kind::Http ? SupervisorError::http(failure.text)
                                                          : SupervisorError::io(failure.text));
}

// Unpacks into a hidden sibling first and moves the archive's top-level
// entries into the model directory only when every entry was written, so a
// failed unpack never leaves a half pack that counts as installed.
Outcome unpack(const std::filesystem::path& archive, const std::filesystem::path& models_dir) {
  // The folder lies inside the model directory so that entries can normally be moved by rename
  // within one file system. The random part keeps it apart from remains of an earlier run.
  const auto staging = models_dir / (".unpack-" + uuid_v4());
  auto cleanup = [&] {
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
  };
  if (auto made = make_directories(staging); !made) return fail(SupervisorError::io(made.error()));
  // No modes or links from the archive are applied to model files.
  if (auto extracted = extract_zip_safe(archive, staging, {.apply_modes = false}); !extracted) {
    cleanup();
    return fail(SupervisorError::message(extracted.error()));
  }
  std::error_code ec;
  for (std::filesystem::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec)) {
    const auto destination = models_dir / it->path().filename();
    // Rename cannot replace a directory that has content, so two directories are merged by
    // copying; the originals disappear with the staging folder. A file is simply renamed over an
    // existing one.
    if (std::filesystem::is_directory(destination) && std::filesystem::is_directory(it->path())) {
      // Merge into a folder that is already there, as unpacking in place would.
      std::filesystem::copy(it->path(), destination,
                            std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, ec);
    } else {
      std::filesystem::rename(it->path(), destination, ec);
    }
    if (ec) break;
  }
  // The loop stops at the first error and leaves it in ec. Entries moved before that stay in the
  // model directory.
  if (ec) {
    cleanup();
    return fail(SupervisorError::io(ec.message()));
  }
  cleanup();
  return {};
}

}  // namespace

Outcome install_configured_vision_models(const RuntimePaths& paths, BootstrapUi& progress) {
  // A list in the data directory replaces the one under defaults completely; the two are not
  // merged. With neither present there is nothing to install, which counts as success.
  std::filesystem::path list_path = paths.data_dir / "config" / "vision-models.json";
  if (!path_exists(list_path)) {
    list_path = install_root_from_paths(paths.runtime_dir) / "defaults" / "vision-models.json";
    if (!path_exists(list_path)) return {};
  }
  auto text = read_state_file(list_path);
  if (!text) return fail(SupervisorError::io(text.error()));
  auto list = parse_model_list(*text);
  if (!list) return fail(list.error());
  // Returns before the model folder is created, so an empty list leaves no trace on disk.
  if (list->models.empty()) return {};

  progress.update("Vision-Modellordner wird angelegt", 26);
  const auto models_dir = paths.data_dir / "vision" / "models";
  if (auto made = make_directories(models_dir); !made) return fail(SupervisorError::io(made.error()));

  for (size_t i = 0; i < list->models.size(); ++i) {
    const auto& model = list->models[i];
    // Each model gets a range that begins five above the previous one: the first reports 28 to 33,
    // the second 33 to 38.
    const auto step = static_cast<uint32_t>(5 * i);
    progress.update("Vision-Modell " + model.id + " wird geprueft", 28 + step);
    // The name is joined to the model directory below, so it must be a single component that
    // cannot lead elsewhere. Only this model is skipped.
    if (!is_safe_path_component(model.file_name)) {
      std::fprintf(stderr, "vision model %s has an unsafe file name\n", model.id.c_str());
      continue;
    }
    // The model "insightface" is recognised by the folder buffalo_m and not by its file name, so
    // it is fetched again when that folder is missing.
    const bool present = model.id == "insightface" ? path_exists(models_dir / "buffalo_m")
                                                   : path_exists(models_dir / model.file_name);
    if (present) {
      progress.update("Vision-Modell " + model.id + " ist vorhanden", 29 + step);
      continue;
    }
    if (trim_whitespace(model.url).empty()) {
      std::fprintf(stderr, "vision model %s has no URL configured\n", model.id.c_str());
      continue;
    }
    if (!allowlisted(model.url, list->allowlist)) {
      std::fprintf(stderr, "vision model %s URL is not allowlisted\n", model.id.c_str());
      continue;
    }
    progress.update("Vision-Modell " + model.id + " wird heruntergeladen", 30 + step);
    const auto target = models_dir / model.file_name;
    // The partial file has a name of its own, so an interrupted download is not taken for the
    // finished model at the next start.
    const auto temporary = with_extension(target, "download");
    if (auto downloaded = download(model, temporary); !downloaded) return downloaded;
    // Space around the digest and upper case do not matter: " AB12 " is compared as "ab12". A
    // blank digest skips the comparison.
    const std::string expected(trim_whitespace(model.sha256));
    if (!expected.empty()) {
      progress.update("Vision-Modell " + model.id + " wird verifiziert", 31 + step);
      auto digest = sha256_file_hex(temporary);
      if (!digest) return fail(SupervisorError::io(digest.error()));
      if (*digest != ascii_lowercase(expected))
        return fail(SupervisorError::message("sha256 mismatch for " + to_utf8_lossy(target.native()) + ": expected " +
                                             model.sha256 + ", got " + *digest));
    }
    // Done only after the digest has passed, so the final name does not appear for a file that
    // failed the check.
    if (::rename(temporary.c_str(), target.c_str()) != 0) return fail(SupervisorError::io(errno_text(errno)));
    if (model.file_name.ends_with(".zip")) {
      progress.update("Vision-Modell " + model.id + " wird entpackt", 32 + step);
      if (auto unpacked = unpack(target, models_dir); !unpacked) return unpacked;
    }
    progress.update("Vision-Modell " + model.id + " ist bereit", 33 + step);
  }
  return {};
}

}  // namespace tovena::supervisor

/*
 * Keeps the list of vision models, installs a model from it on request and reports what is
 * present. Both the status and the install go through ensure_model_config, so whichever runs first
 * writes the default list if none exists. An install picks the model by id, passes it through the
 * license, address and file name checks, and only then creates the directory and downloads. The
 * status looks at names on disk and at the list, without hashing anything.
 */
#include "vision_models.hpp"

#include <unistd.h>

#include "commands.hpp"
#include "release_download.hpp"
#include "tovena/text.hpp"

namespace tovena::updater {

namespace fs = std::filesystem;

namespace {

// The status looks for these fixed names, while an install writes to the fileName in the list. A
// list that names another file installs it, but the status does not see it.
constexpr std::string_view kGestureFile = "gesture_recognizer.task";
constexpr std::string_view kFaceDirectory = "buffalo_m";
constexpr std::string_view kFaceArchive = "buffalo_m.zip";

Expected<VisionModel> parse_model(const OrderedJson& value) {
  auto reader = RecordReader::from_value(value, "VisionModel",
                                         {"id", "fileName", "url", "sha256", "requiresLicenseAcceptance"}, true);
  if (!reader) return unexpected(reader.error());
  VisionModel model;
  // Pairs each required member with the field it fills. The loop ends at the first member that
  // cannot be read, so the order here decides which error is reported when several are wrong.
  for (auto [member, target] : {std::pair{"id", &model.id},
                                {"fileName", &model.file_name},
                                {"url", &model.url},
                                {"sha256", &model.sha256}}) {
    auto text = reader->string(member);
    if (!text) return unexpected(text.error());
    *target = std::move(*text);
  }
  // This member may be left out and then counts as false, unlike the four texts above.
  auto consent = reader->boolean_or("requiresLicenseAcceptance", false);
  if (!consent) return unexpected(consent.error());
  model.requires_license_acceptance = *consent;
  return model;
}

struct ModelInstallRequest {
  std::string model_id;
  bool license_accepted = false;
};

Expected<ModelInstallRequest> parse_install_request(const OrderedJson& value) {
  auto reader = RecordReader::from_value(value, "ModelInstallRequest", {"modelId", "licenseAccepted"}, true);
  if (!reader) return unexpected(reader.error());
  auto id = reader->string("modelId");
  if (!id) return unexpected(id.error());
  // The request has to state the acceptance explicitly; there is no default as there is for the
  // flag in the model list.
  auto accepted = reader->boolean("licenseAccepted");
  if (!accepted) return unexpected(accepted.error());
  return ModelInstallRequest{*id, *accepted};
}

// An id counts as configured only when its address could also be downloaded. The default list
// holds both ids with blank addresses, so it yields false for each of them.
bool configured(const VisionModelConfig& config, std::string_view id) {
  for (const auto& model : config.models)
    if (model.id == id && model_url_allowed(model.url, config.allowlist)) return true;
  return false;
}

// Downloads into a sibling and moves it over the model file only once the
// download is whole and its digest holds; a failure leaves the model file
// as it was and removes the sibling.
Status download_model(const ReleaseChannel& channel, const VisionModel& model, const fs::path& file) {
  // For "gesture_recognizer.task" this is "gesture_recognizer.task.part". Staying in the same
  // directory keeps both names on one file system, which rename needs in order to replace the
  // model in one step.
  const fs::path partial = file.parent_path() / (file.filename().string() + ".part");
  auto discard = [&](Status failure) {
    ::unlink(partial.c_str());
    return failure;
  };
  // The header list is empty, so the GitHub authorization used for release assets is not sent to
  // the host of a model.
  if (auto fetched = download_to_file(github_client(channel), model.url, {}, partial); !fetched)
    return discard(unexpected(fetched.error().text));
  // A blank digest, as in the default list, means there is nothing to compare with, and the step
  // is skipped.
  if (!trim_whitespace(model.sha256).empty()) {
    if (auto verified = verify_sha256(partial, model.sha256); !verified) return discard(verified);
  }
  // errno is turned into text while the argument is evaluated, before discard calls unlink, which
  // could overwrite it.
  if (::rename(partial.c_str(), file.c_str()) != 0) return discard(unexpected(errno_text(errno)));
  return {};
}

}  // namespace

// The values fill the structs by position: id, file name, address, digest, license flag. A change
// to the field order in the header has to be repeated here. With an empty allowlist and blank
// addresses, neither model can be installed until the list is edited.
VisionModelConfig default_model_config() {
  return {{},
          {{"gesture", std::string(kGestureFile), "", "", false},
           {"insightface", std::string(kFaceArchive), "", "", true}}};
}

// The member names have to match those parse_model and parse_model_config ask for, since the file
// written from this is read back by them on later calls.
OrderedJson to_json(const VisionModelConfig& config) {
  OrderedJson json = OrderedJson::object();
  json["allowlist"] = config.allowlist;
  json["models"] = OrderedJson::array();
  for (const auto& model : config.models) {
    OrderedJson entry = OrderedJson::object();
    entry["id"] = model.id;
    entry["fileName"] = model.file_name;
    entry["url"] = model.url;
    entry["sha256"] = model.sha256;
    entry["requiresLicenseAcceptance"] = model.requires_license_acceptance;
    json["models"].push_back(std::move(entry));
  }
  return json;
}

Expected<VisionModelConfig> parse_model_config(std::string_view text) {
  auto reader = RecordReader::parse(text, "VisionModelConfig", {"allowlist", "models"}, true);
  if (!reader) return unexpected(reader.error());
  VisionModelConfig config;
  auto allowlist = reader->string_list_or_empty("allowlist");
  if (!allowlist) return unexpected(allowlist.error());
  config.allowlist = std::move(*allowlist);
  // A missing "models" leaves the list empty, while one of another type is an error. A single bad
  // model refuses the whole list; none are skipped.
  if (const OrderedJson* models = reader->find("models")) {
    if (!models->is_array())
      return unexpected("invalid type: " + json_kind(*models) + ", expected a sequence for field `models` of struct VisionModelConfig");
    for (const auto& value : *models) {
      auto model = parse_model(value);
      if (!model) return unexpected(model.error());
      config.models.push_back(std::move(*model));
    }
  }
  return config;
}

bool model_url_allowed(const std::string& url, const std::vector<std::string>& allowlist) {
  // Tested before the allowlist, so an empty entry, which lets every address through, still does
  // not admit a blank one. Trimming serves this test only; the comparison uses the address as
  // given.
  if (trim_whitespace(url).empty()) return false;
  for (const auto& entry : allowlist)
    if (entry.empty() || url_has_prefix_at_boundary(url, entry)) return true;
  return false;
}

Expected<fs::path> models_dir(const framework::AppHandle& app) {
  auto root = install_root(app);
  if (!root) return root;
  fs::path dir = *root / "data" / "vision" / "models";
  if (auto made = make_directories(dir); !made) return unexpected(made.error());
  return dir;
}

Expected<VisionModelConfig> ensure_model_config(const framework::AppHandle& app) {
  auto path = config_path(app, "vision-models.json");
  if (!path) return unexpected(path.error());
  // Defaults are written only when nothing lies at the path. An existing list that cannot be read
  // or parsed gives an error and is left as it is, so hand-made edits are not lost.
  if (!path_exists(*path)) {
    VisionModelConfig defaults = default_model_config();
    if (auto written = write_json(*path, to_json(defaults)); !written) return unexpected(written.error());
    return defaults;
  }
  auto text = read_state_file(*path);
  if (!text) return unexpected(text.error());
  return parse_model_config(*text);
}

Expected<OrderedJson> install_vision_model(const framework::AppHandle& app, const OrderedJson& argument,
                                           const ReleaseChannel& channel) {
  auto request = parse_install_request(argument);
  if (!request) return unexpected(framework::invalid_arguments("install_vision_model", "request", request.error()));
  auto config = ensure_model_config(app);
  if (!config) return unexpected(config.error());
  // Will point into config->models, so config has to stay alive and unchanged until the download
  // is done. The first entry with the id is taken.
  const VisionModel* model = nullptr;
  for (const auto& candidate : config->models) {
    if (candidate.id == request->model_id) {
      model = &candidate;
      break;
    }
  }
  if (model == nullptr) return unexpected(std::string("model not configured"));
  // An acceptance sent for a model that needs none is ignored.
  if (model->requires_license_acceptance && !request->license_accepted)
    return unexpected(std::string("license acceptance required"));
  if (!model_url_allowed(model->url, config->allowlist)) return unexpected(std::string("model URL is not allowlisted"));
  // The name is joined to the model directory and must stay inside it.
  if (!is_safe_path_component(model->file_name)) return unexpected(std::string("model file name is not a plain file name"));
  auto dir = models_dir(app);
  if (!dir) return unexpected(dir.error());
  const fs::path file = *dir / model->file_name;
  if (auto downloaded = download_model(channel, *model, file); !downloaded) return unexpected(downloaded.error());
  OrderedJson result = OrderedJson::object();
  result["installed"] = true;
  result["filePath"] = to_utf8_lossy(file.native());
  return result;
}

// Asking for the status is not purely a read: it creates the model directory and, on the first
// call, the default list.
CommandReply get_model_status(framework::AppHandle& app) {
  auto dir = models_dir(app);
  if (!dir) return unexpected(dir.error());
  auto config = ensure_model_config(app);
  if (!config) return unexpected(config.error());
  auto path = config_path(app, "vision-models.json");
  if (!path) return unexpected(path.error());
  OrderedJson status = OrderedJson::object();
  status["gestureModelInstalled"] = path_exists(*dir / kGestureFile);
  // The face model counts as present either as an unpacked directory or as the archive alone.
  status["faceModelInstalled"] = path_exists(*dir / kFaceDirectory) || path_exists(*dir / kFaceArchive);
  status["gestureModelConfigured"] = configured(*config, "gesture");
  status["faceModelConfigured"] = configured(*config, "insightface");
  status["configPath"] = to_utf8_lossy(path->native());
  status["modelsDir"] = to_utf8_lossy(dir->native());
  return status;
}

// The command from the page runs with a default ReleaseChannel; the longer overload lets a caller
// pass another one.
CommandReply install_vision_model(framework::AppHandle& app, const OrderedJson& request) {
  return install_vision_model(app, request, ReleaseChannel{});
}

}  // namespace tovena::updater

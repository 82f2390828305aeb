#pragma once
// The model list data/config/vision-models.json (this program owns its
// format and writes the default list), model downloads into
// data/vision/models, and the model status. The supervisor reads the same
// list at its start with its own, more lenient rules.
#include <filesystem>
#include <string>
#include <vector>

#include "release_client.hpp"

namespace tovena::updater {

struct VisionModel {
  std::string id;
  std::string file_name;
  std::string url;
  std::string sha256;
  bool requires_license_acceptance = false;
};

struct VisionModelConfig {
  std::vector<std::string> allowlist;
  std::vector<VisionModel> models;
};

VisionModelConfig default_model_config();
OrderedJson to_json(const VisionModelConfig& config);
// Every model needs "id", "fileName", "url" and "sha256".
Expected<VisionModelConfig> parse_model_config(std::string_view text);

// A download address is allowed when it is not blank and an allowlist entry
// is a prefix of it on an address boundary (see url_has_prefix_at_boundary);
// an empty entry allows every address.
bool model_url_allowed(const std::string& url, const std::vector<std::string>& allowlist);

// R/data/vision/models, created on every call.
Expected<std::filesystem::path> models_dir(const framework::AppHandle& app);
// The list, written with the defaults first when nothing lies there.
Expected<VisionModelConfig> ensure_model_config(const framework::AppHandle& app);

// get_model_status is the command body in commands.hpp.
Expected<OrderedJson> install_vision_model(const framework::AppHandle& app, const OrderedJson& request,
                                           const ReleaseChannel& channel);

}  // namespace tovena::updater

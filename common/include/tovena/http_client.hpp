#pragma once
// A blocking HTTP client over libcurl (OpenSSL, the system's certificates,
// proxies from the environment). Redirects are followed here rather than by
// libcurl, so that the authorisation header provably stays with its host.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "tovena/expected.hpp"

namespace tovena {

struct HttpHeader {
  std::string name;
  std::string value;
};

struct HttpClientOptions {
  std::string user_agent;
  // The reply head must arrive within it; a body read whole must be complete
  // within it after the head; each read of a streamed body must come within it.
  std::chrono::milliseconds timeout{std::chrono::seconds(30)};
  int max_redirects = 10;
  // Sent unless a request sets its own "Accept"; empty sends none.
  std::string default_accept;
};

struct HttpResponse {
  long status = 0;
  std::string url;   // the address that answered, after redirects
  std::string body;  // empty for streamed replies
};

// Receives a streamed body piece by piece; false aborts the transfer.
using HttpBodySink = std::function<bool(std::string_view)>;

class HttpClient {
 public:
  explicit HttpClient(HttpClientOptions options);

  // GET with the body read whole. Any status is a reply; see error_for_status.
  Expected<HttpResponse> get(const std::string& url, const std::vector<HttpHeader>& headers = {}) const;

  // GET whose body goes to `sink` once the final (non-redirect) head arrived.
  // `on_head` sees the final status before the first byte; returning false stops.
  Expected<HttpResponse> get_streamed(const std::string& url, const std::vector<HttpHeader>& headers,
                                      const std::function<bool(long status)>& on_head,
                                      const HttpBodySink& sink) const;

  const HttpClientOptions& options() const { return options_; }

 private:
  HttpClientOptions options_;
};

// What kept a download from reaching its file: the request (transport or
// status) or the file itself.
struct DownloadFailure {
  enum class Kind { Http, File };
  Kind kind = Kind::Http;
  std::string text;
};

struct DownloadOptions {
  bool success_only = false;  // refuse every status outside 200-299, not only 400 and above
  bool sync = false;          // flush the file to the storage device before returning
};

// GET `url` with the body streamed into `destination` (parents created, file
// created or truncated, written in place). The status of the server's own
// reply (never a proxy's answer to CONNECT) is checked before the file is
// opened, so a refused or failed request creates and truncates nothing.
Expected<void, DownloadFailure> download_to_file(const HttpClient& client, const std::string& url,
                                                 const std::vector<HttpHeader>& headers,
                                                 const std::filesystem::path& destination,
                                                 const DownloadOptions& options = {});

// "HTTP status 404 Not Found for url (<url>)" for statuses of 400 and above.
Status error_for_status(const HttpResponse& response);
bool is_success_status(long status);

// True when `url` begins with `prefix` at a boundary of the address: the
// prefix ends with "/", "?" or "=", or the URL goes on with "/", "?" or "#"
// or ends there. So "https://host" admits "https://host/x" but not
// "https://host.example/x", and "https://host:1" not "https://host:12".
bool url_has_prefix_at_boundary(std::string_view url, std::string_view prefix);

// Host and port of an absolute URL, with the scheme's default port filled in;
// empty when it does not parse.
std::string url_authority(const std::string& url);

}  // namespace tovena

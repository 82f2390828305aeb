/*
 * Performs HTTP GET requests with libcurl, either collecting the body or streaming it to a sink,
 * and builds file downloads on the streaming form. Each hop of a redirect chain is a separate
 * transfer whose callbacks record status, target and timing in one exchange object; the loop
 * around it then returns the reply or prepares the next hop. Following redirects here lets
 * credentials be dropped when the host or port changes. A callback that stops a transfer on
 * purpose yields a normal response, so callers must remember why they stopped it.
 */
#include "tovena/http_client.hpp"

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <memory>
#include <mutex>
#include <optional>
#include <strings.h>

#include "tovena/files.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena {

namespace {

// libcurl's global setup must run once before other use, and call_once makes concurrent first
// requests wait for it.
void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct CurlFree {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlFree {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextFree {
  void operator()(char* text) const { curl_free(text); }
};

bool is_redirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool header_named(const HttpHeader& header, const char* name) {
  return strcasecmp(header.name.c_str(), name) == 0;
}

// Statuses not listed give an empty text, which error_for_status() then leaves out.
std::string reason_phrase(long status) {
  switch (status) {
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 410: return "Gone";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    default: return "";
  }
}

// One request/reply exchange without following redirects.
struct Exchange {
  const HttpClientOptions* options = nullptr;
  const std::function<bool(long)>* on_head = nullptr;
  const HttpBodySink* sink = nullptr;  // null: collect the body
  std::string body;
  long status = 0;
  std::string location;
  bool head_done = false;
  bool skip_body = false;  // a redirect's body is of no interest
  bool aborted_by_caller = false;
  bool timed_out = false;
  std::chrono::steady_clock::time_point started;
  std::chrono::steady_clock::time_point head_at;
  std::chrono::steady_clock::time_point last_data;

  // libcurl hands over one complete header line per call, without a terminating NUL, so the code
  // works within the given length.
  static size_t on_header(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<Exchange*>(self_ptr);
    std::string_view line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
      // A new head (after "100 Continue", say) replaces what came before.
      auto space = line.find(' ');
      self->status = space == std::string_view::npos ? 0 : std::strtol(std::string(line.substr(space + 1, 3)).c_str(), nullptr, 10);
      self->location.clear();
      self->head_done = false;
    } else if (line == "\r\n" || line == "\n") {
      // The blank line after an interim 1xx head ends nothing: the final head is still to come, so
      // neither the clocks nor the caller's check start here.
      if (self->status >= 200) {
        self->head_done = true;
        self->head_at = self->last_data = std::chrono::steady_clock::now();
        self->skip_body = is_redirect(self->status) && !self->location.empty();
        if (!self->skip_body && self->on_head && *self->on_head && !(*self->on_head)(self->status)) {
          self->aborted_by_caller = true;
          // Reporting fewer bytes than were given makes libcurl stop with CURLE_WRITE_ERROR; the
          // flag tells run() that this was intended.
          return 0;
        }
      }
    } else if (line.size() > 9 && strncasecmp(line.data(), "location:", 9) == 0) {
      std::string value(line.substr(9));
      auto first = value.find_first_not_of(" \t");
      auto last = value.find_last_not_of(" \t\r\n");
      // "Location:  /next \r\n" yields "/next". A blank value stays empty, and the reply is then
      // not treated as a redirect.
      self->location = first == std::string::npos ? "" : value.substr(first, last - first + 1);
    }
    return size * count;
  }

  static size_t on_body(char* data, size_t size, size_t count, void* self_ptr) {
    auto* self = static_cast<Exchange*>(self_ptr);
    self->last_data = std::chrono::steady_clock::now();
    // The bytes are reported as consumed, so the transfer ends normally and run() can follow the
    // redirect.
    if (self->skip_body) return size * count;
    std::string_view piece(data, size * count);
    if (self->sink) {
      if (!(*self->sink)(piece)) {
        self->aborted_by_caller = true;
        return 0;
      }
    } else {
      self->body.append(piece);
    }
    return size * count;
  }

  // libcurl calls this regularly even when no data arrives, which is what lets a stalled transfer
  // be noticed. A nonzero result aborts it.
  static int on_progress(void* self_ptr, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* self = static_cast<Exchange*>(self_ptr);
    auto now = std::chrono::steady_clock::now();
    auto limit = self->options->timeout;
    bool late;
    // Three clocks apply: until the head is complete, time counts from the start; a streamed body
    // is limited by the gap since its last piece; any other body by the time since the head. With
    // a 30-second limit a streamed download may run for an hour without a long pause, while a
    // collected body must finish within 30 seconds of its head.
    if (!self->head_done)
      late = now - self->started > limit;
    else if (self->sink && !self->skip_body)
      late = now - self->last_data > limit;
    else
      late = now - self->head_at > limit;
    if (late) self->timed_out = true;
    return late ? 1 : 0;
  }
};

// Setting a second URL on the same handle resolves it against the first: a base path "/x/y" with
// location "z" gives "/x/z", and an absolute location replaces the base.
Expected<std::string> resolve_location(const std::string& base, const std::string& location) {
  std::unique_ptr<CURLU, UrlFree> url(curl_url());
  if (!url || curl_url_set(url.get(), CURLUPART_URL, base.c_str(), 0) != CURLUE_OK ||
      curl_url_set(url.get(), CURLUPART_URL, location.c_str(), 0) != CURLUE_OK)
    return unexpected("invalid redirect location: " + location);
  char* text = nullptr;
  if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK) return unexpected("invalid redirect location: " + location);
  std::unique_ptr<char, CurlTextFree> owned(text);
  return std::string(text);
}

Expected<HttpResponse> run(const HttpClientOptions& options, std::string url, std::vector<HttpHeader> headers,
                           const std::function<bool(long)>* on_head, const HttpBodySink* sink) {
  global_init();
  // Looked up once before the loop, because a default added here stays in the headers for later
  // hops.
  bool has_accept = false;
  for (const auto& header : headers) has_accept = has_accept || header_named(header, "Accept");
  if (!has_accept && !options.default_accept.empty()) headers.push_back({"Accept", options.default_accept});

  for (int redirects = 0;; ++redirects) {
    std::unique_ptr<CURL, CurlFree> curl(curl_easy_init());
    if (!curl) return unexpected(std::string("failed to create the HTTP client"));
    std::unique_ptr<curl_slist, SlistFree> list;
    for (const auto& header : headers) {
      std::string line = header.name + ": " + header.value;
      curl_slist* grown = curl_slist_append(list.get(), line.c_str());
      if (!grown) return unexpected(std::string("out of memory"));
      // Appending to a non-empty list returns the same head, so ownership is released before the
      // reset; otherwise the reset would free the list just extended. A failed append leaves the
      // old list owned.
      list.release();
      list.reset(grown);
    }
    // Keep libcurl from adding "Accept: */*" on its own when none is wanted.
    if (!has_accept && options.default_accept.empty()) {
      curl_slist* grown = curl_slist_append(list.get(), "Accept:");
      list.release();
      list.reset(grown);
    }

    // A fresh exchange per hop restarts the timeout and forgets the previous head. The callbacks
    // hold its address, so it must outlive the transfer.
    Exchange exchange;
    exchange.options = &options;
    exchange.on_head = on_head;
    exchange.sink = sink;
    exchange.started = std::chrono::steady_clock::now();
    char error_buffer[CURL_ERROR_SIZE] = {0};

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals for timeouts, which would be unsuitable in a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Set on every hop, so a redirect cannot lead to another scheme such as file.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer);
    if (!options.user_agent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, options.user_agent.c_str());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, list.get());
    // A proxy's answer to CONNECT is not the reply: left in, its "200
    // Connection established" would pass for the final head and open a
    // download's file before the server itself has answered.
    curl_easy_setopt(h, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, &Exchange::on_header);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &Exchange::on_body);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &exchange);
    // Progress reporting is off by default, and without this line on_progress() would not run and
    // its limits would not apply.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &Exchange::on_progress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &exchange);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.timeout.count()));

    CURLcode code = curl_easy_perform(h);
    if (code != CURLE_OK) {
      // A stop asked for by on_head or the sink is returned as a response with the status seen so
      // far, not as an error.
      if (exchange.aborted_by_caller && code == CURLE_WRITE_ERROR) {
        HttpResponse stopped{exchange.status, url, std::move(exchange.body)};
        return stopped;
      }
      std::string detail = exchange.timed_out ? "operation timed out" : (error_buffer[0] ? error_buffer : curl_easy_strerror(code));
      return unexpected("error sending request for url (" + url + "): " + detail);
    }
    long status = exchange.status;
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
    if (!(is_redirect(status) && !exchange.location.empty())) {
      return HttpResponse{status, url, std::move(exchange.body)};
    }
    // The counter holds the redirects already followed: a maximum of 0 refuses the first one, and
    // a maximum of 5 refuses the sixth.
    if (redirects >= options.max_redirects)
      return unexpected("error following redirect for url (" + url + "): too many redirects");
    auto next = resolve_location(url, exchange.location);
    if (!next) return unexpected(next.error());
    auto before = url_authority(url);
    auto after = url_authority(*next);
    // Credentials belong to the host and port they were given for. An authority that cannot be
    // read counts as different. Once removed, they stay removed, even if a later hop returns to
    // the first host.
    if (before.empty() || before != after) {
      std::erase_if(headers, [](const HttpHeader& header) {
        return header_named(header, "Authorization") || header_named(header, "Cookie");
      });
    }
    url = std::move(*next);
  }
}

}  // namespace

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)) {}

// Collects the whole body in memory. A status of 400 or more is still a response here;
// error_for_status() turns it into an error.
Expected<HttpResponse> HttpClient::get(const std::string& url, const std::vector<HttpHeader>& headers) const {
  return run(options_, url, headers, nullptr, nullptr);
}

Expected<HttpResponse> HttpClient::get_streamed(const std::string& url, const std::vector<HttpHeader>& headers,
                                                const std::function<bool(long)>& on_head,
                                                const HttpBodySink& sink) const {
  return run(options_, url, headers, &on_head, &sink);
}

bool is_success_status(long status) { return status >= 200 && status <= 299; }

// The destination is opened, and so truncated, only after an accepted final head, so a refused
// status leaves an existing file alone. A failure later in the body leaves a partial file behind.
Expected<void, DownloadFailure> download_to_file(const HttpClient& client, const std::string& url,
                                                 const std::vector<HttpHeader>& headers,
                                                 const std::filesystem::path& destination,
                                                 const DownloadOptions& options) {
  using Kind = DownloadFailure::Kind;
  UniqueFd file;
  std::string file_error;
  auto open_destination = [&]() -> bool {
    if (destination.has_parent_path()) {
      if (auto made = make_directories(destination.parent_path()); !made) {
        file_error = made.error();
        return false;
      }
    }
    file.reset(::open(destination.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.valid()) file_error = errno_text(errno);
    return file.valid();
  };
  auto accepted = [&](long status) { return options.success_only ? is_success_status(status) : status < 400; };
  // Both callbacks return false on a file problem and leave the reason in file_error, since the
  // client reports such a stop as an ordinary reply.
  auto reply = client.get_streamed(
      url, headers, [&](long status) { return accepted(status) && open_destination(); },
      [&](std::string_view piece) {
        if (write_all(file.get(), piece)) return true;
        file_error = errno_text(errno);
        return false;
      });
  if (!reply) return unexpected(DownloadFailure{Kind::Http, reply.error()});
  // Status errors come before file errors, because a refused status also stops the transfer. The
  // next check catches what is below 400 but still not accepted, such as 304 with success_only.
  if (auto status = error_for_status(*reply); !status) return unexpected(DownloadFailure{Kind::Http, status.error()});
  if (!accepted(reply->status))
    return unexpected(DownloadFailure{Kind::Http, "HTTP status " + std::to_string(reply->status) + " for url (" + reply->url + ")"});
  if (!file_error.empty()) return unexpected(DownloadFailure{Kind::File, file_error});
  if (!file.valid() && !open_destination()) return unexpected(DownloadFailure{Kind::File, file_error});  // no body
  if (options.sync && ::fsync(file.get()) != 0) return unexpected(DownloadFailure{Kind::File, errno_text(errno)});
  // Closed by hand because a delayed write error may surface only here; release() keeps the
  // destructor from closing the descriptor again.
  if (::close(file.release()) != 0) return unexpected(DownloadFailure{Kind::File, errno_text(errno)});
  return {};
}

Status error_for_status(const HttpResponse& response) {
  if (response.status < 400) return {};
  auto phrase = reason_phrase(response.status);
  return unexpected("HTTP status " + std::to_string(response.status) + (phrase.empty() ? "" : " " + phrase) +
                    " for url (" + response.url + ")");
}

// Prefix "/api" matches "/api", "/api/v1" and "/api?x=1" but not "/apis". A prefix ending in '/',
// '?' or '=' brings its own boundary, so whatever follows is accepted. An empty prefix matches
// nothing.
bool url_has_prefix_at_boundary(std::string_view url, std::string_view prefix) {
  if (prefix.empty() || !url.starts_with(prefix)) return false;
  if (url.size() == prefix.size()) return true;
  const char last = prefix.back();
  if (last == '/' || last == '?' || last == '=') return true;
  const char next = url[prefix.size()];
  return next == '/' || next == '?' || next == '#';
}

// Gives the lowercase host and the port, with the scheme's default filled in: host "Example.ORG"
// under https gives "example.org:443". Moving from http to https on default ports therefore
// changes the result. An unreadable URL gives an empty text, which callers must not take as a
// match.
std::string url_authority(const std::string& url) {
  global_init();
  std::unique_ptr<CURLU, UrlFree> parsed(curl_url());
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return {};
  char* host = nullptr;
  char* port = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) != CURLUE_OK) return {};
  std::unique_ptr<char, CurlTextFree> owned_host(host);
  if (curl_url_get(parsed.get(), CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) != CURLUE_OK) return {};
  std::unique_ptr<char, CurlTextFree> owned_port(port);
  std::string lowered = host;
  for (auto& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lowered + ":" + port;
}

}  // namespace tovena

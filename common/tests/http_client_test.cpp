#include "tovena/http_client.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "loopback_connect_proxy.hpp"
#include "loopback_http_server.hpp"

namespace tovena {
namespace {

using testing::LoopbackConnectProxy;
using testing::LoopbackHttpServer;
using testing::RecordedRequest;
using testing::ScriptedReply;

HttpClient client(std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
  return HttpClient({.user_agent = "tovena-test", .timeout = timeout, .default_accept = "*/*"});
}

TEST(HttpClient, RedirectToAnotherPortDropsAuthorization) {
  LoopbackHttpServer other([](const RecordedRequest&) { return ScriptedReply{.body = "asset"}; });
  LoopbackHttpServer same([&](const RecordedRequest& request) {
    if (request.target == "/start") return ScriptedReply{.status = 302, .headers = {{"Location", "/hop"}}};
    return ScriptedReply{.status = 307, .headers = {{"Location", other.base_url() + "/final"}}};
  });
  auto reply = client().get(same.base_url() + "/start", {{"Authorization", "Bearer secret"}, {"Accept", "application/octet-stream"}});
  ASSERT_TRUE(reply) << reply.error();
  EXPECT_EQ(reply->status, 200);
  EXPECT_EQ(reply->body, "asset");
  EXPECT_EQ(reply->url, other.base_url() + "/final");

  auto first = same.requests();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[1].headers["authorization"], "Bearer secret");  // same host and port keep it
  auto last = other.requests();
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].headers.count("authorization"), 0u);
  EXPECT_EQ(last[0].headers["accept"], "application/octet-stream");
  EXPECT_EQ(last[0].headers["user-agent"], "tovena-test");
}

TEST(HttpClient, RedirectLoopStopsAfterTen) {
  LoopbackHttpServer loop([](const RecordedRequest&) { return ScriptedReply{.status = 302, .headers = {{"Location", "/again"}}}; });
  auto reply = client().get(loop.base_url() + "/");
  ASSERT_FALSE(reply);
  EXPECT_NE(reply.error().find("too many redirects"), std::string::npos);
  EXPECT_EQ(loop.requests().size(), 11u);
}

TEST(HttpClient, StatusErrorNamesStatusAndAddress) {
  LoopbackHttpServer server([](const RecordedRequest& r) {
    EXPECT_EQ(r.headers.at("accept"), "*/*");
    return ScriptedReply{.status = 404};
  });
  auto reply = client().get(server.base_url() + "/missing");
  ASSERT_TRUE(reply);
  EXPECT_EQ(error_for_status(*reply).error(), "HTTP status 404 Not Found for url (" + server.base_url() + "/missing)");
}

TEST(HttpClient, TimeOutsForHeadAndForStalledStream) {
  LoopbackHttpServer slow_head([](const RecordedRequest&) {
    return ScriptedReply{.body = "late", .delay_before_head = std::chrono::milliseconds(2500)};
  });
  auto reply = client(std::chrono::milliseconds(800)).get(slow_head.base_url() + "/");
  ASSERT_FALSE(reply);
  EXPECT_NE(reply.error().find("timed out"), std::string::npos) << reply.error();

  LoopbackHttpServer stall([](const RecordedRequest&) {
    return ScriptedReply{.body = std::string(2000, 'x'), .delay_mid_body = std::chrono::milliseconds(2500)};
  });
  std::string received;
  auto streamed = client(std::chrono::milliseconds(800))
                      .get_streamed(stall.base_url() + "/", {}, [](long) { return true; },
                                    [&](std::string_view piece) {
                                      received.append(piece);
                                      return true;
                                    });
  ASSERT_FALSE(streamed);
  EXPECT_EQ(received.size(), 1000u);
}

TEST(DownloadToFile, StatusDecidesBeforeAnyFileIsMade) {
  LoopbackHttpServer server([](const RecordedRequest& r) {
    if (r.target == "/ok") return ScriptedReply{.body = "payload"};
    if (r.target == "/not-modified") return ScriptedReply{.status = 304};
    return ScriptedReply{.status = 404};
  });
  auto dir = std::filesystem::temp_directory_path() / ("tovena-download-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  using Kind = DownloadFailure::Kind;
  struct Case {
    std::string target;
    bool success_only;
    std::optional<Kind> failure;
    const char* content;  // null: no file
  } cases[] = {
      {"/ok", true, std::nullopt, "payload"},
      {"/missing", false, Kind::Http, nullptr},
      {"/not-modified", true, Kind::Http, nullptr},
      {"/not-modified", false, std::nullopt, ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    auto file = dir / "nested" / ("f" + std::to_string(n++));
    auto result = download_to_file(client(), server.base_url() + c.target, {}, file,
                                   {.success_only = c.success_only, .sync = true});
    EXPECT_EQ(result.has_value(), !c.failure) << c.target;
    if (!result) {
      EXPECT_EQ(result.error().kind, *c.failure) << result.error().text;
    }
    EXPECT_EQ(std::filesystem::exists(file), c.content != nullptr) << c.target;
    if (c.content) {
      std::ifstream in(file);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.content);
    }
  }
  // A parent that is a file cannot hold the download: the file's failure.
  auto blocked = download_to_file(client(), server.base_url() + "/ok", {}, dir / "nested" / "f0" / "x");
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().kind, Kind::File);
}

// Sets (or, with nullptr, removes) one environment variable for a scope.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const char* value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    set(value);
  }
  ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  void set(const char* value) {
    if (value)
      ::setenv(name_.c_str(), value, 1);
    else
      ::unsetenv(name_.c_str());
  }
  std::string name_;
  std::optional<std::string> old_;
};

// A server that hangs up on every connection at once, before any TLS.
class HangingUpServer {
 public:
  HangingUpServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd_, 16) != 0) return;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      while (!stopping_) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (client >= 0) ::close(client);
      }
    });
  }
  ~HangingUpServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
  }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

// Behind an HTTPS proxy the proxy's own "200 Connection established" comes
// first; only the head of the reply from the server itself may decide, so a
// failure beyond the proxy (here: no TLS at the far end) opens no file.
TEST(DownloadToFile, ThroughAProxyOnlyTheServersReplyOpensTheFile) {
  HangingUpServer plain;
  ASSERT_NE(plain.port(), 0);
  LoopbackConnectProxy proxy;
  const std::string proxy_url = proxy.url();
  ScopedEnv https_proxy("https_proxy", proxy_url.c_str());
  ScopedEnv https_proxy_upper("HTTPS_PROXY", proxy_url.c_str());
  ScopedEnv no_proxy("no_proxy", nullptr);
  ScopedEnv no_proxy_upper("NO_PROXY", nullptr);
  const std::string url = "https://127.0.0.1:" + std::to_string(plain.port()) + "/model.task";

  std::vector<long> heads;
  auto streamed = client(std::chrono::seconds(5)).get_streamed(
      url, {}, [&](long status) { heads.push_back(status); return true; }, [](std::string_view) { return true; });
  EXPECT_FALSE(streamed);
  EXPECT_TRUE(heads.empty()) << "a head was taken for the reply: " << heads.front();

  auto dir = std::filesystem::temp_directory_path() / ("tovena-proxy-download-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const auto kept = dir / "kept.task";
  { std::ofstream(kept) << "the model from before"; }
  for (const auto& file : {kept, dir / "new.task"}) {
    auto result = download_to_file(client(std::chrono::seconds(5)), url, {}, file);
    ASSERT_FALSE(result) << file;
    EXPECT_EQ(result.error().kind, DownloadFailure::Kind::Http) << result.error().text;
  }
  std::ifstream in(kept);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the model from before");
  EXPECT_FALSE(std::filesystem::exists(dir / "new.task"));
  std::filesystem::remove_all(dir);

  const auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& line : requests) EXPECT_EQ(line, "CONNECT 127.0.0.1:" + std::to_string(plain.port()) + " HTTP/1.1");
}

TEST(HttpClient, RefusesConnectionAndBadAddress) {
  EXPECT_FALSE(client().get("http://127.0.0.1:1/"));
  EXPECT_FALSE(client().get("not a url"));
  EXPECT_EQ(url_authority("https://Example.org/x"), "example.org:443");
  EXPECT_EQ(url_authority("http://127.0.0.1:8080/x"), "127.0.0.1:8080");
}

TEST(UrlPrefix, MatchesOnlyAtABoundaryOfTheAddress) {
  struct Case {
    const char* url;
    const char* prefix;
    bool admitted;
  } cases[] = {
      {"https://models.example/a.task", "https://models.example", true},
      {"https://models.example", "https://models.example", true},
      {"https://models.example?x=1", "https://models.example", true},
      {"https://models.example#top", "https://models.example", true},
      {"https://models.example.evil/a.task", "https://models.example", false},
      {"https://models.example:8443/a", "https://models.example", false},
      {"http://127.0.0.1:12345/a", "http://127.0.0.1:1234", false},
      {"https://host/models-old/a", "https://host/models", false},
      {"https://host/models/a", "https://host/models/", true},
      {"https://host/get?file=a", "https://host/get?file=", true},
      {"https://HOST/a", "https://host", false},  // byte-wise
      {"https://host/a", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(url_has_prefix_at_boundary(c.url, c.prefix), c.admitted) << c.url << " ~ " << c.prefix;
}

}  // namespace
}  // namespace tovena

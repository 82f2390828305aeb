// A minimal core for the supervisor's tests: listens on 127.0.0.1, writes the
// ready file whole, answers every GET, and misbehaves on request.
//   FAKE_CORE_READY_DELAY_MS   wait before writing the ready file
//   FAKE_CORE_UNHEALTHY_MS     answer 503 for this long after start
//   FAKE_CORE_EXIT_AFTER_MS    exit after this long, with FAKE_CORE_EXIT_STATUS
//   FAKE_CORE_READY_PID        pid to write into the ready file
//   FAKE_CORE_PRINT            text to print on stdout once started
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "loopback_http_server.hpp"

namespace {

long env_number(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value ? std::strtol(value, nullptr, 10) : fallback;
}

}  // namespace

int main() {
  using namespace std::chrono;
  const auto started = steady_clock::now();
  const auto unhealthy = milliseconds(env_number("FAKE_CORE_UNHEALTHY_MS", 0));
  tovena::testing::LoopbackHttpServer server(
      [&](const tovena::testing::RecordedRequest& request) {
        tovena::testing::ScriptedReply reply;
        if (request.target == "/api/v1/health" && steady_clock::now() - started < unhealthy) reply.status = 503;
        reply.body = R"({"status":"ok"})";
        return reply;
      },
      static_cast<int>(env_number("TOVENA_PORT", 0)));
  std::printf("{\"level\":\"info\",\"msg\":\"fake core listening\",\"port\":%d}\n", server.port());
  if (const char* text = std::getenv("FAKE_CORE_PRINT")) std::printf("%s\n", text);
  std::fflush(stdout);
  std::this_thread::sleep_for(milliseconds(env_number("FAKE_CORE_READY_DELAY_MS", 0)));
  if (const char* ready_file = std::getenv("TOVENA_CORE_READY_FILE")) {
    const std::string path = ready_file;
    const std::string temporary = path + ".partial";
    std::ofstream(temporary) << "{\"pid\":" << env_number("FAKE_CORE_READY_PID", ::getpid()) << ",\"httpUrl\":\""
                             << server.base_url() << "\",\"wsUrl\":\"ws://127.0.0.1:" << server.port()
                             << "\",\"port\":" << server.port() << ",\"version\":\"fake-1\"}";
    std::rename(temporary.c_str(), path.c_str());
  }
  const long exit_after = env_number("FAKE_CORE_EXIT_AFTER_MS", -1);
  if (exit_after >= 0) {
    std::this_thread::sleep_for(milliseconds(exit_after));
    std::_Exit(static_cast<int>(env_number("FAKE_CORE_EXIT_STATUS", 0)));
  }
  for (;;) std::this_thread::sleep_for(hours(1));
}

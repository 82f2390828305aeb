#pragma once
// A tiny HTTP proxy on 127.0.0.1 for tests that only tunnels: it answers a
// CONNECT to a loopback port with "200 Connection established" and then
// relays bytes both ways, as a proxy in front of an HTTPS server does.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tovena::testing {

class LoopbackConnectProxy {
 public:
  LoopbackConnectProxy();
  ~LoopbackConnectProxy();
  LoopbackConnectProxy(const LoopbackConnectProxy&) = delete;
  LoopbackConnectProxy& operator=(const LoopbackConnectProxy&) = delete;

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The request lines received, such as "CONNECT 127.0.0.1:4711 HTTP/1.1".
  std::vector<std::string> requests() const;

 private:
  void accept_loop();
  void serve(int fd);

  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::vector<std::thread> workers_;
};

}  // namespace tovena::testing

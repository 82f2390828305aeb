/*
 * Listens on a kernel-chosen loopback port and tunnels CONNECT requests to other loopback ports.
 * The constructor opens the listener before it starts the accept thread, which hands a new
 * connection to a worker running serve. serve records the first line of the head, then answers
 * 403, or answers 200 and relays until one side ends. mutex_ guards the request lines and the
 * worker list, which the threads share; stopping_ ends the accept loop.
 */
#include "loopback_connect_proxy.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace tovena::testing {

namespace {

int listen_on_loopback(int& port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 16) != 0)
    throw std::runtime_error("bind");
  // Binding to port 0 lets the kernel pick a free port, so its number has to be read back.
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

int connect_to_loopback(int port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool send_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE would
    // end the test process. send may take just part of the data, hence the loop.
    ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Bytes both ways until either side closes or nothing moves for 10 s.
void relay(int a, int b) {
  char buffer[16384];
  for (;;) {
    pollfd fds[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
    if (::poll(fds, 2, 10000) <= 0) return;
    for (int i = 0; i < 2; ++i) {
      // poll reports POLLHUP and POLLERR unasked; letting them through to recv makes it return 0
      // or -1 once no data is left, which ends the relay.
      if ((fds[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) continue;
      ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
      if (n <= 0 || !send_all(i == 0 ? b : a, buffer, static_cast<size_t>(n))) return;
    }
  }
}

}  // namespace

LoopbackConnectProxy::LoopbackConnectProxy() {
  listen_fd_ = listen_on_loopback(port_);
  acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackConnectProxy::~LoopbackConnectProxy() {
  stopping_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);
  // The accept thread uses both the descriptor and workers_, so it must be gone before either is
  // taken away.
  acceptor_.join();
  ::close(listen_fd_);
  // Joining with mutex_ held would deadlock with a serve waiting to record its line, so the list
  // is moved out first. An idle open tunnel can delay the joins until relay times out.
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
}

std::vector<std::string> LoopbackConnectProxy::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackConnectProxy::accept_loop() {
  while (!stopping_) {
    pollfd p{listen_fd_, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

void LoopbackConnectProxy::serve(int fd) {
  std::string head;
  char byte = 0;
  // Byte by byte: nothing after the head may be swallowed before the relay.
  while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0 || ::recv(fd, &byte, 1, 0) != 1) break;
    head.push_back(byte);
  }
  const std::string line = head.substr(0, head.find("\r\n"));
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(line);
  }
  // Only "CONNECT 127.0.0.1:<port> ...": the proxy reaches nothing else.
  constexpr std::string_view kPrefix = "CONNECT 127.0.0.1:";
  int target = -1;
  if (line.starts_with(kPrefix)) target = connect_to_loopback(std::atoi(line.c_str() + kPrefix.size()));
  if (target < 0) {
    const std::string refused = "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    send_all(fd, refused.data(), refused.size());
  } else {
    const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
    if (send_all(fd, established.data(), established.size())) relay(fd, target);
    ::close(target);
  }
  ::close(fd);
}

}  // namespace tovena::testing

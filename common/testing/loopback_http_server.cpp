/*
 * Answers HTTP requests on loopback with replies made up by a test's handler. The constructor
 * binds, reads back the port and starts the accept thread, which gives a connection its own worker
 * running serve. serve parses the head, stores it in requests_, calls the handler and sends the
 * reply, with optional pauses, before closing. mutex_ covers requests_ and workers_; the
 * destructor stops the accept thread first and then joins the workers.
 */
#include "loopback_http_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace tovena::testing {

LoopbackHttpServer::LoopbackHttpServer(Handler handler, int port) : handler_(std::move(handler)) {
  listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listen_fd_ < 0) throw std::runtime_error("socket");
  // With a fixed port, SO_REUSEADDR lets a new server bind while connections of an earlier one are
  // still in TIME_WAIT.
  int one = 1;
  ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listen_fd_, 64) != 0)
    throw std::runtime_error("bind");
  socklen_t length = sizeof address;
  ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { accept_loop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stopping_ = true;
  ::shutdown(listen_fd_, SHUT_RDWR);
  acceptor_.join();
  ::close(listen_fd_);
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpServer::accept_loop() {
  while (!stopping_) {
    pollfd p{listen_fd_, POLLIN, 0};
    // The 100 ms timeout bounds how long an idle loop goes without looking at stopping_.
    if (::poll(&p, 1, 100) <= 0) continue;
    int fd = ::accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

namespace {

bool send_all(int fd, const std::string& data) {
  size_t sent = 0;
  while (sent < data.size()) {
    ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void LoopbackHttpServer::serve(int fd) {
  std::string input;
  char buffer[4096];
  while (input.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) break;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) break;
    input.append(buffer, static_cast<size_t>(n));
  }
  RecordedRequest request;
  auto line_end = input.find("\r\n");
  auto first = input.substr(0, line_end);
  auto space1 = first.find(' ');
  // For "GET /a HTTP/1.1" the spaces are at 3 and 6, so the target is substr(4, 2), "/a". Without
  // two spaces method and target stay empty, yet the request is still recorded and handled.
  auto space2 = first.find(' ', space1 + 1);
  if (space1 != std::string::npos && space2 != std::string::npos) {
    request.method = first.substr(0, space1);
    request.target = first.substr(space1 + 1, space2 - space1 - 1);
  }
  size_t position = line_end == std::string::npos ? input.size() : line_end + 2;
  while (position < input.size()) {
    auto end = input.find("\r\n", position);
    // The empty line ends the headers, so body bytes that arrived with the head are not parsed.
    if (end == std::string::npos || end == position) break;
    auto line = input.substr(position, end - position);
    auto colon = line.find(':');
    if (colon != std::string::npos) {
      std::string name = line.substr(0, colon);
      std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
      auto value = line.substr(colon + 1);
      value.erase(0, value.find_first_not_of(' '));
      // A repeated header keeps its last value.
      request.headers[name] = value;
    }
    position = end + 2;
  }
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
  }
  // Runs without the lock, and on several workers at once when connections overlap: a handler may
  // call requests() but must guard its own state. An exception leaving it would end the process
  // through std::terminate.
  ScriptedReply reply = handler_(request);
  if (reply.delay_before_head.count() > 0) std::this_thread::sleep_for(reply.delay_before_head);
  std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " Scripted\r\n";
  head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n";
  for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
  head += "\r\n";
  if (send_all(fd, head)) {
    if (reply.delay_mid_body.count() > 0) {
      // A 5-byte body goes out as 2 bytes, the pause, then 3. Content-Length has already promised
      // the full size, so the client sees a body that stalls.
      auto half = reply.body.size() / 2;
      if (send_all(fd, reply.body.substr(0, half))) {
        std::this_thread::sleep_for(reply.delay_mid_body);
        send_all(fd, reply.body.substr(half));
      }
    } else {
      send_all(fd, reply.body);
    }
  }
  ::shutdown(fd, SHUT_WR);
  ::close(fd);
}

}  // namespace tovena::testing

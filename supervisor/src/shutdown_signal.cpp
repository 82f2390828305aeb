/*
 * Turns stop signals into a flag that ordinary code can poll. The handler only writes one byte to
 * a pipe, and a detached thread reads the pipe and sets the shared flag, so no other work happens
 * in signal context. The pipe and the thread must exist before the handlers are registered.
 */
#include "shutdown_signal.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "tovena/files.hpp"

namespace tovena::supervisor {

namespace {

// The write end of the self-pipe; the one thing the signal handler touches.
int g_shutdown_pipe = -1;

extern "C" void on_shutdown_signal(int) {
  // The write may change errno while the interrupted code is about to read it, so the old value is
  // put back.
  const int saved = errno;
  const char byte = 1;
  [[maybe_unused]] auto ignored = ::write(g_shutdown_pipe, &byte, 1);
  errno = saved;
}

bool inherited_as_ignored(int number) {
  // With a null new action, sigaction only reports the current one and changes nothing.
  struct sigaction current {};
  return ::sigaction(number, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

}  // namespace

Result<ShutdownFlag> install_shutdown_handler() {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0)
    return fail(SupervisorError::message("failed to install signal handler: " + errno_text(errno)));
  ::fcntl(fds[1], F_SETFL, O_NONBLOCK);
  // Set before any handler is registered, so the handler finds a valid descriptor. The
  // non-blocking mode keeps it from hanging on a full pipe.
  g_shutdown_pipe = fds[1];
  auto flag = std::make_shared<std::atomic<bool>>(false);
  try {
    // The thread holds its own shared pointer, so the flag stays alive even if the caller drops
    // the returned one.
    std::thread([flag, read_end = fds[0]] {
      char buffer[64];
      for (;;) {
        ssize_t n = ::read(read_end, buffer, sizeof buffer);
        if (n > 0) {
          flag->exchange(true);
        } else if (n < 0 && errno != EINTR) {
          return;
        }
      }
    }).detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::abort();
  }
  struct sigaction action {};
  action.sa_handler = on_shutdown_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : {SIGINT, SIGTERM, SIGHUP}) {
    if (number == SIGHUP && inherited_as_ignored(SIGHUP)) continue;
    if (::sigaction(number, &action, nullptr) != 0)
      return fail(SupervisorError::message("failed to install signal handler: " + errno_text(errno)));
  }
  return flag;
}

}  // namespace tovena::supervisor

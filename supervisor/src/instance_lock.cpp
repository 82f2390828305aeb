/*
 * Takes an exclusive lock on a file without waiting, telling a lock held elsewhere from a real
 * error, and copies the text of a runtime file to standard output.
 */
#include "instance_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>
#include <cstdio>

#include "tovena/files.hpp"

namespace tovena::supervisor {

Result<LockResult> acquire_lock(const std::filesystem::path& lock_file) {
  UniqueFd fd(::open(lock_file.c_str(), O_RDWR | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666));
  if (!fd.valid()) return fail(SupervisorError::io(errno_text(errno)));
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    // Contention is an ordinary result, not an error. On success the caller must keep the
    // descriptor, as closing it gives up the lock.
    if (errno == EWOULDBLOCK) return LockResult(HeldElsewhere{});
    return fail(SupervisorError::io(errno_text(errno)));
  }
  return LockResult(std::move(fd));
}

Outcome print_existing_runtime(const std::filesystem::path& runtime_file) {
  if (!path_exists(runtime_file)) return {};
  auto text = read_state_file(runtime_file);
  if (!text) return fail(SupervisorError::io(text.error()));
  std::fwrite(text->data(), 1, text->size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  return {};
}

}  // namespace tovena::supervisor

// The updater's verification and extraction steps on one archive, for
// bench/release-archive.bench.sh:
//   tovena_release_archive_bench sha256 <file>       the install's digest (shared hasher)
//   tovena_release_archive_bench sha256-8k <file>    the same in 8 KiB reads
//   tovena_release_archive_bench extract <zip> <dir> extract_zip_safe into <dir>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tovena/crypto.hpp"
#include "tovena/unique_fd.hpp"
#include "tovena/zip_reader.hpp"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "sha256" && argc == 3) {
    auto digest = tovena::sha256_file_hex(argv[2]);
    if (!digest) return std::fprintf(stderr, "%s\n", digest.error().c_str()), 1;
    std::printf("%s\n", digest->c_str());
    return 0;
  }
  if (mode == "sha256-8k" && argc == 3) {
    tovena::UniqueFd fd(::open(argv[2], O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) return 1;
    tovena::Sha256 hash;
    char buffer[8192];
    for (ssize_t n; (n = ::read(fd.get(), buffer, sizeof buffer)) > 0;) hash.update(std::string_view(buffer, static_cast<size_t>(n)));
    std::printf("%s\n", hash.finish_hex().c_str());
    return 0;
  }
  if (mode == "extract" && argc == 4) {
    std::filesystem::create_directories(argv[3]);
    auto done = tovena::extract_zip_safe(argv[2], argv[3]);
    if (!done) return std::fprintf(stderr, "%s\n", done.error().c_str()), 1;
    return 0;
  }
  std::fprintf(stderr, "usage: %s sha256|sha256-8k <file> | extract <zip> <dir>\n", argv[0]);
  return 2;
}

#pragma once
// Unpacking the verified update archive below one directory.
#include <filesystem>

#include "tovena/expected.hpp"

namespace tovena::updater {

// Writes every entry of the ZIP archive below `target` (which must exist),
// in archive order, and refuses ("zip entry escapes target") any entry whose
// name would lead outside it. Directories get 0777 before the umask; files
// get the entry's permission bits when it has a Unix mode, but never the
// setuid, setgid or sticky bit. A symbolic-link entry becomes a regular file
// holding the link's target text. A failure leaves what was written so far.
Status extract_zip_safe(const std::filesystem::path& archive, const std::filesystem::path& target);

}  // namespace tovena::updater

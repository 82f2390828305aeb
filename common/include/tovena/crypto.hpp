#pragma once
// Hashing and randomness over OpenSSL 3.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "tovena/expected.hpp"

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace tovena {

// SHA-256 as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);
Expected<std::string> sha256_file_hex(const std::filesystem::path& path);

// Incremental SHA-256, for data that arrives in pieces.
class Sha256 {
 public:
  Sha256();
  void update(std::string_view bytes);
  std::string finish_hex();

 private:
  struct Free {
    void operator()(EVP_MD_CTX* context) const;
  };
  std::unique_ptr<EVP_MD_CTX, Free> context_;
};

// A random version-4 UUID, hyphenated, lower case.
std::string uuid_v4();

std::string to_hex(std::string_view bytes);

// Base64 with the standard alphabet and "=" padding (RFC 4648), read
// strictly: padding must be there, and the last symbol may carry no bits
// beyond the data, so every byte string has exactly one accepted text.
Expected<std::string> base64_decode(std::string_view text);
std::string base64_encode(std::string_view bytes);

// Ed25519 (RFC 8032) over the message exactly as given. The key must be 32
// bytes that decode to a curve point, the signature 64 bytes.
Status verify_ed25519(std::string_view public_key, std::string_view message, std::string_view signature);

}  // namespace tovena

/*
 * Hashes bytes with SHA-256, converts to hex and to and from base64, checks Ed25519 signatures and
 * makes random UUIDs, with OpenSSL doing the hashing, curve arithmetic and randomness. The hash
 * helpers share one incremental hasher that is created, fed and finished once. Bad input to
 * decoding or verification comes back as an error value, while a failure to set up SHA-256 or to
 * get random bytes throws.
 */
#include "tovena/crypto.hpp"

#include <fcntl.h>
#include <openssl/bn.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "tovena/files.hpp"
#include "tovena/unique_fd.hpp"

namespace tovena {

void Sha256::Free::operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 is not available");
}

void Sha256::update(std::string_view bytes) { EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()); }

// Gives 64 lowercase hex characters for the 32 digest bytes. The context is finalised here, so the
// object takes no further update() and no second finish.
std::string Sha256::finish_hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_DigestFinal_ex(context_.get(), digest, &length);
  return to_hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

std::string sha256_hex(std::string_view bytes) {
  Sha256 hash;
  hash.update(bytes);
  return hash.finish_hex();
}

// Feeds the file to the hash piece by piece, so memory use does not grow with the file. A read
// error midway discards the partial hash.
Expected<std::string> sha256_file_hex(const std::filesystem::path& path) {
  Sha256 hash;
  if (auto read = read_file_chunks(path, [&](std::string_view piece) { hash.update(piece); }); !read)
    return unexpected(read.error());
  return hash.finish_hex();
}

std::string to_hex(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: a plain char of 0x80 or above may be negative and would index
  // before the table. 0xAF splits into 10 and 15, giving "af".
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

namespace {

// A symbol's position is its six-bit value; base64_value() is the inverse, so the two must agree.
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int base64_value(unsigned char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

std::string invalid_symbol(const char* what, unsigned char c, size_t offset) {
  return "Invalid " + std::string(what) + " " + std::to_string(c) + ", offset " + std::to_string(offset) + ".";
}

}  // namespace

// The order of the checks decides which error a text with several defects gets: foreign symbols
// (white space included), '=' before the end, length, padding count, leftover bits. Padding is
// required, and empty text decodes to an empty string.
Expected<std::string> base64_decode(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] != '=' && base64_value(static_cast<unsigned char>(text[i])) < 0)
      return unexpected(invalid_symbol("symbol", static_cast<unsigned char>(text[i]), i));
  size_t padding = 0;
  while (padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  const size_t symbols = text.size() - padding;
  if (auto inside = text.substr(0, symbols).find('='); inside != std::string_view::npos)
    return unexpected(invalid_symbol("symbol", '=', inside));
  if (text.size() % 4 != 0) return unexpected(std::string("Invalid input length"));
  if (padding > 2) return unexpected(std::string("Invalid padding"));
  std::string out;
  out.reserve(symbols / 4 * 3 + 2);
  // Symbols enter at the low end and a byte leaves once eight bits are held; older bits may run
  // off the top because at most 12 are still needed. "TWE=" gives 'M' with 4 bits held, then 'a'
  // with two zero bits left. "TWF=" leaves 01 there and is refused.
  uint32_t bits = 0;
  int held = 0;
  for (size_t i = 0; i < symbols; ++i) {
    bits = (bits << 6) | static_cast<uint32_t>(base64_value(static_cast<unsigned char>(text[i])));
    held += 6;
    if (held >= 8) {
      held -= 8;
      out += static_cast<char>((bits >> held) & 0xFF);
    }
  }
  // Bits left over belong to no byte; a canonical text leaves them zero.
  if (held > 0 && (bits & ((1u << held) - 1)) != 0)
    return unexpected(invalid_symbol("last symbol", static_cast<unsigned char>(text[symbols - 1]), symbols - 1));
  return out;
}

std::string base64_encode(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (size_t i = 0; i < bytes.size(); i += 3) {
    // Missing bytes count as zero bits and their symbols become '='. The single byte "M" (0x4D)
    // gives the values 19 and 16, so "TQ==".
    uint32_t chunk = static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << 16;
    if (i + 1 < bytes.size()) chunk |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) chunk |= static_cast<unsigned char>(bytes[i + 2]);
    out += kBase64Alphabet[(chunk >> 18) & 63];
    out += kBase64Alphabet[(chunk >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64Alphabet[(chunk >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kBase64Alphabet[chunk & 63] : '=';
  }
  return out;
}

namespace {

// These deleters let the functions below return early at any point without leaking OpenSSL
// objects.
struct BnFree {
  void operator()(BIGNUM* n) const { BN_free(n); }
};
struct BnCtxFree {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};
struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdContextFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// OpenSSL takes any 32 bytes as an Ed25519 key and only fails later, in
// the verification, when they name no curve point. Decompressing the point
// here (RFC 8032, 5.1.3) tells a broken key from a wrong signature.
bool is_ed25519_point(std::string_view key) {
  // The copy relies on the key being exactly 32 bytes, which verify_ed25519() checks first. The
  // bytes hold y in little-endian order with the parity of x in the topmost bit, so that bit is
  // taken off before y is read as a number.
  unsigned char y_bytes[32];
  std::copy(key.begin(), key.end(), y_bytes);
  const bool x_odd = (y_bytes[31] & 0x80) != 0;
  y_bytes[31] &= 0x7F;
  std::unique_ptr<BN_CTX, BnCtxFree> ctx(BN_CTX_new());
  Bn p(BN_new()), d(BN_new()), y(BN_lebin2bn(y_bytes, 32, nullptr)), y2(BN_new()), u(BN_new()), v(BN_new()),
      x2(BN_new()), e(BN_new()), t(BN_new());
  if (!ctx || !p || !d || !y || !y2 || !u || !v || !x2 || !e || !t) return false;
  // p = 2^255 - 19; d = -121665 / 121666 (mod p)
  bool ok = BN_set_word(p.get(), 1) && BN_lshift(p.get(), p.get(), 255) && BN_sub_word(p.get(), 19) &&
            BN_set_word(t.get(), 121666) && BN_mod_inverse(t.get(), t.get(), p.get(), ctx.get()) &&
            BN_set_word(d.get(), 121665) && BN_sub(d.get(), p.get(), d.get()) &&
            BN_mod_mul(d.get(), d.get(), t.get(), p.get(), ctx.get());
  // A y of p or more would be a second spelling of a smaller value, so it is refused.
  if (!ok || BN_cmp(y.get(), p.get()) >= 0) return false;
  // x^2 = (y^2 - 1) / (d y^2 + 1); a point exists when that is a square.
  ok = BN_mod_sqr(y2.get(), y.get(), p.get(), ctx.get()) && BN_copy(u.get(), y2.get()) && BN_one(t.get()) &&
       BN_mod_sub(u.get(), u.get(), t.get(), p.get(), ctx.get()) &&
       BN_mod_mul(v.get(), d.get(), y2.get(), p.get(), ctx.get()) &&
       BN_mod_add(v.get(), v.get(), t.get(), p.get(), ctx.get()) &&
       BN_mod_inverse(v.get(), v.get(), p.get(), ctx.get()) &&
       BN_mod_mul(x2.get(), u.get(), v.get(), p.get(), ctx.get());
  if (!ok) return false;
  // Zero has no odd counterpart, so a set parity bit is invalid here. This happens for y = 1,
  // where y^2 - 1 is zero.
  if (BN_is_zero(x2.get())) return !x_odd;
  // Euler's criterion: a square to the power (p - 1) / 2 is one.
  ok = BN_copy(e.get(), p.get()) && BN_sub_word(e.get(), 1) && BN_rshift1(e.get(), e.get()) &&
       BN_mod_exp(t.get(), x2.get(), e.get(), p.get(), ctx.get());
  return ok && BN_is_one(t.get());
}

}  // namespace

Status verify_ed25519(std::string_view public_key, std::string_view message, std::string_view signature) {
  if (public_key.size() != 32) return unexpected(std::string("Ed25519 public key must be 32 bytes"));
  if (signature.size() != 64) return unexpected(std::string("Ed25519 signature must be 64 bytes"));
  if (!is_ed25519_point(public_key)) return unexpected(std::string("Ed25519 public key is not a curve point"));
  std::unique_ptr<EVP_PKEY, PkeyFree> key(EVP_PKEY_new_raw_public_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char*>(public_key.data()), public_key.size()));
  std::unique_ptr<EVP_MD_CTX, MdContextFree> context(EVP_MD_CTX_new());
  // Ed25519 hashes internally, so no digest is named and the whole message goes in with a single
  // call.
  const bool verified =
      key && context && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1 &&
      EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                       reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
  ERR_clear_error();  // nothing of a failed check may linger for the next OpenSSL caller
  if (!verified) return unexpected(std::string("Ed25519 signature verification failed"));
  return {};
}

std::string uuid_v4() {
  unsigned char b[16];
  if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random bytes");
  // The high four bits of byte 6 carry the version and the top two bits of byte 8 the variant:
  // 0xAB becomes 0x4B, and 0xFF becomes 0xBF. The other 122 bits stay random.
  b[6] = static_cast<unsigned char>((b[6] & 0x0F) | 0x40);
  b[8] = static_cast<unsigned char>((b[8] & 0x3F) | 0x80);
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0], b[1],
                b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
  return text;
}

}  // namespace tovena

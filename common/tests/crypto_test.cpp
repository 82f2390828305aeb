/*
 * Checks base64 decoding and encoding, Ed25519 verification and the path component test against
 * chosen inputs, in many cases down to the error text. The Ed25519 fixture makes key pairs and
 * signatures with the openssl command line tool in a temporary directory, so they do not come from
 * the functions under test. Those tests therefore need openssl on the PATH.
 */
#include "tovena/crypto.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "tovena/files.hpp"

namespace tovena {
namespace {

TEST(Base64, StrictStandardAlphabetWithPadding) {
  // In "Zh==", h is 33, binary 100001: its upper two bits complete the byte and the lower four
  // must be 0, as in g, 32. The messages give symbols as decimal character codes: 104 is h, 61 is
  // =, 10 is the newline.
  struct Case {
    std::string text;
    const char* decoded;  // null: refused with `error`
    const char* error;
  } cases[] = {
      {"", "", nullptr},
      {"Zg==", "f", nullptr},
      {"Zm8=", "fo", nullptr},
      {"Zm9v", "foo", nullptr},
      {"+/+/", "\xFB\xFF\xBF", nullptr},
      {"Zg", nullptr, "Invalid input length"},           // padding left out
      {"Zh==", nullptr, "Invalid last symbol 104, offset 1."},  // stray bits after the byte
      {"Zm9=", nullptr, "Invalid last symbol 57, offset 2."},
      {"Z===", nullptr, "Invalid padding"},
      {"Zg===", nullptr, "Invalid input length"},
      {"Z=g=", nullptr, "Invalid symbol 61, offset 1."},  // padding inside the text
      {"Zm9v\n", nullptr, "Invalid symbol 10, offset 4."},
      {"-_-_", nullptr, "Invalid symbol 45, offset 0."},  // the URL-safe alphabet is another one
  };
  for (const auto& c : cases) {
    auto decoded = base64_decode(c.text);
    if (c.decoded) {
      ASSERT_TRUE(decoded) << c.text << ": " << decoded.error();
      EXPECT_EQ(*decoded, c.decoded) << c.text;
      // Encoding must give back the same text, so an accepted input is also the canonical one.
      EXPECT_EQ(base64_encode(*decoded), c.text);
    } else {
      ASSERT_FALSE(decoded) << c.text;
      EXPECT_EQ(decoded.error(), c.error) << c.text;
    }
  }
}

class Ed25519 : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run in parallel out of each other's directory.
    dir_ = std::filesystem::temp_directory_path() / ("tovena-ed25519-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    key_ = make_key("key.pem");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // A fresh key pair from the openssl tool; the raw public key is the last
  // 32 bytes of its DER form.
  std::string make_key(const std::string& name) {
    auto pem = dir_ / name;
    auto der = dir_ / (name + ".pub");
    run("openssl genpkey -algorithm ed25519 -out '" + pem.string() + "' && openssl pkey -in '" + pem.string() +
        "' -pubout -outform DER -out '" + der.string() + "'");
    // The DER form has 44 bytes: a 12-byte header that names the algorithm, then the 32 of the
    // key.
    return read_file(der)->substr(12);
  }
  std::string sign(const std::string& key_name, const std::string& message) {
    // The temporary stream closes at the end of the statement, so openssl finds the whole message.
    // With -rawin it takes the message itself, not a digest.
    std::ofstream(dir_ / "message", std::ios::binary) << message;
    run("openssl pkeyutl -sign -rawin -inkey '" + (dir_ / key_name).string() + "' -in '" + (dir_ / "message").string() +
        "' -out '" + (dir_ / "signature").string() + "'");
    return *read_file(dir_ / "signature");
  }
  // ASSERT_EQ returns from the function it stands in, so that function must return void.
  static void run(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

  std::filesystem::path dir_;
  std::string key_;
};

TEST_F(Ed25519, VerifiesOnlyTheSignedBytesUnderTheirKey) {
  const std::string message = "{\"version\":\"1.2.3\"}\n";
  const std::string signature = sign("key.pem", message);
  ASSERT_EQ(key_.size(), 32u);
  ASSERT_EQ(signature.size(), 64u);
  EXPECT_TRUE(verify_ed25519(key_, message, signature));

  EXPECT_EQ(verify_ed25519(key_, message.substr(0, message.size() - 1), signature).error(),
            "Ed25519 signature verification failed");  // no newline handling
  std::string flipped = signature;
  flipped[10] ^= 1;
  EXPECT_FALSE(verify_ed25519(key_, message, flipped));
  const std::string other = make_key("other.pem");
  EXPECT_FALSE(verify_ed25519(other, message, signature));
}

TEST_F(Ed25519, KeysThatAreNoCurvePoint) {
  const std::string signature = sign("key.pem", "m");
  // Keys hold y in little-endian order, with the sign of x in the top bit of byte 31. The three
  // keys have the full 32 bytes, so their value is what gets them refused, not their length.
  std::string y2(32, '\0');
  y2[0] = 2;  // y = 2 has no x on the curve
  std::string identity_with_sign(32, '\0');
  identity_with_sign[0] = 1;
  identity_with_sign[31] = static_cast<char>(0x80);  // x = 0 cannot be odd
  // p is 2^255 - 19. 2^255 - 1 is FF bytes with 7F on top, and 18 less turns the lowest byte into
  // ED.
  std::string above_p(32, static_cast<char>(0xFF));
  above_p[0] = static_cast<char>(0xED);
  above_p[31] = 0x7F;  // y = p is not reduced
  for (const auto& key : {y2, identity_with_sign, above_p})
    EXPECT_EQ(verify_ed25519(key, "m", signature).error(), "Ed25519 public key is not a curve point");
  EXPECT_FALSE(verify_ed25519(key_.substr(1), "m", signature));
  EXPECT_FALSE(verify_ed25519(key_, "m", signature.substr(1)));
}

TEST(PathComponent, OnlyOneEntryOfADirectory) {
  for (const char* name : {"1.2.3", "tovena-1.2.3-linux-x86_64.zip", "...", ".hidden"})
    EXPECT_TRUE(is_safe_path_component(name)) << name;
  // The explicit length 3 keeps the zero byte inside the name; built from a plain C string it
  // would end after "a".
  for (const std::string& name : std::vector<std::string>{"", ".", "..", "../x", "a/b", "a\\b", "/", std::string("a\0b", 3)})
    EXPECT_FALSE(is_safe_path_component(name)) << name;
}

}  // namespace
}  // namespace tovena

/*
 * Computes the window icon as a constant RGBA pixel array during compilation and hands it out with
 * its dimensions.
 */
#include <array>
#include <cstdint>

#include "context.hpp"

namespace tovena::context {

namespace {

constexpr int kSize = 32;

// A dark disc with a light "T", drawn at compile time.
constexpr std::array<std::uint8_t, kSize * kSize * 4> draw_icon() {
  std::array<std::uint8_t, kSize * kSize * 4> pixels{};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // Doubled coordinates measure from the pixel's centre without fractions: x = 0 gives -31 and
      // x = 31 gives 31. A corner yields 961 + 961 = 1922, above 32 * 32 = 1024, so it stays
      // outside and keeps its zeroed alpha.
      const int dx = 2 * x + 1 - kSize, dy = 2 * y + 1 - kSize;
      const bool inside = dx * dx + dy * dy <= kSize * kSize;
      const bool bar = y >= 8 && y < 12 && x >= 8 && x < 24;
      const bool stem = y >= 12 && y < 25 && x >= 14 && x < 18;
      std::uint8_t* p = &pixels[static_cast<std::size_t>((y * kSize + x) * 4)];
      if (!inside) continue;  // transparent corners
      if (bar || stem) {
        p[0] = 0xf8, p[1] = 0xfa, p[2] = 0xfc;
      } else {
        p[0] = 0x0f, p[1] = 0x17, p[2] = 0x2a;
      }
      p[3] = 0xff;
    }
  }
  return pixels;
}

constexpr auto kIcon = draw_icon();

}  // namespace

framework::WindowIcon window_icon() { return {kSize, kSize, kIcon}; }

}  // namespace tovena::context

/*
 * Turns a request path into a table entry, and an entry into bytes or a content type. A request
 * path is percent-decoded and tried under several names by binary search; choosing an entry does
 * not decompress it, which is a separate step. Lookup by exact key does both at once. The table
 * only views its entries, so their storage must outlive it and every entry pointer handed out.
 */
#include "assets.hpp"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>

#include "tovena/files.hpp"

namespace tovena::framework {

const AssetEntry* AssetTable::find(std::string_view key) const {
  // Needs the entries sorted by path in byte order, or present keys would be missed. The search
  // yields the first path not less than the key, possibly a different one, hence the equality
  // test.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const AssetEntry& entry, std::string_view k) { return entry.path < k; });
  if (it == entries_.end() || it->path != key) return nullptr;
  return &*it;
}

std::optional<std::string> AssetTable::get(std::string_view key) const {
  const AssetEntry* entry = find(key);
  if (entry == nullptr) return std::nullopt;
  auto bytes = brotli_decode(entry->compressed);
  // A damaged entry looks the same as an absent one here; the decoder's error text is dropped.
  if (!bytes) return std::nullopt;
  return std::move(bytes).value();
}

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Both digits must exist, so i + 2 must be a valid index: "%41" gives 4 * 16 + 1 = 65, "A".
    // Incomplete or non-hex escapes such as "%4" or "%zz" are copied as they stand.
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hex_value(text[i + 1]);
      int low = hex_value(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    bytes += text[i];
  }
  // Runs after all bytes are collected, because one character may span several escapes, as in
  // "%C3%A9".
  return to_utf8_lossy(bytes);
}

const AssetEntry* resolve_asset(const AssetTable& table, std::string_view request_path) {
  std::string_view raw = request_path;
  if (!raw.empty() && raw.back() == '/') raw.remove_suffix(1);
  std::string path = percent_decode(raw);
  if (!path.empty() && path.front() == '/') path.erase(0, 1);
  if (path.empty()) path = "index.html";

  const std::string key = "/" + path;
  // The order is the precedence: "/settings/" tries "/settings", "/settings.html",
  // "/settings/index.html" and last "/index.html", so an unknown path gets the start page.
  for (const std::string& candidate : {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
    if (const AssetEntry* entry = table.find(candidate)) return entry;
  }
  return nullptr;
}

Expected<std::string> brotli_decode(std::span<const std::uint8_t> compressed) {
  struct Free {
    void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
  };
  std::unique_ptr<BrotliDecoderState, Free> state(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!state) return unexpected(std::string("out of memory"));

  // Streaming through fixed 4 KiB windows keeps the decoder's working set
  // small whatever the size of the entry.
  constexpr std::size_t kChunk = 4096;
  std::array<std::uint8_t, kChunk> input{};
  std::array<std::uint8_t, kChunk> output{};
  std::string result;
  std::size_t offset = 0;
  std::size_t available_in = 0;
  const std::uint8_t* next_in = input.data();
  for (;;) {
    // Refills only once the window is used up, since the decoder may stop for lack of output space
    // with input still unread.
    if (available_in == 0 && offset < compressed.size()) {
      available_in = std::min(kChunk, compressed.size() - offset);
      std::copy_n(compressed.begin() + static_cast<std::ptrdiff_t>(offset), available_in, input.begin());
      offset += available_in;
      next_in = input.data();
    }
    std::size_t available_out = kChunk;
    std::uint8_t* next_out = output.data();
    auto status =
        BrotliDecoderDecompressStream(state.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    result.append(reinterpret_cast<const char*>(output.data()), kChunk - available_out);
    switch (status) {
      case BROTLI_DECODER_RESULT_SUCCESS:
        // Success must coincide with the end of the input, both in the window and beyond it.
        if (available_in != 0 || offset != compressed.size())
          return unexpected(std::string("brotli stream has trailing bytes"));
        return result;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        // Asking for more after everything was handed over means a cut-off stream; empty input
        // ends here too.
        if (offset == compressed.size()) return unexpected(std::string("brotli stream is truncated"));
        break;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        break;
      default:
        return unexpected(std::string("brotli stream is damaged: ") +
                          BrotliDecoderErrorString(BrotliDecoderGetErrorCode(state.get())));
    }
  }
}

std::string_view content_type_for(std::string_view path) {
  struct Kind {
    std::string_view extension;
    std::string_view type;
  };
  static constexpr Kind kKinds[] = {
      {".html", "text/html; charset=utf-8"},     {".js", "text/javascript; charset=utf-8"},
      {".mjs", "text/javascript; charset=utf-8"}, {".css", "text/css; charset=utf-8"},
      {".json", "application/json"},              {".svg", "image/svg+xml"},
      {".png", "image/png"},                      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},                    {".gif", "image/gif"},
      {".webp", "image/webp"},                    {".ico", "image/x-icon"},
      {".woff2", "font/woff2"},                   {".woff", "font/woff"},
      {".ttf", "font/ttf"},                       {".txt", "text/plain; charset=utf-8"},
      {".wasm", "application/wasm"},              {".webmanifest", "application/manifest+json"},
  };
  // Only the last segment is searched for a dot, so "/v1.2/readme" has no extension.
  auto slash = path.rfind('/');
  auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    auto extension = name.substr(dot);
    for (const auto& kind : kKinds) {
      // Only the path's side is lowercased, so the table must stay in lowercase; ".JS" then
      // matches ".js".
      if (extension.size() == kind.extension.size() &&
          std::equal(extension.begin(), extension.end(), kind.extension.begin(),
                     [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
        return kind.type;
    }
  }
  return "application/octet-stream";
}

}  // namespace tovena::framework

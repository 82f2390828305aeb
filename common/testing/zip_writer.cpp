/*
 * Builds ZIP archives in memory and writes them to disk. For an entry, make_zip packs the content
 * through compress, appends a local header, the name and the packed data to the output, and
 * collects a matching central directory record in a second string. That string and the end record
 * follow the last entry, as ZIP requires. The codec helpers wrap zlib, bzip2, liblzma and zstd and
 * throw std::runtime_error on failure.
 */
#include "zip_writer.hpp"

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <fstream>
#include <stdexcept>

namespace tovena::testing {

namespace {

uint32_t crc32(const std::string& data) {
  uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char c : data) {
    crc ^= c;
    // 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the polynomial is
    // XORed in just for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put16(std::string& out, uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
// Low half first keeps ZIP's little-endian order: 0x04034b50 becomes the bytes 50 4B 03 04, which
// begin with "PK".
void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

std::string deflate_raw(const std::string& data) {
  z_stream stream{};
  // Window bits of -15 ask zlib for raw Deflate without its own header and checksum, as ZIP
  // entries need.
  if (deflateInit2(&stream, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) throw std::runtime_error("deflate");
  std::string out(deflateBound(&stream, data.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = static_cast<uInt>(data.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  // deflateBound made the buffer big enough for a single Z_FINISH call. The status is tested after
  // deflateEnd so that a throw does not leak the zlib state.
  const int status = deflate(&stream, Z_FINISH);
  out.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate");
  return out;
}

std::string bzip2(const std::string& data) {
  // bzip2 can grow its input, so the buffer gets 1 % plus 600 bytes extra: 1000 bytes get 1610.
  // The call then replaces size with the length used.
  unsigned int size = static_cast<unsigned int>(data.size() + data.size() / 100 + 600);
  std::string out(size, '\0');
  if (BZ2_bzBuffToBuffCompress(out.data(), &size, const_cast<char*>(data.data()), static_cast<unsigned>(data.size()), 9, 0,
                               30) != BZ_OK)
    throw std::runtime_error("bzip2");
  out.resize(size);
  return out;
}

std::string xz(const std::string& data) {
  std::string out(lzma_stream_buffer_bound(data.size()), '\0');
  size_t used = 0;
  if (lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(data.data()), data.size(),
                              reinterpret_cast<uint8_t*>(out.data()), &used, out.size()) != LZMA_OK)
    throw std::runtime_error("xz");
  out.resize(used);
  return out;
}

// ZIP's LZMA: a 4-byte header (encoder version, size of the properties),
// the 5 LZMA1 properties, then the raw stream, which ends with an end marker.
std::string lzma_zip(const std::string& data) {
  lzma_options_lzma options;
  if (lzma_lzma_preset(&options, 6)) throw std::runtime_error("lzma");
  lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
  uint8_t properties[5];
  if (lzma_properties_encode(&filters[0], properties) != LZMA_OK) throw std::runtime_error("lzma");
  // 100 bytes of input get 1174 of room; output that did not fit would make the encoder return an
  // error and this function throw.
  std::string out(data.size() + data.size() / 2 + 1024, '\0');
  size_t used = 0;
  if (lzma_raw_buffer_encode(filters, nullptr, reinterpret_cast<const uint8_t*>(data.data()), data.size(),
                             reinterpret_cast<uint8_t*>(out.data()), &used, out.size()) != LZMA_OK)
    throw std::runtime_error("lzma");
  out.resize(used);
  // The explicit length 4 keeps the final zero byte, which a plain C string would lose; 05 00 is
  // the little-endian size of the properties.
  return std::string("\x09\x14\x05\x00", 4) + std::string(reinterpret_cast<const char*>(properties), 5) + out;
}

std::string zstandard(const std::string& data) {
  std::string out(ZSTD_compressBound(data.size()), '\0');
  const size_t used = ZSTD_compress(out.data(), out.size(), data.data(), data.size(), 3);
  if (ZSTD_isError(used)) throw std::runtime_error("zstd");
  out.resize(used);
  return out;
}

std::string compress(ZipMethod method, const std::string& data) {
  switch (method) {
    case ZipMethod::Stored: return data;
    case ZipMethod::Deflate:
    case ZipMethod::Deflate64: return deflate_raw(data);
    case ZipMethod::Bzip2: return bzip2(data);
    case ZipMethod::Lzma: return lzma_zip(data);
    case ZipMethod::Zstandard: return zstandard(data);
    case ZipMethod::Xz: return xz(data);
  }
  throw std::runtime_error("unknown ZIP method");
}

}  // namespace

std::string make_zip(const std::vector<ZipFixtureEntry>& entries) {
  std::string out, directory;
  for (const auto& e : entries) {
    // Taken before the local header is appended, because the directory record must point at that
    // header.
    const uint32_t offset = static_cast<uint32_t>(out.size());
    const uint32_t crc = crc32(e.content);
    const uint32_t size = static_cast<uint32_t>(e.content.size());
    const std::string packed = compress(e.method, e.content);
    const uint32_t packed_size = static_cast<uint32_t>(packed.size());
    const uint16_t method = static_cast<uint16_t>(e.method);
    // The ZIP version a reader needs, as ten times major plus minor: 20 is 2.0, 63 is 6.3.
    const uint32_t needed = e.method == ZipMethod::Stored || e.method == ZipMethod::Deflate ? 20
                            : e.method == ZipMethod::Deflate64                             ? 21
                            : e.method == ZipMethod::Bzip2                                 ? 46
                                                                                           : 63;
    // Bit 1 with LZMA: the stream ends with an end marker.
    const uint16_t flags = static_cast<uint16_t>((e.utf8_flag ? 0x0800 : 0) | (e.method == ZipMethod::Lzma ? 0x0002 : 0));
    put32(out, 0x04034b50);
    put16(out, needed);
    put16(out, flags);
    put16(out, method);
    put16(out, 0);
    put16(out, 0x21);
    put32(out, crc);
    put32(out, packed_size);
    put32(out, size);
    put16(out, static_cast<uint32_t>(e.name.size()));
    put16(out, 0);
    out += e.name;
    out += packed;

    put32(directory, 0x02014b50);
    // The high byte names the host system, which tells a reader how to take the external
    // attributes: 3 with version 20 gives 0x0314.
    put16(directory, (static_cast<uint32_t>(e.made_on) << 8) | needed);
    put16(directory, needed);
    put16(directory, flags);
    put16(directory, method);
    put16(directory, 0);
    put16(directory, 0x21);
    put32(directory, crc);
    put32(directory, packed_size);
    put32(directory, size);
    put16(directory, static_cast<uint32_t>(e.name.size()));
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put16(directory, 0);
    put32(directory, e.external_attributes);
    put32(directory, offset);
    directory += e.name;
  }
  const uint32_t directory_offset = static_cast<uint32_t>(out.size());
  out += directory;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  // Entries on this disk, then in total; equal, as there is one disk. The fields have 16 bits, so
  // an archive must stay below 65536 entries.
  put16(out, static_cast<uint32_t>(entries.size()));
  put16(out, static_cast<uint32_t>(entries.size()));
  put32(out, static_cast<uint32_t>(directory.size()));
  put32(out, directory_offset);
  put16(out, 0);
  return out;
}

void write_zip(const std::filesystem::path& path, const std::vector<ZipFixtureEntry>& entries) {
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream closes at the end of the statement, so a reader can open the file right
  // after the call.
  std::ofstream(path, std::ios::binary) << make_zip(entries);
}

}  // namespace tovena::testing

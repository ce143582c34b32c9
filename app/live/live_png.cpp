#include "app/live/live_png.h"

#include <zlib.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace live {
namespace {

void putWord(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += char((value >> shift) & 0xff);
}

void putChunk(std::string& out, const char* type, const std::string& data) {
  putWord(out, std::uint32_t(data.size()));
  const std::size_t start = out.size();
  out.append(type, 4);
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  putWord(out, std::uint32_t(crc32(0, bytes, uInt(out.size() - start))));
}

// `rows`: each row's filter byte (0, none) and its pixels; `colourType` 2
// (RGB) or 3 (palette, given as PLTE).
std::string png(int width, int height, int colourType, const std::string& palette, const std::vector<Bytef>& rows) {
  std::string header;
  putWord(header, std::uint32_t(width));
  putWord(header, std::uint32_t(height));
  header += {char(8), char(colourType), char(0), char(0), char(0)};
  // Kept from one picture to the next: the view asks for many.
  static thread_local std::vector<Bytef> packed;
  packed.resize(compressBound(uLong(rows.size())));
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 8, Z_RLE);
  stream.next_in = const_cast<Bytef*>(rows.data());
  stream.avail_in = uInt(rows.size());
  stream.next_out = packed.data();
  stream.avail_out = uInt(packed.size());
  deflate(&stream, Z_FINISH);
  const std::string data(reinterpret_cast<const char*>(packed.data()), stream.total_out);
  deflateEnd(&stream);
  std::string out = "\x89PNG\r\n\x1a\n";
  putChunk(out, "IHDR", header);
  if (!palette.empty()) putChunk(out, "PLTE", palette);
  putChunk(out, "IDAT", data);
  putChunk(out, "IEND", "");
  return out;
}

// Each palette colour's index by one of its channels, the first in which
// the palette's colours all differ (the lesson's differ in green, and in
// blue): a composed pixel's index is then one look-up.
struct ChannelIndex {
  int channel = 0;  // 0 red, 1 green, 2 blue
  std::array<std::uint8_t, 256> index{};
};

ChannelIndex channelIndex() {
  for (int channel = 0; channel < 3; ++channel) {
    ChannelIndex found{channel, {}};
    std::array<bool, 256> taken{};
    bool distinct = true;
    for (int i = 0; i < runtime::kPaletteSize; ++i) {
      const runtime::Rgb& colour = runtime::kPalette[std::size_t(i)];
      const std::uint8_t value = channel == 0 ? colour.r : channel == 1 ? colour.g : colour.b;
      distinct = distinct && !taken[value];
      taken[value] = true;
      found.index[value] = std::uint8_t(i);
    }
    if (distinct) return found;
  }
  throw std::logic_error("no channel tells the palette's colours apart");
}

}  // namespace

std::string screenPng(const runtime::Screen& screen) {
  static const ChannelIndex byChannel = channelIndex();
  // Kept from one screen to the next, as the packed bytes are.
  static thread_local std::vector<std::uint8_t> rgb(runtime::kRgbFrameBytes);
  static thread_local std::vector<Bytef> rows(std::size_t(runtime::kScreenWidth + 1) * runtime::kScreenHeight);
  screen.compose(std::span<std::uint8_t, runtime::kRgbFrameBytes>(rgb.data(), rgb.size()));
  std::string palette;
  for (const runtime::Rgb& colour : runtime::kPalette) palette += {char(colour.r), char(colour.g), char(colour.b)};
  const std::uint8_t* in = rgb.data() + byChannel.channel;
  Bytef* out = rows.data();
  for (int y = 0; y < runtime::kScreenHeight; ++y) {
    *out++ = 0;  // the row's filter: none
    for (int x = 0; x < runtime::kScreenWidth; ++x, in += 3) *out++ = byChannel.index[*in];
  }
  return png(runtime::kScreenWidth, runtime::kScreenHeight, 3, palette, rows);
}

std::string rgbPng(std::span<const std::uint8_t> rgb, int width, int height) {
  std::vector<Bytef> rows;
  rows.reserve((std::size_t(width) * 3 + 1) * std::size_t(height));
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);
    const auto row = rgb.subspan(std::size_t(y) * std::size_t(width) * 3, std::size_t(width) * 3);
    rows.insert(rows.end(), row.begin(), row.end());
  }
  return png(width, height, 2, "", rows);
}

}  // namespace live

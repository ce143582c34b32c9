/*
 * Encodes RGB pixels as PNG through libpng into a C++ stream, and can find out beforehand which
 * filter libpng picks for each row. Both jobs share write(): writeRgbPng calls it at the default
 * compression, while pngRowFilters encodes a band uncompressed into memory, unpacks its pixel data
 * and reads the filter byte that leads each row. The filters of all bands, joined in row order,
 * can then be given to writeRgbPng.
 */
#include "app/pictures/rgb_png.h"

#include <png.h>
#include <zlib.h>

#include <sstream>
#include <string>

namespace app {

namespace {

// A failed write leaves through png_error, which does not return here but jumps to the setjmp in
// write().
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::ostream*>(png_get_io_ptr(png));
  if (!out->write(reinterpret_cast<const char*>(data), std::streamsize(length))) png_error(png, "write failed");
}

void flushBytes(png_structp png) { static_cast<std::ostream*>(png_get_io_ptr(png))->flush(); }

constexpr int kFilterBits[] = {PNG_FILTER_NONE, PNG_FILTER_SUB, PNG_FILTER_UP, PNG_FILTER_AVG, PNG_FILTER_PAETH};

// `level` is zlib's; the filters, when given, are each row's.
bool write(std::ostream& out, std::span<const std::uint8_t> rgb, int width, int height, int level,
           std::span<const std::uint8_t> filters) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null `png` gives a null `info` too, so this one test covers both failures.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Errors that libpng raises in the calls below come back here, so the structures are freed on
  // this path as well.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &out, writeBytes, flushBytes);
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (level != Z_DEFAULT_COMPRESSION) png_set_compression_level(png, level);
  png_write_info(png, info);
  const std::size_t stride = std::size_t(width) * 3;
  for (int y = 0; y < height; ++y) {
    // The first row starts the compression with all filters on, as without
    // `filters`: libpng then keeps the row above for any filter, and
    // compresses as for filtered rows.
    if (y > 0 && !filters.empty()) png_set_filter(png, PNG_FILTER_TYPE_BASE, kFilterBits[filters[std::size_t(y)] % 5]);
    png_write_row(png, const_cast<png_bytep>(rgb.data() + std::size_t(y) * stride));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bool(out);
}

std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
  // Each char passes through uint8_t first, or a byte from 0x80 up could be sign-extended over the
  // higher ones.
  return std::uint32_t(std::uint8_t(bytes[at])) << 24 | std::uint32_t(std::uint8_t(bytes[at + 1])) << 16 |
         std::uint32_t(std::uint8_t(bytes[at + 2])) << 8 | std::uint32_t(std::uint8_t(bytes[at + 3]));
}

}  // namespace

bool writeRgbPng(std::ostream& out, std::span<const std::uint8_t> rgb, int width, int height,
                 std::span<const std::uint8_t> filters) {
  // The filters are looked up by row, so there must be one for each row or none.
  if (!filters.empty() && filters.size() != std::size_t(height)) return false;
  return write(out, rgb, width, height, Z_DEFAULT_COMPRESSION, filters);
}

// The band uncompressed, from the row above it on, and the filter bytes read
// back from its pixel data.
std::vector<std::uint8_t> pngRowFilters(std::span<const std::uint8_t> rgb, int width, int first, int count) {
  // A row's filter depends on the row above, so that one is encoded too: first 10 and count 5
  // encode rows 9 to 14.
  const int above = first > 0 ? 1 : 0;
  const int rows = count + above;
  const std::size_t stride = std::size_t(width) * 3;
  std::ostringstream out;
  if (!write(out, rgb.subspan(std::size_t(first - above) * stride, std::size_t(rows) * stride), width, rows,
             Z_NO_COMPRESSION, {}))
    return {};
  const std::string png = out.str();
  std::string compressed;
  // Chunks start after the 8-byte signature. Each has 12 bytes around its data (length, type,
  // checksum), so one with 100 bytes of data moves `at` on by 112. The IDAT pieces joined make one
  // zlib stream.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::size_t length = bigEndian(png, at);
    if (png.compare(at + 4, 4, "IDAT") == 0) compressed.append(png, at + 8, length);
    at += 12 + length;
  }
  std::vector<std::uint8_t> filtered(std::size_t(rows) * (stride + 1));
  uLongf size = uLongf(filtered.size());
  if (uncompress(filtered.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()), uLong(compressed.size())) !=
          Z_OK ||
      size != filtered.size())
    return {};
  std::vector<std::uint8_t> filters(std::size_t(count), 0);
  // The extra row above is skipped; its own choice was made without its predecessor.
  for (int y = 0; y < count; ++y) filters[std::size_t(y)] = filtered[std::size_t(y + above) * (stride + 1)];
  return filters;
}

}  // namespace app

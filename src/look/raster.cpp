/*
 * Draws indexed triangles into a pixel array in memory and saves that array as a PNG. Draw scales
 * the corners and FillTriangle blends them in list order, so later triangles lie over earlier
 * ones. WritePng builds the file from the inside out: filtered rows, then a zlib stream, then
 * checksummed chunks.
 */
#include "look/raster.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>

namespace rb::look {

// Sizes below 1 become 1, so there is at least one pixel. The pixel count reads _width and
// _height, which therefore must stay declared before _pixels.
Raster::Raster(int i_width, int i_height)
    : _width(std::max(1, i_width)),
      _height(std::max(1, i_height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height)) {}

void Raster::Clear(Rgba i_color) { std::fill(_pixels.begin(), _pixels.end(), i_color); }

Rgba Raster::At(int i_x, int i_y) const {
  // Outside the raster the answer is a default Rgba, not an error.
  if (i_x < 0 || i_y < 0 || i_x >= _width || i_y >= _height) return {};
  return _pixels[static_cast<std::size_t>(i_y) * static_cast<std::size_t>(_width) +
                 static_cast<std::size_t>(i_x)];
}

int Raster::CountDifferent(Rgba i_background) const {
  return static_cast<int>(std::count_if(_pixels.begin(), _pixels.end(), [&](const Rgba& p) { return !(p == i_background); }));
}

void Raster::Draw(const DrawList& i_list, float i_scale) {
  const auto& v = i_list.vertices();
  const auto& idx = i_list.indices();
  // Leftover indices that do not make a full triangle are ignored: 7 indices draw 2 triangles.
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    FillTriangle(v[static_cast<std::size_t>(idx[i])], v[static_cast<std::size_t>(idx[i + 1])],
                 v[static_cast<std::size_t>(idx[i + 2])], i_scale);
  }
}

void Raster::FillTriangle(const Vertex& i_a, const Vertex& i_b, const Vertex& i_c, float i_scale) {
  const float ax = i_a.x * i_scale, ay = i_a.y * i_scale;
  const float bx = i_b.x * i_scale, by = i_b.y * i_scale;
  const float cx = i_c.x * i_scale, cy = i_c.y * i_scale;
  // Twice the signed area. Its sign depends on the winding, and dividing the weights by it makes
  // both windings fill alike.
  const float area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  // A triangle squeezed to a line covers no area, and its inverse would blow up the weights.
  if (std::fabs(area) < 1e-8f) return;
  // The bounding box is cut to the raster, so the pixel writes need no further bounds check and a
  // triangle fully outside leaves the loops empty.
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
  const int x1 = std::min(_width - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
  const int y1 = std::min(_height - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
  const float inv = 1.f / area;
  // Top-left fill rule: a pixel centre on an edge shared by two triangles is filled once.
  auto topLeft = [&](float i_fromX, float i_fromY, float i_toX, float i_toY) {
    const float dx = i_toX - i_fromX, dy = i_toY - i_fromY;
    // Edges are first turned to one winding. Two triangles on either side of an edge then run
    // along it in opposite directions, and the test below accepts just one of them.
    const bool ccw = area > 0.f;
    const float ex = ccw ? dx : -dx, ey = ccw ? dy : -dy;
    return (ey == 0.f && ex < 0.f) || ey > 0.f;
  };
  const bool tl0 = topLeft(bx, by, cx, cy), tl1 = topLeft(cx, cy, ax, ay), tl2 = topLeft(ax, ay, bx, by);
  for (int y = y0; y <= y1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    for (int x = x0; x <= x1; ++x) {
      const float px = static_cast<float>(x) + 0.5f;
      // The weights are the shares of the three corners at the pixel centre and sum to 1. For
      // corners (0,0), (4,0), (0,4) the centre (0.5,0.5) gives 0.75, 0.125 and 0.125. A negative
      // weight means the centre lies outside.
      const float w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) * inv;
      const float w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) * inv;
      const float w2 = 1.f - w0 - w1;
      if (w0 < 0.f || w1 < 0.f || w2 < 0.f) continue;
      if ((w0 == 0.f && !tl0) || (w1 == 0.f && !tl1) || (w2 == 0.f && !tl2)) continue;
      auto mix = [&](std::uint8_t a, std::uint8_t b, std::uint8_t c) { return w0 * a + w1 * b + w2 * c; };
      const float sa = mix(i_a.color.a, i_b.color.a, i_c.color.a) / 255.f;
      if (sa <= 0.f) continue;
      Rgba& d = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                        static_cast<std::size_t>(x)];
      // Straight alpha: a source of 200 at half opacity over 100 gives 150.
      auto blend = [&](std::uint8_t dst, float src) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(src * sa + dst * (1.f - sa)), 0L, 255L));
      };
      d.r = blend(d.r, mix(i_a.color.r, i_b.color.r, i_c.color.r));
      d.g = blend(d.g, mix(i_a.color.g, i_b.color.g, i_c.color.g));
      d.b = blend(d.b, mix(i_a.color.b, i_b.color.b, i_c.color.b));
      // Coverage adds up: an opaque pixel stays at 255, and a clear one takes the source's alpha.
      d.a = static_cast<std::uint8_t>(std::clamp(std::lround((sa + d.a / 255.f * (1.f - sa)) * 255.f), 0L, 255L));
    }
  }
}

namespace {

// The CRC-32 that PNG uses, with its byte table built on the first call. Passing an earlier result
// as i_crc continues that checksum over more data.
std::uint32_t Crc32(const std::uint8_t* i_data, std::size_t i_size, std::uint32_t i_crc = 0) {
  static const std::array<std::uint32_t, 256> s_table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = i_crc ^ 0xFFFFFFFFu;
  for (std::size_t i = 0; i < i_size; ++i) c = s_table[(c ^ i_data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutU32(std::vector<std::uint8_t>& o_out, std::uint32_t i_value) {
  // High byte first, as PNG and the zlib checksum want it: 258 becomes 0, 0, 1, 2.
  for (int s = 24; s >= 0; s -= 8) o_out.push_back(static_cast<std::uint8_t>(i_value >> s));
}

// The length counts the data alone, while the checksum covers the four type letters as well.
void Chunk(std::vector<std::uint8_t>& o_out, const char* i_type, const std::vector<std::uint8_t>& i_data) {
  PutU32(o_out, static_cast<std::uint32_t>(i_data.size()));
  std::vector<std::uint8_t> body(i_type, i_type + 4);
  body.insert(body.end(), i_data.begin(), i_data.end());
  o_out.insert(o_out.end(), body.begin(), body.end());
  PutU32(o_out, Crc32(body.data(), body.size()));
}

}  // namespace

bool Raster::WritePng(const std::string& i_path) const {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(_height) * static_cast<std::size_t>(_width * 4 + 1));
  for (int y = 0; y < _height; ++y) {
    // Each row starts with its filter type, 0 for unfiltered, which is the extra byte per row in
    // the reserve above.
    raw.push_back(0);
    for (int x = 0; x < _width; ++x) {
      const Rgba& p = _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                              static_cast<std::size_t>(x)];
      // Alpha is written as opaque whatever the pixel holds.
      raw.insert(raw.end(), {p.r, p.g, p.b, 255});
    }
  }
  // zlib stream of stored blocks.
  std::vector<std::uint8_t> z{0x78, 0x01};
  // Adler-32 of the uncompressed bytes, which closes the zlib stream.
  std::uint32_t s1 = 1, s2 = 0;
  for (std::uint8_t b : raw) {
    s1 = (s1 + b) % 65521u;
    s2 = (s2 + s1) % 65521u;
  }
  for (std::size_t off = 0; off < raw.size() || off == 0;) {
    // A stored block has a 16-bit length, so 100000 bytes become blocks of 65535 and 34465.
    const std::size_t len = std::min<std::size_t>(65535, raw.size() - off);
    const bool last = off + len >= raw.size();
    z.push_back(last ? 1 : 0);
    // The length goes low byte first, followed by its complement: 5 is written as 05 00 FA FF.
    z.push_back(static_cast<std::uint8_t>(len & 0xFF));
    z.push_back(static_cast<std::uint8_t>(len >> 8));
    z.push_back(static_cast<std::uint8_t>(~len & 0xFF));
    z.push_back(static_cast<std::uint8_t>((~len >> 8) & 0xFF));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(off), raw.begin() + static_cast<std::ptrdiff_t>(off + len));
    off += len;
    if (last) break;
  }
  PutU32(z, (s2 << 16) | s1);

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(_width));
  PutU32(header, static_cast<std::uint32_t>(_height));
  // Eight bits per channel, colour with alpha, then the standard compression and filter methods
  // and no interlacing.
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  std::ofstream file(i_path, std::ios::binary);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return static_cast<bool>(file);
}

}  // namespace rb::look

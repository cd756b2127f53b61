#pragma once
// RedrawMask: the pixels of a frame to draw again, as a grid of square tiles. Boxes of what
// changed mark the tiles they touch, so a thousand small moving pieces redraw the tiles
// around them instead of the box around all of them. Finish() turns the tiles into spans per
// tile row (for the rasteriser, which writes only inside them) and into rectangles (for
// what SDL draws through a clip).
#include <cstddef>
#include <span>
#include <vector>

namespace rb::sdl {

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

class RedrawMask {
 public:
  static constexpr int kTile = 16;

  // A half-open run of pixel columns.
  struct Span {
    int x0 = 0;
    int x1 = 0;
  };

  // Nothing marked, for an output of i_width x i_height pixels.
  void Reset(int i_width, int i_height);
  // Marks the tiles touching pixels [i_x0, i_x1) x [i_y0, i_y1), clipped to the output.
  void AddBox(int i_x0, int i_y0, int i_x1, int i_y1);
  void AddAll();
  // Marks what i_other marks (same size).
  void Add(const RedrawMask& i_other);
  // Unmarks the tiles i_tiles flags: one byte a tile, row by row, as this mask's grid (a
  // list of another size is ignored).
  void Remove(std::span<const unsigned char> i_tiles);

  bool empty() const { return _marked == 0; }
  bool all() const { return _marked > 0 && _marked == _columns * _rows; }

  // Builds the spans and rectangles; the queries below read them.
  void Finish();
  // The marked runs of pixel row i_y (empty outside the output). Inline: the rasteriser asks
  // for every row it writes.
  std::span<const Span> Row(int i_y) const {
    if (i_y < 0 || i_y >= _height || _rowStart.size() != static_cast<std::size_t>(_rows) + 1) return {};
    const auto ty = static_cast<std::size_t>(i_y / kTile);
    const auto first = static_cast<std::size_t>(_rowStart[ty]);
    return {_spans.data() + first, static_cast<std::size_t>(_rowStart[ty + 1]) - first};
  }
  // True when any pixel of [i_x0, i_x1] x [i_y0, i_y1] (inclusive) is marked.
  bool Touches(int i_x0, int i_y0, int i_x1, int i_y1) const;
  // Disjoint rectangles covering the marked pixels exactly.
  const std::vector<PixelRect>& rects() const { return _rects; }
  // The box around them, and how many pixels they hold.
  PixelRect bounds() const;
  long long pixels() const { return _pixels; }

 private:
  int _width = 0;
  int _height = 0;
  int _columns = 0;
  int _rows = 0;
  int _marked = 0;
  long long _pixels = 0;
  std::vector<unsigned char> _tiles;
  std::vector<Span> _spans;
  std::vector<int> _rowStart;  // _spans of tile row r: [_rowStart[r], _rowStart[r + 1])
  std::vector<PixelRect> _rects;
};

}  // namespace rb::sdl

/*
 * Marks are kept as one byte per tile, and each change to them also adjusts _marked, which empty()
 * and all() read directly. Reset sizes the grid, the Add calls and Remove edit it, and Finish
 * derives the spans, rectangles and pixel count from it. Row, Touches, bounds and pixels read only
 * those derived results, so marks changed after Finish stay invisible to them until it runs again.
 */
#include "sdl/redraw_mask.hpp"

#include <algorithm>

namespace rb::sdl {

void RedrawMask::Reset(int i_width, int i_height) {
  _width = std::max(0, i_width);
  _height = std::max(0, i_height);
  // Rounds up so a partial tile at the edge is covered: width 720 gives 45 columns, 721 gives 46.
  _columns = (_width + kTile - 1) / kTile;
  _rows = (_height + kTile - 1) / kTile;
  _tiles.assign(static_cast<std::size_t>(_columns) * static_cast<std::size_t>(_rows), 0);
  _marked = 0;
  _pixels = 0;
  _spans.clear();
  _rowStart.assign(static_cast<std::size_t>(_rows) + 1, 0);
  _rects.clear();
}

void RedrawMask::AddBox(int i_x0, int i_y0, int i_x1, int i_y1) {
  const int x0 = std::max(0, i_x0), y0 = std::max(0, i_y0);
  const int x1 = std::min(_width, i_x1), y1 = std::min(_height, i_y1);
  if (x0 >= x1 || y0 >= y1) return;
  // The box ends are exclusive, so the last tile is that of the pixel before: a box ending at 32
  // stops in tile 1.
  const int tx1 = (x1 - 1) / kTile, ty1 = (y1 - 1) / kTile;
  for (int ty = y0 / kTile; ty <= ty1; ++ty) {
    unsigned char* row = &_tiles[static_cast<std::size_t>(ty) * static_cast<std::size_t>(_columns)];
    for (int tx = x0 / kTile; tx <= tx1; ++tx) {
      _marked += row[tx] == 0 ? 1 : 0;
      row[tx] = 1;
    }
  }
}

void RedrawMask::AddAll() {
  std::fill(_tiles.begin(), _tiles.end(), static_cast<unsigned char>(1));
  _marked = _columns * _rows;
}

void RedrawMask::Add(const RedrawMask& i_other) {
  if (i_other._tiles.size() != _tiles.size()) return;
  for (std::size_t i = 0; i < _tiles.size(); ++i) {
    _marked += _tiles[i] == 0 && i_other._tiles[i] != 0 ? 1 : 0;
    _tiles[i] = static_cast<unsigned char>(_tiles[i] | i_other._tiles[i]);
  }
}

void RedrawMask::Remove(std::span<const unsigned char> i_tiles) {
  if (i_tiles.size() != _tiles.size()) return;
  for (std::size_t i = 0; i < _tiles.size(); ++i) {
    if (_tiles[i] == 0 || i_tiles[i] == 0) continue;
    _tiles[i] = 0;
    --_marked;
  }
}

void RedrawMask::Finish() {
  _spans.clear();
  _rects.clear();
  _pixels = 0;
  _rowStart.assign(static_cast<std::size_t>(_rows) + 1, 0);
  // Rectangles still growing downwards: those whose run the next row repeats go on.
  std::vector<std::size_t> open, next;
  for (int ty = 0; ty < _rows; ++ty) {
    _rowStart[static_cast<std::size_t>(ty)] = static_cast<int>(_spans.size());
    const unsigned char* row = &_tiles[static_cast<std::size_t>(ty) * static_cast<std::size_t>(_columns)];
    const int y = ty * kTile;
    // The bottom row may be cut short: at height 100, tile row 6 starts at 96 and is 4 pixels
    // high.
    const int h = std::min(kTile, _height - y);
    next.clear();
    for (int tx = 0; tx < _columns;) {
      if (row[tx] == 0) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end < _columns && row[end] != 0) ++end;
      const Span span{tx * kTile, std::min(_width, end * kTile)};
      _spans.push_back(span);
      _pixels += static_cast<long long>(span.x1 - span.x0) * h;
      // A rectangle grows only if the row directly above had a run with the same left edge and
      // width. Runs within a row never overlap, so at most one open rectangle matches.
      const auto same = std::find_if(open.begin(), open.end(), [&](std::size_t i_rect) {
        return _rects[i_rect].x == span.x0 && _rects[i_rect].w == span.x1 - span.x0;
      });
      if (same != open.end()) {
        _rects[*same].h += h;
        next.push_back(*same);
      } else {
        _rects.push_back({span.x0, y, span.x1 - span.x0, h});
        next.push_back(_rects.size() - 1);
      }
      tx = end;
    }
    std::swap(open, next);
  }
  _rowStart[static_cast<std::size_t>(_rows)] = static_cast<int>(_spans.size());
}

bool RedrawMask::Touches(int i_x0, int i_y0, int i_x1, int i_y1) const {
  const int y0 = std::max(0, i_y0), y1 = std::min(_height - 1, i_y1);
  // Testing y0 <= y1 rejects a box below the output that shares its last tile: at height 100 with
  // i_y0 105, both ends divide to tile 6.
  for (int ty = y0 / kTile; y0 <= y1 && ty <= y1 / kTile; ++ty) {
    for (const Span& s : Row(ty * kTile)) {
      if (s.x0 <= i_x1 && s.x1 > i_x0) return true;
    }
  }
  return false;
}

PixelRect RedrawMask::bounds() const {
  if (_rects.empty()) return {};
  int x0 = _rects.front().x, y0 = _rects.front().y, x1 = x0, y1 = y0;
  for (const PixelRect& r : _rects) {
    x0 = std::min(x0, r.x);
    y0 = std::min(y0, r.y);
    x1 = std::max(x1, r.x + r.w);
    y1 = std::max(y1, r.y + r.h);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace rb::sdl

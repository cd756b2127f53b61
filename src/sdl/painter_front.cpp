// The Painter's front layer: the screens in front of the world kept as one premultiplied
// layer, so a frame where only the world moves (the fighter breathing behind a panel) lays
// the kept layer over the redrawn pixels instead of drawing every panel and text again.
//
// The layer is drawn by the same commands as ever, into the direct surface cleared to
// transparent black: our blend and SDL's both then leave premultiplied pixels. The whole
// frame and a part of it go through the same layer and the same blend, so they agree pixel
// for pixel.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "sdl/painter.hpp"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rb::sdl {
namespace {

PixelRect Within(const PixelRect& i_rect, int i_width, int i_height) {
  const int x0 = std::max(i_rect.x, 0), y0 = std::max(i_rect.y, 0);
  const int x1 = std::min(i_rect.x + i_rect.w, i_width), y1 = std::min(i_rect.y + i_rect.h, i_height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// x / 255 as (x + 128) * 257 >> 16, as the rasteriser's blend divides.
inline std::uint32_t Div255(std::uint32_t i_x) { return ((i_x + 128u) * 257u) >> 16; }

// One premultiplied pixel over one pixel behind it.
inline std::uint32_t Over(std::uint32_t i_front, std::uint32_t i_back) {
  const std::uint32_t a = i_front >> 24;
  if (a == 0u) return i_back;
  if (a == 255u) return i_front;
  const std::uint32_t inv = 255u - a;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t c = ((i_front >> shift) & 0xFFu) + Div255(((i_back >> shift) & 0xFFu) * inv);
    out |= std::min(c, 255u) << shift;
  }
  return out;
}

// Pixels [0, i_count) of a row: i_front laid over io_back.
inline void OverRow(const std::uint32_t* i_front, std::uint32_t* io_back, int i_count) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  const __m128i k255 = _mm_set1_epi16(255);
  const __m128i k128 = _mm_set1_epi16(128);
  const __m128i k257 = _mm_set1_epi16(257);
  for (; x + 4 <= i_count; x += 4) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(i_front + x));
    const __m128i alpha = _mm_and_si128(p, opaque);
    // Nothing in front (most of the screen), or all of it opaque: no blend.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, opaque)) == 0xFFFF) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(io_back + x), p);
      continue;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(io_back + x));
    // Lanes b, g, r, a of two pixels; each pixel's alpha spread over its four lanes.
    const auto half = [&](__m128i i_p, __m128i i_d) {
      __m128i a = _mm_shufflelo_epi16(i_p, _MM_SHUFFLE(3, 3, 3, 3));
      a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
      const __m128i inv = _mm_sub_epi16(k255, a);
      const __m128i t = _mm_add_epi16(_mm_mullo_epi16(i_d, inv), k128);
      return _mm_add_epi16(i_p, _mm_mulhi_epu16(t, k257));
    };
    const __m128i lo = half(_mm_unpacklo_epi8(p, zero), _mm_unpacklo_epi8(d, zero));
    const __m128i hi = half(_mm_unpackhi_epi8(p, zero), _mm_unpackhi_epi8(d, zero));
    // Saturated to 255, as the one-pixel form clamps.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(io_back + x), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; x < i_count; ++x) io_back[x] = Over(i_front[x], io_back[x]);
}

bool SameClip(const PixelRect& i_a, const PixelRect& i_b) {
  return i_a.x == i_b.x && i_a.y == i_b.y && i_a.w == i_b.w && i_a.h == i_b.h;
}

}  // namespace

bool Painter::FrontLayered() const {
  return _frontLayer && _direct != nullptr && _frame.front > 0 && _direct->w == _frame.width &&
         _direct->h == _frame.height;
}

PixelRect Painter::ClipBefore(const Frame& i_frame, std::size_t i_at) {
  PixelRect clip{-1, -1, -1, -1};  // none set: the canvas
  for (std::size_t i = std::min(i_at, i_frame.commands.size()); i > 0; --i) {
    if (i_frame.commands[i - 1].kind == Command::Kind::CLIP) return i_frame.commands[i - 1].clip;
  }
  return clip;
}

void Painter::FillPixels(const RedrawMask& i_mask, std::uint32_t i_value) {
  SDL_RenderFlush(_renderer);
  const bool locked = SDL_MUSTLOCK(_direct) && SDL_LockSurface(_direct) == 0;
  auto* base = static_cast<std::uint8_t*>(_direct->pixels);
  for (const PixelRect& region : i_mask.rects()) {
    const PixelRect r = Within(region, _direct->w, _direct->h);
    for (int y = r.y; y < r.y + r.h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(base + y * _direct->pitch) + r.x;
      std::fill(row, row + r.w, i_value);
    }
  }
  if (locked) SDL_UnlockSurface(_direct);
}

namespace {

constexpr int kTile = RedrawMask::kTile;
// Front pixels at least this opaque count as opaque (see KeepFront).
constexpr std::uint32_t kOpaqueFrom = 253u;

// Calls i_each(tile x, tile y, the tile's pixels within i_rect) for the tiles i_rect covers
// (the mask's rectangles are made of whole tiles, cut at the output's edge).
template <typename Each>
void ForTiles(const PixelRect& i_rect, Each&& i_each) {
  for (int ty = i_rect.y / kTile; ty * kTile < i_rect.y + i_rect.h; ++ty) {
    for (int tx = i_rect.x / kTile; tx * kTile < i_rect.x + i_rect.w; ++tx) {
      const int x0 = std::max(tx * kTile, i_rect.x), y0 = std::max(ty * kTile, i_rect.y);
      const int x1 = std::min((tx + 1) * kTile, i_rect.x + i_rect.w), y1 = std::min((ty + 1) * kTile, i_rect.y + i_rect.h);
      i_each(tx, ty, PixelRect{x0, y0, x1 - x0, y1 - y0});
    }
  }
}

}  // namespace

void Painter::KeepFront(const RedrawMask& i_mask) {
  SDL_RenderFlush(_renderer);
  const bool locked = SDL_MUSTLOCK(_direct) && SDL_LockSurface(_direct) == 0;
  auto* base = static_cast<std::uint8_t*>(_direct->pixels);
  for (const PixelRect& region : i_mask.rects()) {
    ForTiles(Within(region, _direct->w, _direct->h), [&](int i_tx, int i_ty, const PixelRect& i_part) {
      auto& tile = _front[static_cast<std::size_t>(i_ty) * static_cast<std::size_t>(_frontColumns) + static_cast<std::size_t>(i_tx)];
      bool clear = true;
      for (int y = i_part.y; clear && y < i_part.y + i_part.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + y * _direct->pitch) + i_part.x;
        clear = std::all_of(row, row + i_part.w, [](std::uint32_t i_p) { return i_p == 0u; });
      }
      unsigned char& opaque =
          _frontOpaque[static_cast<std::size_t>(i_ty) * static_cast<std::size_t>(_frontColumns) + static_cast<std::size_t>(i_tx)];
      opaque = 0;
      if (clear) {
        tile.reset();
        return;
      }
      if (!tile) tile = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(kTile * kTile));
      bool covers = true;
      for (int y = i_part.y; y < i_part.y + i_part.h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(base + y * _direct->pitch) + i_part.x;
        std::uint32_t* kept = &tile[static_cast<std::size_t>((y - i_ty * kTile) * kTile + (i_part.x - i_tx * kTile))];
        for (int x = 0; x < i_part.w; ++x) {
          std::uint32_t p = row[x];
          // SDL's blend loses a step of alpha over an opaque pixel (a text on a panel): it
          // stays opaque, as drawn straight the world would not show through there.
          if (p >> 24 >= kOpaqueFrom) p |= 0xFF000000u;
          covers = covers && p >> 24 == 0xFFu;
          kept[x] = p;
        }
      }
      // The part is the whole tile within the output: laid over anything it shows itself alone.
      opaque = covers ? 1 : 0;
    });
  }
  if (locked) SDL_UnlockSurface(_direct);
}

void Painter::CompositeFront(const RedrawMask& i_mask) {
  SDL_RenderFlush(_renderer);
  const bool locked = SDL_MUSTLOCK(_direct) && SDL_LockSurface(_direct) == 0;
  auto* base = static_cast<std::uint8_t*>(_direct->pixels);
  for (const PixelRect& region : i_mask.rects()) {
    ForTiles(Within(region, _direct->w, _direct->h), [&](int i_tx, int i_ty, const PixelRect& i_part) {
      const auto& tile = _front[static_cast<std::size_t>(i_ty) * static_cast<std::size_t>(_frontColumns) + static_cast<std::size_t>(i_tx)];
      if (!tile) return;  // the screens leave it clear
      for (int y = i_part.y; y < i_part.y + i_part.h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(base + y * _direct->pitch) + i_part.x;
        OverRow(&tile[static_cast<std::size_t>((y - i_ty * kTile) * kTile + (i_part.x - i_tx * kTile))], row, i_part.w);
      }
    });
  }
  if (locked) SDL_UnlockSurface(_direct);
}

bool Painter::EndFrameWithFront(bool i_everything) {
  _worldMasked = false;
  const int w = _frame.width, h = _frame.height;
  const std::size_t count = _frame.commands.size();
  const std::size_t front = std::min(_frame.front, count);
  const bool layered = _frame.layer > 0 && _frame.layer <= front;
  bool whole = i_everything || !_hasShown || !Changed(_shown, _shown.commands.size(), _frame, count, _mask);
  const bool shifted = layered && (_frame.shiftX != 0 || _frame.shiftY != 0);
  // The scenery moved on screen (a quake): every pixel behind the screens changes.
  if (!whole && layered && (_frame.shiftX != _shown.shiftX || _frame.shiftY != _shown.shiftY)) _mask.AddAll();
  const bool any = whole || !_mask.empty();
  _layerMask.Reset(w, h);
  _frontMask.Reset(w, h);
  if (any && !whole && layered) {
    if (!_layerValid || _shown.layer == 0 || !Changed(_shown, _shown.layer, _frame, _frame.layer, _layerMask)) {
      whole = true;
    } else {
      AddLayerChanges();
    }
  }
  // The layer kept is the one of the frame shown: it is drawn again where the screens
  // changed, and what lies behind them there too. A frame drawn whole for what lies behind
  // (the camera moved) keeps it as it is.
  bool frontWhole = true;
  const int columns = (w + RedrawMask::kTile - 1) / RedrawMask::kTile, rows = (h + RedrawMask::kTile - 1) / RedrawMask::kTile;
  const std::size_t tiles = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  if (any && _frontValid && _hasShown && _shown.front > 0 && _frontColumns == columns && _front.size() == tiles &&
      SameClip(ClipBefore(_shown, _shown.front), ClipBefore(_frame, front))) {
    frontWhole = !Changed(_shown, _shown.commands.size(), _frame, count, _frontMask, _shown.front, front);
  }
  if (frontWhole) {
    _frontMask.Reset(w, h);
    _frontMask.AddAll();
    whole = whole || any;
  } else if (!whole) {
    _mask.Add(_frontMask);
  }
  if (whole) {
    _mask.Reset(w, h);
    _mask.AddAll();
    if (layered) _layerMask.AddAll();
  }
  _mask.Finish();
  _layerMask.Finish();
  _frontMask.Finish();
  if (any) {
    const std::size_t pixels = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    if (layered) {
      _layer.resize(pixels);
      if (!_layerMask.empty()) {
        Replay(_frame, _layerMask, 0, _frame.layer);
        CopyLayer(_layerMask, true);
      }
    }
    _layerValid = layered;
    if (_frontColumns != columns || _front.size() != tiles) {
      _front.clear();
      _front.resize(tiles);
      _frontOpaque.assign(tiles, 0);
      _frontColumns = columns;
    }
    if (!_frontMask.empty()) {
      // The screens alone over transparent black come out premultiplied.
      FillPixels(_frontMask, 0u);
      Replay(_frame, _frontMask, front, count);
      KeepFront(_frontMask);
    }
    _frontValid = true;
    // Behind an opaque tile of the screens the world does not show: it is not drawn there
    // (the fighter breathing behind a panel costs nothing).
    _worldMask = _mask;
    _worldMask.Remove(_frontOpaque);
    _worldMask.Finish();
    if (shifted) {
      MoveLayer(_worldMask);
      Replay(_frame, _worldMask, _frame.layer, front);
    } else if (layered) {
      CopyLayer(_worldMask, false);
      Replay(_frame, _worldMask, _frame.layer, front);
    } else {
      Replay(_frame, _worldMask, 0, front);
    }
    // The screens go over what was drawn, and where they or the kept scenery were drawn into
    // the surface; a whole frame everywhere, as the surface may hold anything.
    if (!whole) {
      _drawMask = _worldMask;
      _drawMask.Add(_frontMask);
      _drawMask.Add(_layerMask);
      _drawMask.Finish();
      std::swap(_mask, _drawMask);
    }
    CompositeFront(_mask);
    _worldMasked = true;
    // Nothing that shows changed: nothing to send.
    if (_mask.empty()) return Shown(false, whole, layered);
  }
  return Shown(any, whole, layered);
}

Painter::Motion Painter::LastMotion(float i_step, int i_colourStep) const {
  // After EndFrame _shown is the frame it drew and _frame the one before.
  Motion out;
  const Frame& a = _frame;
  const Frame& b = _shown;
  if (!_partial || a.commands.size() != b.commands.size() || a.width != b.width || a.height != b.height ||
      !(a.background == b.background) || _newTextures) {
    return out;
  }
  // A point behind an opaque part of the screens, where it was and where it is, shows no
  // motion.
  const auto hidden = [&](const look::Vertex& i_was, const look::Vertex& i_is) {
    if (!_worldMasked || _frontColumns <= 0 || _frontOpaque.size() != _front.size()) return false;
    const auto opaqueAt = [&](float i_x, float i_y) {
      if (!(i_x >= 0.f && i_y >= 0.f && i_x < static_cast<float>(b.width) && i_y < static_cast<float>(b.height))) return false;
      constexpr auto tile = static_cast<std::size_t>(kTile);
      const std::size_t tx = static_cast<std::size_t>(i_x) / tile, ty = static_cast<std::size_t>(i_y) / tile;
      const std::size_t at = ty * static_cast<std::size_t>(_frontColumns) + tx;
      return at < _frontOpaque.size() && _frontOpaque[at] != 0;
    };
    return opaqueAt(i_was.x, i_was.y) && opaqueAt(i_is.x, i_is.y);
  };
  for (std::size_t i = 0; i < a.commands.size(); ++i) {
    const Command& ca = a.commands[i];
    const Command& cb = b.commands[i];
    if (ca.kind != cb.kind) return out;
    if (ca.kind != Command::Kind::TRIANGLES) {
      // A text that moved or changed, or a clip: more than a motion.
      if (!Same(a, ca, b, cb)) return out;
      continue;
    }
    if (ca.count != cb.count || ca.indexCount != cb.indexCount ||
        std::memcmp(&a.indices[ca.firstIndex], &b.indices[cb.firstIndex], ca.indexCount * sizeof(int)) != 0) {
      return out;
    }
    if (std::memcmp(&a.vertices[ca.first], &b.vertices[cb.first], ca.count * sizeof(look::Vertex)) == 0) continue;
    for (std::size_t v = 0; v < ca.count; ++v) {
      const look::Vertex& va = a.vertices[ca.first + v];
      const look::Vertex& vb = b.vertices[cb.first + v];
      if (std::memcmp(&va, &vb, sizeof va) == 0 || (i < b.front && hidden(va, vb))) continue;
      const float d = std::max(std::fabs(va.x - vb.x), std::fabs(va.y - vb.y));
      const int colour = std::max({std::abs(va.color.r - vb.color.r), std::abs(va.color.g - vb.color.g),
                                   std::abs(va.color.b - vb.color.b), std::abs(va.color.a - vb.color.a)});
      ++out.moved;
      if (!(d <= i_step) || colour > i_colourStep) ++out.fast;
    }
  }
  out.only = true;
  return out;
}

}  // namespace rb::sdl

/*
 * Records a frame as a list of commands in output pixels, then draws it where it differs from the
 * frame shown before, or whole when that cannot be told. BeginFrame comes first, since it sizes
 * the letterbox the drawing calls convert with. The drawing calls and SetClip append commands, and
 * MarkLayer closes the part that can be kept as pixels. EndFrame compares the two frames, gathers
 * the changed places in a mask and has Replay draw the commands there. Shown then swaps the
 * frames, so the new one is the base of the next comparison.
 */
#include "sdl/painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace rb::sdl {

// The casts to SDL_Vertex in Replay depend on this. It checks the size alone, so the order of the
// fields has to match as well: position, colour, texture coordinates.
static_assert(sizeof(look::Vertex) == sizeof(SDL_Vertex), "the look's vertices go to SDL as they are");

namespace {

// Rectangles that do not meet give a size of 0, not a negative one: 0 to 10 against 20 to 30 gives
// x 20 and a width of max(0, 10 - 20) = 0.
PixelRect Intersect(const PixelRect& i_a, const PixelRect& i_b) {
  const int x0 = std::max(i_a.x, i_b.x), y0 = std::max(i_a.y, i_b.y);
  const int x1 = std::min(i_a.x + i_a.w, i_b.x + i_b.w), y1 = std::min(i_a.y + i_a.h, i_b.y + i_b.h);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool SameRect(const PixelRect& i_a, const PixelRect& i_b) {
  return i_a.x == i_b.x && i_a.y == i_b.y && i_a.w == i_b.w && i_a.h == i_b.h;
}

// The output pixels the canvas covers (the rest are the letterbox's bars).
PixelRect CanvasPixels(int i_width, int i_height) {
  // Edges are rounded outwards so a partly covered pixel counts as canvas. An output of 1000 x
  // 1280 has scale 1 and offset 140, so the canvas covers x 140 to 860.
  const Letterbox box(i_width, i_height);
  const engine::Vec2 a = box.ToPixels({0.f, 0.f});
  const engine::Vec2 b = box.ToPixels({Letterbox::kCanvasWidth, Letterbox::kCanvasHeight});
  const int x = static_cast<int>(std::floor(a.x)), y = static_cast<int>(std::floor(a.y));
  return PixelRect{x, y, std::max(0, static_cast<int>(std::ceil(b.x)) - x), std::max(0, static_cast<int>(std::ceil(b.y)) - y)};
}

void SetSdlClip(SDL_Renderer* i_renderer, const PixelRect& i_clip) {
  SDL_Rect r{i_clip.x, i_clip.y, i_clip.w, i_clip.h};
  // SDL reads an empty clip as no clip: keep one pixel outside the output instead.
  if (r.w <= 0 || r.h <= 0) r = {-2, -2, 1, 1};
  SDL_RenderSetClipRect(i_renderer, &r);
}

}  // namespace

// Empties the lists but leaves size and background alone; BeginFrame sets those right after. The
// vectors keep their memory, so a steady scene does not allocate again each frame.
void Painter::Frame::Clear() {
  commands.clear();
  vertices.clear();
  indices.clear();
  layer = 0;
  shiftX = 0;
  shiftY = 0;
  front = 0;
}

// i_directTarget may be null. Triangles then go through SDL instead of straight into the surface,
// no layer is kept, and EndFrame turns any change into a whole redraw.
Painter::Painter(SDL_Renderer* i_renderer, SDL_Surface* i_directTarget)
    : _renderer(i_renderer), _direct(i_directTarget) {}

// Starts a new recording at the renderer's present size, falling back to the canvas's own 720 x
// 1280 when SDL gives no usable one. The closing SetClip makes the first command a clip of the
// whole canvas, so Replay has one in force from the start.
void Painter::BeginFrame(look::Rgba i_background) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = static_cast<int>(Letterbox::kCanvasWidth);
    h = static_cast<int>(Letterbox::kCanvasHeight);
  }
  _box = Letterbox(w, h);
  _frame.Clear();
  _frame.background = i_background;
  _frame.width = w;
  _frame.height = h;
  SetClip(nullptr);
}

// Null means the whole canvas. A given clip is cut to the canvas first, so nothing can be drawn on
// the bars, and is then rounded outwards: at scale 1.5 and offset 0, x from 1 to 11 becomes 1.5 to
// 16.5 and is kept as pixels 1 to 17.
void Painter::SetClip(const engine::ui::Rect* i_clip) {
  engine::ui::Rect canvas{0.f, 0.f, Letterbox::kCanvasWidth, Letterbox::kCanvasHeight};
  if (i_clip != nullptr) canvas = engine::ui::Rect::Intersect(canvas, *i_clip);
  const engine::Vec2 a = _box.ToPixels({canvas.x, canvas.y});
  const engine::Vec2 b = _box.ToPixels({canvas.xMax(), canvas.yMax()});
  PixelRect r;
  r.x = static_cast<int>(std::floor(a.x));
  r.y = static_cast<int>(std::floor(a.y));
  r.w = std::max(0, static_cast<int>(std::ceil(b.x)) - r.x);
  r.h = std::max(0, static_cast<int>(std::ceil(b.y)) - r.y);
  _clip = r;
  Command c;
  c.kind = Command::Kind::CLIP;
  c.clip = r;
  _frame.commands.push_back(c);
}

// The layer is copied pixel for pixel between the surface and _layer, which works only if the
// surface has exactly the frame's size.
bool Painter::KeepsLayer() const {
  return _direct != nullptr && _direct->w == _frame.width && _direct->h == _frame.height;
}

// Everything recorded so far becomes the layer, and later commands lie in front of it. With a kept
// layer the shift is just noted for MoveLayer; otherwise the recorded points are moved here. Clips
// stay put in both cases, as they bound the place on screen and not the drawing.
void Painter::MarkLayer(engine::Vec2 i_shift) {
  _frame.layer = _frame.commands.size();
  const auto whole = [](float i_v) {
    return std::isfinite(i_v) ? static_cast<int>(std::lround(std::clamp(i_v, -4096.f, 4096.f))) : 0;
  };
  // The shift becomes whole pixels so the kept layer can be moved by copying: 3 canvas units at
  // scale 1.5 are 4.5 and round to 5. A value that is not finite counts as 0.
  const int dx = whole(i_shift.x * _box.scale()), dy = whole(i_shift.y * _box.scale());
  if (dx == 0 && dy == 0) return;
  if (KeepsLayer()) {
    _frame.shiftX = dx;
    _frame.shiftY = dy;
    return;
  }
  // Drawn whole every time anyway: the layer's points move instead.
  const auto fx = static_cast<float>(dx), fy = static_cast<float>(dy);
  for (std::size_t i = 0; i < _frame.layer; ++i) {
    Command& c = _frame.commands[i];
    switch (c.kind) {
      case Command::Kind::CLIP: break;
      case Command::Kind::TEXTURE:
        c.dst[0] += fx;
        c.dst[1] += fy;
        break;
      case Command::Kind::TRIANGLES:
      case Command::Kind::TURNED_TEXTURE:
        for (std::size_t v = c.first; v < c.first + c.count; ++v) {
          _frame.vertices[v].x += fx;
          _frame.vertices[v].y += fy;
        }
        break;
    }
  }
}

void Painter::MarkFront() { _frame.front = _frame.commands.size(); }

// Copies the triangles into the frame with their points turned into output pixels, so the caller's
// arrays are not needed afterwards. i_indexBase is what the caller's indices count from, for a
// piece taken out of a larger list.
void Painter::DrawTriangles(std::span<const look::Vertex> i_vertices, std::span<const int> i_indices, int i_indexBase) {
  if (i_vertices.empty() || i_indices.size() < 3) return;
  Command c;
  c.kind = Command::Kind::TRIANGLES;
  c.first = _frame.vertices.size();
  c.count = i_vertices.size();
  c.firstIndex = _frame.indices.size();
  // Indices left over after the last full triangle are dropped: 8 become 6.
  c.indexCount = i_indices.size() / 3 * 3;
  const float s = _box.scale();
  const engine::Vec2 o = _box.offset();
  for (look::Vertex v : i_vertices) {
    v.x = o.x + v.x * s;
    v.y = o.y + v.y * s;
    _frame.vertices.push_back(v);
  }
  // Stored indices count from the command's own first vertex, not from the start of the frame's
  // list. Same can therefore compare them byte by byte even when earlier commands have grown or
  // shrunk.
  if (i_indexBase == 0) {
    _frame.indices.insert(_frame.indices.end(), i_indices.begin(), i_indices.begin() + static_cast<std::ptrdiff_t>(c.indexCount));
  } else {
    for (std::size_t i = 0; i < c.indexCount; ++i) _frame.indices.push_back(i_indices[i] - i_indexBase);
  }
  _frame.commands.push_back(c);
}

// The position and pivot are in canvas units but the width and height are already output pixels,
// so they are not scaled. A turn under 0.01 degrees is recorded as an upright copy; a larger one
// becomes four turned corners that carry the tint in their colours.
void Painter::DrawTexture(SDL_Texture* i_texture, engine::Vec2 i_topLeft, int i_width, int i_height, look::Rgba i_tint,
                          float i_degrees, engine::Vec2 i_pivot) {
  if (i_texture == nullptr || i_width <= 0 || i_height <= 0 || i_tint.a == 0) return;
  const engine::Vec2 p = _box.ToPixels(i_topLeft);
  Command c;
  c.texture = i_texture;
  c.tint = i_tint;
  if (std::fabs(i_degrees) < 0.01f) {
    c.kind = Command::Kind::TEXTURE;
    // Whole pixels keep small text sharp.
    c.dst[0] = std::round(p.x);
    c.dst[1] = std::round(p.y);
    c.dst[2] = static_cast<float>(i_width);
    c.dst[3] = static_cast<float>(i_height);
    _frame.commands.push_back(c);
    return;
  }
  const engine::Vec2 pivot = _box.ToPixels(i_pivot);
  const float r = i_degrees * engine::Mathf::Deg2Rad;
  const float co = std::cos(r), sn = std::sin(r);
  // Turns a point about the pivot in output pixels. With y down a positive angle is clockwise: at
  // 90 degrees a point 10 to the right of the pivot ends up 10 below it.
  const auto turn = [&](engine::Vec2 q) {
    const engine::Vec2 d = q - pivot;
    return engine::Vec2{pivot.x + d.x * co - d.y * sn, pivot.y + d.x * sn + d.y * co};
  };
  const float w = static_cast<float>(i_width), h = static_cast<float>(i_height);
  const engine::Vec2 corners[4] = {turn(p), turn({p.x + w, p.y}), turn({p.x + w, p.y + h}), turn({p.x, p.y + h})};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  c.kind = Command::Kind::TURNED_TEXTURE;
  c.first = _frame.vertices.size();
  c.count = 4;
  for (int k = 0; k < 4; ++k) _frame.vertices.push_back({corners[k].x, corners[k].y, i_tint, uv[k][0], uv[k][1]});
  _frame.commands.push_back(c);
}

void Painter::FillRect(const engine::ui::Rect& i_rect, look::Rgba i_color) {
  const look::Vertex v[4] = {{i_rect.x, i_rect.y, i_color, 0, 0},
                             {i_rect.xMax(), i_rect.y, i_color, 0, 0},
                             {i_rect.xMax(), i_rect.yMax(), i_color, 0, 0},
                             {i_rect.x, i_rect.yMax(), i_color, 0, 0}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(v, indices);
}

// Compares what was recorded, byte by byte, with each command read against its own frame's lists.
// Textures are compared by pointer, so new pixels in an old texture go unseen here; compare in
// Changed handles that through _newTextures.
bool Painter::Same(const Frame& i_a, const Command& i_ca, const Frame& i_b, const Command& i_cb) {
  if (i_ca.kind != i_cb.kind) return false;
  switch (i_ca.kind) {
    case Command::Kind::CLIP: return SameRect(i_ca.clip, i_cb.clip);
    case Command::Kind::TEXTURE:
      return i_ca.texture == i_cb.texture && i_ca.tint == i_cb.tint && std::memcmp(i_ca.dst, i_cb.dst, sizeof i_ca.dst) == 0;
    case Command::Kind::TRIANGLES:
      // Indices come first, and the shared case below then checks the vertices. The count test has
      // to precede memcmp so that it stays within both lists.
      if (i_ca.indexCount != i_cb.indexCount ||
          std::memcmp(&i_a.indices[i_ca.firstIndex], &i_b.indices[i_cb.firstIndex], i_ca.indexCount * sizeof(int)) != 0) {
        return false;
      }
      [[fallthrough]];
    case Command::Kind::TURNED_TEXTURE:
      return i_ca.texture == i_cb.texture && i_ca.tint == i_cb.tint && i_ca.count == i_cb.count &&
             std::memcmp(&i_a.vertices[i_ca.first], &i_b.vertices[i_cb.first], i_ca.count * sizeof(look::Vertex)) == 0;
  }
  return false;
}

// Grows the box to take in a point. A point that is not finite leaves the edges alone and only
// clears the flag, because no rectangle could stand for it.
void Painter::Box::Add(float i_x, float i_y) {
  if (!std::isfinite(i_x) || !std::isfinite(i_y)) {
    finite = false;
    return;
  }
  if (!any) {
    x0 = x1 = i_x;
    y0 = y1 = i_y;
    any = true;
    return;
  }
  x0 = std::min(x0, i_x);
  y0 = std::min(y0, i_y);
  x1 = std::max(x1, i_x);
  y1 = std::max(y1, i_y);
}

// Two opposite corners are enough to take in the whole of the other box. Its finite flag is
// carried over even when it holds no points.
void Painter::Box::Add(const Box& i_other) {
  finite = finite && i_other.finite;
  if (!i_other.any) return;
  Add(i_other.x0, i_other.y0);
  Add(i_other.x1, i_other.y1);
}

// Puts a changed box into the mask Changed is filling. A box that is not finite cannot be marked,
// so it sets _changeFinite to false and Changed then reports that the whole frame is needed.
void Painter::AddChange(const Box& i_box) {
  _changeAny = _changeAny || i_box.any || !i_box.finite;
  if (!i_box.finite) {
    _changeFinite = false;
    return;
  }
  if (!i_box.any || _changeMask == nullptr) return;
  // A margin for pixels a filtered texture or a sloping edge reaches past its points.
  const int x0 = static_cast<int>(std::floor(std::max(i_box.x0, -1e6f))) - 2;
  // Rounded outwards and then widened by 2: a left edge at 10.4 gives 8, and a right edge at 19.2
  // gives 22.
  const int y0 = static_cast<int>(std::floor(std::max(i_box.y0, -1e6f))) - 2;
  const int x1 = static_cast<int>(std::ceil(std::min(i_box.x1, 1e6f))) + 2;
  const int y1 = static_cast<int>(std::ceil(std::min(i_box.y1, 1e6f))) + 2;
  _changeMask->AddBox(x0, y0, x1, y1);
}

namespace {

// The three corners of triangle i_t of a triangles command; an index out of range reads as
// a corner at the origin.
void Corners(const std::vector<look::Vertex>& i_vertices, const std::vector<int>& i_indices, std::size_t i_first,
             std::size_t i_count, std::size_t i_firstIndex, std::size_t i_t, look::Vertex (&o_corners)[3]) {
  for (std::size_t k = 0; k < 3; ++k) {
    const int v = i_indices[i_firstIndex + i_t * 3 + k];
    o_corners[k] = v >= 0 && static_cast<std::size_t>(v) < i_count ? i_vertices[i_first + static_cast<std::size_t>(v)]
                                                                   : look::Vertex{};
  }
}

}  // namespace

// Finds which triangles differ between two versions of one command and marks those alone. If one
// triangle is inserted at place 40 of 100 different ones, head is 40 and tail 60, so nothing is
// left of the old list and one triangle of the new. With equal counts the middle is compared place
// by place.
void Painter::ChangedTriangles(const Frame& i_before, const Command& i_a, const Frame& i_now, const Command& i_b) {
  const std::size_t na = i_a.indexCount / 3, nb = i_b.indexCount / 3;
  look::Vertex ta[3], tb[3];
  // Compares the corners themselves and not their indices, so renumbered vertices still count as
  // alike. It also leaves both triangles in ta and tb for the code that follows.
  const auto load = [&](std::size_t i_ta, std::size_t i_tb) {
    Corners(i_before.vertices, i_before.indices, i_a.first, i_a.count, i_a.firstIndex, i_ta, ta);
    Corners(i_now.vertices, i_now.indices, i_b.first, i_b.count, i_b.firstIndex, i_tb, tb);
    return std::memcmp(ta, tb, sizeof ta) == 0;
  };
  const auto add = [](Box& io_box, const look::Vertex (&i_corners)[3]) {
    for (const look::Vertex& v : i_corners) io_box.Add(v.x, v.y);
  };
  // Triangles alike at both ends; what lies between changed.
  const std::size_t least = std::min(na, nb);
  std::size_t head = 0;
  while (head < least && load(head, head)) ++head;
  // Limited to what head left over, so that no triangle is counted at both ends.
  std::size_t tail = 0;
  while (tail < least - head && load(na - 1 - tail, nb - 1 - tail)) ++tail;
  // Each triangle that changed marks where it was and where it is: a thousand pieces in
  // flight redraw the tiles around them, not the box around all of them.
  if (na != nb) {
    for (std::size_t t = head; t < na - tail; ++t) {
      Box box;
      Corners(i_before.vertices, i_before.indices, i_a.first, i_a.count, i_a.firstIndex, t, ta);
      add(box, ta);
      AddChange(box);
    }
    for (std::size_t t = head; t < nb - tail; ++t) {
      Box box;
      Corners(i_now.vertices, i_now.indices, i_b.first, i_b.count, i_b.firstIndex, t, tb);
      add(box, tb);
      AddChange(box);
    }
    return;
  }
  for (std::size_t t = head; t < na - tail; ++t) {
    // After a mismatch ta and tb hold the old and new triangle, and one box takes in both.
    if (load(t, t)) continue;
    Box box;
    add(box, ta);
    add(box, tb);
    AddChange(box);
  }
}

// The area a command's recorded points cover, before any clip. A clip draws nothing itself and
// gives an empty box, which AddChange does not mark. For triangles all vertices count, whether an
// index uses them or not.
Painter::Box Painter::BoxOf(const Frame& i_frame, const Command& i_command) {
  Box box;
  switch (i_command.kind) {
    case Command::Kind::CLIP: break;
    case Command::Kind::TEXTURE:
      box.Add(i_command.dst[0], i_command.dst[1]);
      box.Add(i_command.dst[0] + i_command.dst[2], i_command.dst[1] + i_command.dst[3]);
      break;
    case Command::Kind::TRIANGLES:
    case Command::Kind::TURNED_TEXTURE:
      for (std::size_t v = 0; v < i_command.count; ++v) {
        box.Add(i_frame.vertices[i_command.first + v].x, i_frame.vertices[i_command.first + v].y);
      }
      break;
  }
  return box;
}

// Fills o_mask with the places where two runs of commands differ. False means that the mask does
// not tell the whole story and everything must be drawn again. Each run goes from its From index
// up to its Count, both held to the list's length, so the layer can be compared apart from the
// rest.
bool Painter::Changed(const Frame& i_before, std::size_t i_beforeCount, const Frame& i_now, std::size_t i_nowCount,
                      RedrawMask& o_mask, std::size_t i_beforeFrom, std::size_t i_nowFrom) {
  o_mask.Reset(i_now.width, i_now.height);
  // A new size moves every pixel and a new background colours the whole canvas, so comparing
  // commands would gain nothing.
  if (i_before.width != i_now.width || i_before.height != i_now.height || !(i_before.background == i_now.background)) {
    return false;
  }
  _changeMask = &o_mask;
  _changeFinite = true;
  _changeAny = false;
  const std::size_t beforeEnd = std::min(i_beforeCount, i_before.commands.size());
  const std::size_t nowEnd = std::min(i_nowCount, i_now.commands.size());
  const std::span<const Command> ca(i_before.commands.data() + std::min(i_beforeFrom, beforeEnd),
                                    beforeEnd - std::min(i_beforeFrom, beforeEnd));
  const std::span<const Command> cb(i_now.commands.data() + std::min(i_nowFrom, nowEnd), nowEnd - std::min(i_nowFrom, nowEnd));
  // Commands of the same kind at both ends are compared pair by pair (a clip that moved
  // changes everything after it); those between, where a text came or went, count whole.
  const auto pairs = [&](const Command& i_a, const Command& i_b) {
    return i_a.kind == i_b.kind && (i_a.kind != Command::Kind::CLIP || SameRect(i_a.clip, i_b.clip));
  };
  const std::size_t least = std::min(ca.size(), cb.size());
  std::size_t head = 0;
  while (head < least && pairs(ca[head], cb[head])) ++head;
  // Pairs from the end, without reusing what head took. When CLIP, TRIANGLES becomes CLIP,
  // TEXTURE, TRIANGLES, head is 1 and tail is 1, and just the new texture is left between.
  std::size_t tail = 0;
  while (tail < least - head && pairs(ca[ca.size() - 1 - tail], cb[cb.size() - 1 - tail])) ++tail;
  if (head + tail < ca.size() || head + tail < cb.size()) {
    // The clip in force after the middle must be set again by the first command after it.
    bool clips = false;
    for (std::size_t i = head; i < ca.size() - tail; ++i) {
      clips = clips || ca[i].kind == Command::Kind::CLIP;
      AddChange(BoxOf(i_before, ca[i]));
    }
    for (std::size_t i = head; i < cb.size() - tail; ++i) {
      clips = clips || cb[i].kind == Command::Kind::CLIP;
      AddChange(BoxOf(i_now, cb[i]));
    }
    // The tail's commands look unchanged but could now run under another clip. Only a tail that
    // opens with a clip of its own is sure to start alike in both frames.
    if (clips && tail > 0 && cb[cb.size() - tail].kind != Command::Kind::CLIP) return false;
  }
  const auto compare = [&](const Command& a, const Command& b) {
    const bool textured = b.kind == Command::Kind::TEXTURE || b.kind == Command::Kind::TURNED_TEXTURE;
    // With new textures about, the same pointer may stand for another picture, so textured
    // commands are marked even when they are equal.
    if (!(textured && _newTextures) && Same(i_before, a, i_now, b)) return;
    if (b.kind == Command::Kind::TRIANGLES) {
      ChangedTriangles(i_before, a, i_now, b);
      return;
    }
    AddChange(BoxOf(i_before, a));
    AddChange(BoxOf(i_now, b));
  };
  for (std::size_t i = 0; i < head; ++i) compare(ca[i], cb[i]);
  for (std::size_t i = 0; i < tail; ++i) compare(ca[ca.size() - 1 - i], cb[cb.size() - 1 - i]);
  _changeMask = nullptr;
  return _changeFinite;
}

// Draws commands i_from up to i_to, moved by the given pixels, inside the mask's rectangles.
// Starting at 0 it first paints the bars black and the canvas in the background colour; starting
// later it draws over the pixels already there. i_dx and i_dy let MoveLayer draw a shifted layer
// without changing the recording.
void Painter::Replay(const Frame& i_frame, const RedrawMask& i_mask, std::size_t i_from, std::size_t i_to, int i_dx,
                     int i_dy) {
  const Letterbox box(i_frame.width, i_frame.height);
  const PixelRect canvas = CanvasPixels(i_frame.width, i_frame.height);
  const bool moved = i_dx != 0 || i_dy != 0;
  const auto fdx = static_cast<float>(i_dx), fdy = static_cast<float>(i_dy);
  // The vertices of a command, moved when the drawing is.
  const auto verticesOf = [&](const Command& i_command) -> std::span<const look::Vertex> {
    const std::span<const look::Vertex> recorded(&i_frame.vertices[i_command.first], i_command.count);
    if (!moved) return recorded;
    // _moved is shared scratch space: the span handed out holds only until the next call of
    // verticesOf, so each command must be drawn before the next asks for its vertices.
    _moved.assign(recorded.begin(), recorded.end());
    for (look::Vertex& v : _moved) {
      v.x += fdx;
      v.y += fdy;
    }
    return _moved;
  };
  // Clips stay where they were recorded (the moved layer fills the canvas); they say where
  // spans and colour steps start.
  PixelRect clip = canvas;
  if (i_from > 0) {
    // Over the layer's pixels: only the clip in force there is needed.
    for (std::size_t i = 0; i < i_from && i < i_frame.commands.size(); ++i) {
      if (i_frame.commands[i].kind == Command::Kind::CLIP) clip = i_frame.commands[i].clip;
    }
  } else {
    // No blending here, so black and background replace the old pixels outright. Blending is
    // switched on again before the commands are drawn.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    const engine::Vec2 size = box.contentSize();
    const SDL_FRect content{box.offset().x, box.offset().y, size.x, size.y};
    for (const PixelRect& region : i_mask.rects()) {
      if (i_mask.all()) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        SDL_RenderClear(_renderer);
      } else {
        // Clearing ignores the clip; a filled rect does not.
        SetSdlClip(_renderer, region);
        const SDL_Rect r{region.x, region.y, region.w, region.h};
        SDL_RenderFillRect(_renderer, &r);
      }
      // The background stops at the canvas's edge, which leaves the bars black. The colour goes
      // back to black afterwards because the next region starts with its bars.
      SetSdlClip(_renderer, Intersect(canvas, region));
      SDL_SetRenderDrawColor(_renderer, i_frame.background.r, i_frame.background.g, i_frame.background.b, 255);
      SDL_RenderFillRectF(_renderer, &content);
      SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    }
  }
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
  // What SDL draws goes through a clip: once for each of the mask's rectangles it touches.
  const auto throughSdl = [&](const Command& i_command, auto&& i_draw) {
    Box where = BoxOf(i_frame, i_command);
    where.x0 += fdx;
    where.x1 += fdx;
    where.y0 += fdy;
    where.y1 += fdy;
    // A box without points or with one that is not finite cannot rule out a region, so the command
    // is drawn in each of them. Otherwise regions more than 2 pixels away are passed over, the
    // same margin AddChange uses.
    const bool everywhere = !where.any || !where.finite;
    for (const PixelRect& region : i_mask.rects()) {
      if (!everywhere && (where.x1 + 2.f < static_cast<float>(region.x) || where.x0 - 2.f > static_cast<float>(region.x + region.w) ||
                          where.y1 + 2.f < static_cast<float>(region.y) || where.y0 - 2.f > static_cast<float>(region.y + region.h))) {
        continue;
      }
      const PixelRect only = Intersect(clip, region);
      if (only.w <= 0 || only.h <= 0) continue;
      SetSdlClip(_renderer, only);
      i_draw();
    }
  };
  for (std::size_t i = i_from; i < i_to && i < i_frame.commands.size(); ++i) {
    const Command& c = i_frame.commands[i];
    switch (c.kind) {
      // Just remembered: what follows is cut to this clip and the mask together when it is drawn.
      case Command::Kind::CLIP: clip = c.clip; break;
      case Command::Kind::TRIANGLES: {
        const std::span<const look::Vertex> vertices = verticesOf(c);
        const std::span<const int> indices(&i_frame.indices[c.firstIndex], c.indexCount);
        if (_direct != nullptr) {
          // What the renderer has queued (texts) goes first, so the order stays as drawn.
          SDL_RenderFlush(_renderer);
          RasterTriangles(_direct, clip, vertices, indices, &clip, i_mask.all() ? nullptr : &i_mask);
        } else {
          throughSdl(c, [&] {
            SDL_RenderGeometry(_renderer, nullptr, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                               static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
          });
        }
        break;
      }
      case Command::Kind::TEXTURE: {
        // Tint is a lasting setting of the texture, so it is set for each command; another one may
        // have used the same texture with a different tint.
        SDL_SetTextureColorMod(c.texture, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(c.texture, c.tint.a);
        const SDL_FRect dst{c.dst[0] + fdx, c.dst[1] + fdy, c.dst[2], c.dst[3]};
        throughSdl(c, [&] { SDL_RenderCopyF(_renderer, c.texture, nullptr, &dst); });
        break;
      }
      case Command::Kind::TURNED_TEXTURE: {
        // The corners carry the tint already, so the texture's own is put back to neutral.
        SDL_SetTextureColorMod(c.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(c.texture, 255);
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        const std::span<const look::Vertex> corners = verticesOf(c);
        throughSdl(c, [&] {
          SDL_RenderGeometry(_renderer, c.texture, reinterpret_cast<const SDL_Vertex*>(corners.data()), 4, indices, 6);
        });
        break;
      }
    }
  }
}

// Copies the mask's rectangles from the surface to the kept layer, or back when i_toLayer is
// false. Both must have the frame's size and the surface 32-bit pixels, so call it only where
// KeepsLayer holds and _layer has been sized.
void Painter::CopyLayer(const RedrawMask& i_mask, bool i_toLayer) {
  // What the renderer still queues lands in the surface first.
  SDL_RenderFlush(_renderer);
  const bool locked = SDL_MUSTLOCK(_direct) && SDL_LockSurface(_direct) == 0;
  auto* base = static_cast<std::uint8_t*>(_direct->pixels);
  const auto width = static_cast<std::size_t>(_frame.width);
  for (const PixelRect& region : i_mask.rects()) {
    const PixelRect r = Intersect(region, {0, 0, _frame.width, _frame.height});
    const std::size_t bytes = static_cast<std::size_t>(std::max(0, r.w)) * sizeof(std::uint32_t);
    for (int y = r.y; y < r.y + r.h; ++y) {
      // The pitch is in bytes and may be more than a row of pixels, so it is added before the
      // cast; _layer has no such padding and steps by the width.
      auto* surface = reinterpret_cast<std::uint32_t*>(base + y * _direct->pitch) + r.x;
      std::uint32_t* layer = &_layer[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(r.x)];
      if (i_toLayer) {
        std::memcpy(layer, surface, bytes);
      } else {
        std::memcpy(surface, layer, bytes);
      }
    }
  }
  if (locked) SDL_UnlockSurface(_direct);
}

// Puts the kept layer on the surface shifted by the frame's whole pixels, within the mask. Bars
// are copied unmoved, the canvas is copied from where its pixels lie in the layer, and the strip
// the move uncovers is drawn from the commands, because the kept pixels end at the canvas's edge.
void Painter::MoveLayer(const RedrawMask& i_mask) {
  SDL_RenderFlush(_renderer);
  const int dx = _frame.shiftX, dy = _frame.shiftY;
  const PixelRect canvas = CanvasPixels(_frame.width, _frame.height);
  const int cx1 = canvas.x + canvas.w, cy1 = canvas.y + canvas.h;
  const bool locked = SDL_MUSTLOCK(_direct) && SDL_LockSurface(_direct) == 0;
  auto* base = static_cast<std::uint8_t*>(_direct->pixels);
  const auto width = static_cast<std::size_t>(_frame.width);
  const auto copy = [&](int i_y, int i_x0, int i_x1, int i_fromY, int i_fromX) {
    if (i_x0 >= i_x1) return;
    auto* surface = reinterpret_cast<std::uint32_t*>(base + i_y * _direct->pitch) + i_x0;
    const std::uint32_t* layer =
        &_layer[static_cast<std::size_t>(i_fromY) * width + static_cast<std::size_t>(i_fromX)];
    std::memcpy(surface, layer, static_cast<std::size_t>(i_x1 - i_x0) * sizeof(std::uint32_t));
  };
  for (const PixelRect& region : i_mask.rects()) {
    const PixelRect r = Intersect(region, {0, 0, _frame.width, _frame.height});
    for (int y = r.y; y < r.y + r.h; ++y) {
      const int x1 = r.x + r.w;
      if (y < canvas.y || y >= cy1) {
        copy(y, r.x, x1, y, r.x);  // the bars stay where they are
        continue;
      }
      copy(y, r.x, std::min(x1, canvas.x), y, r.x);
      copy(y, std::max(r.x, cx1), x1, y, std::max(r.x, cx1));
      // Inside the canvas: the layer's pixel from where it moved, where the layer holds it.
      const int from = y - dy;
      if (from < canvas.y || from >= cy1) continue;
      // With dx 5 and a canvas from 0 to 720, columns 5 to 720 are filled from the layer's 0 to
      // 715. With dx -5, columns 0 to 715 come from 5 to 720.
      const int a = std::max({r.x, canvas.x, canvas.x + dx}), b = std::min({x1, cx1, cx1 + dx});
      copy(y, a, b, from, a - dx);
    }
  }
  if (locked) SDL_UnlockSurface(_direct);
  // The edge the move uncovers: the layer drawn there, moved.
  _edgeMask.Reset(_frame.width, _frame.height);
  // A shift right uncovers the left side and a shift left the right side; rows work alike. A shift
  // of 0 gives a strip of no width, which the loop below drops.
  const PixelRect columns = dx > 0 ? PixelRect{canvas.x, canvas.y, std::min(dx, canvas.w), canvas.h}
                                   : PixelRect{std::max(canvas.x, cx1 + dx), canvas.y, std::min(-dx, canvas.w), canvas.h};
  const PixelRect rows = dy > 0 ? PixelRect{canvas.x, canvas.y, canvas.w, std::min(dy, canvas.h)}
                                : PixelRect{canvas.x, std::max(canvas.y, cy1 + dy), canvas.w, std::min(-dy, canvas.h)};
  for (const PixelRect& region : i_mask.rects()) {
    for (const PixelRect& edge : {columns, rows}) {
      const PixelRect e = Intersect(region, edge);
      if (e.w > 0 && e.h > 0) _edgeMask.AddBox(e.x, e.y, e.x + e.w, e.y + e.h);
    }
  }
  _edgeMask.Finish();
  if (!_edgeMask.empty()) Replay(_frame, _edgeMask, 0, _frame.layer, dx, dy);
}

// Carries the layer's changes over into the mask for the screen. It relies on _changeAny from the
// comparison of the layers, so it must follow that call of Changed directly.
void Painter::AddLayerChanges() {
  if (_frame.shiftX == 0 && _frame.shiftY == 0) {
    _mask.Add(_layerMask);
    return;
  }
  // Where the layer is drawn again (before it is moved), and where those pixels show.
  _layerMask.Finish();
  for (const PixelRect& r : _layerMask.rects()) {
    // Both places are needed. A change at x 100 to 120 with a shift of 8 is first drawn at 100 to
    // 120, which spoils what the surface showed there, and then appears at 108 to 128.
    _mask.AddBox(r.x, r.y, r.x + r.w, r.y + r.h);
    _mask.AddBox(r.x + _frame.shiftX, r.y + _frame.shiftY, r.x + r.w + _frame.shiftX, r.y + r.h + _frame.shiftY);
  }
  // A change past the output's edge may show on the uncovered edge.
  if (_changeAny) {
    const PixelRect canvas = CanvasPixels(_frame.width, _frame.height);
    const int dx = _frame.shiftX, dy = _frame.shiftY;
    if (dx > 0) _mask.AddBox(canvas.x, canvas.y, canvas.x + dx, canvas.y + canvas.h);
    if (dx < 0) _mask.AddBox(canvas.x + canvas.w + dx, canvas.y, canvas.x + canvas.w, canvas.y + canvas.h);
    if (dy > 0) _mask.AddBox(canvas.x, canvas.y, canvas.x + canvas.w, canvas.y + dy);
    if (dy < 0) _mask.AddBox(canvas.x, canvas.y + canvas.h + dy, canvas.x + canvas.w, canvas.y + canvas.h);
  }
}

// Decides how much of the recorded frame to draw, draws it and returns whether anything was drawn.
// i_everything forces a whole redraw, and i_newTextures says that textures may hold new pictures.
// The steps build on each other: the screen's mask, then the layer's, then the drawing of the
// layer, and last the commands in front of it.
bool Painter::EndFrame(bool i_everything, bool i_newTextures) {
  _newTextures = i_newTextures;
  if (FrontLayered()) return EndFrameWithFront(i_everything);
  _frontValid = false;
  _worldMasked = false;
  bool whole = i_everything || !_hasShown ||
               !Changed(_shown, _shown.commands.size(), _frame, _frame.commands.size(), _mask);
  // Without a surface that keeps its pixels a frame is drawn whole or not at all.
  if (!whole && _direct == nullptr && !_mask.empty()) whole = true;
  // The kept layer is drawn again only where it changed, and what lies in front of it there
  // too.
  const bool layered = _frame.layer > 0 && KeepsLayer();
  const bool shifted = layered && (_frame.shiftX != 0 || _frame.shiftY != 0);
  // The layer moved on screen: every pixel of the canvas shows another part of it, but the
  // layer itself need not be drawn again.
  if (!whole && layered && (_frame.shiftX != _shown.shiftX || _frame.shiftY != _shown.shiftY)) _mask.AddAll();
  const bool any = whole || !_mask.empty();
  _layerMask.Reset(_frame.width, _frame.height);
  if (layered && any) {
    // The layer gets a comparison of its own, so a change in front of it does not cause it to be
    // drawn again. If there are no valid kept pixels, or the comparison fails, the whole frame is
    // drawn.
    const bool layerWhole = whole || !_layerValid || _shown.layer == 0 ||
                            !Changed(_shown, _shown.layer, _frame, _frame.layer, _layerMask);
    if (layerWhole) whole = true;
    if (!whole) AddLayerChanges();
  }
  if (whole) {
    _mask.Reset(_frame.width, _frame.height);
    _mask.AddAll();
    if (layered) _layerMask.AddAll();
  }
  _mask.Finish();
  _layerMask.Finish();
  if (layered && any) {
    _layer.resize(static_cast<std::size_t>(_frame.width) * static_cast<std::size_t>(_frame.height));
    // The surface doubles as the workplace: the layer's changed parts are drawn there unmoved and
    // saved to _layer before anything in front can cover them.
    if (!_layerMask.empty()) {
      Replay(_frame, _layerMask, 0, _frame.layer);
      CopyLayer(_layerMask, true);
    }
    _layerValid = true;
  } else if (any) {
    // A frame drawn without a layer leaves the kept pixels out of step with _shown, so the next
    // layered frame must draw its layer whole. A frame that draws nothing changes neither.
    _layerValid = false;
  }
  if (any) {
    if (shifted) {
      MoveLayer(_mask);
      Replay(_frame, _mask, _frame.layer, _frame.commands.size());
    } else if (layered) {
      // Where the layer was just drawn the surface holds it already.
      if (!_mask.all() || !_layerMask.all()) CopyLayer(_mask, false);
      // The layer's pixels wipe out what stood in front of them, so the front commands are drawn
      // again over the same mask.
      Replay(_frame, _mask, _frame.layer, _frame.commands.size());
    } else {
      Replay(_frame, _mask, 0, _frame.commands.size());
    }
  }
  return Shown(any, whole, layered);
}

// Notes how much was drawn and ends the frame. The swap happens even if nothing was drawn, and
// from then on _frame holds an older recording, so BeginFrame must run before anything is recorded
// again.
bool Painter::Shown(bool i_any, bool i_whole, bool i_layered) {
  _layerPixels = i_layered && i_any ? _layerMask.pixels() : 0;
  _drawn = i_any ? _mask.bounds() : PixelRect{};
  _drawnPixels = i_any ? _mask.pixels() : 0;
  _partial = i_any && !i_whole;
  std::swap(_shown, _frame);
  _hasShown = true;
  return i_any;
}

}  // namespace rb::sdl

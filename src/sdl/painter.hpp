#pragma once
// Painter: draws in canvas units (720 x 1280, y down) on an SDL renderer, scaled and
// letterboxed to the output. Everything stays inside the canvas area; the bars are black.
//
// A frame is recorded between BeginFrame and EndFrame and drawn by EndFrame, which compares
// it with the frame drawn before: an identical frame is not drawn at all, and on the
// software path (triangles straight into a surface that keeps its pixels) only the tiles
// where something changed are drawn again, with everything that touches them; a layer marked
// as mostly still (the scenery) is kept as pixels and copied in under them, and with the
// front layer on, what lies in front of the world (the screens) is kept as one premultiplied
// layer and laid over the redrawn pixels in one pass (painter_front.cpp).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/math.hpp"
#include "engine/ui/rect.hpp"
#include "look/draw_list.hpp"
#include "sdl/letterbox.hpp"
#include "sdl/mesh.hpp"
#include "sdl/soft_raster.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace rb::sdl {

class Painter {
 public:
  // With i_directTarget (the surface a software renderer draws into), triangles are drawn
  // straight into it, which is many times faster than SDL's software triangles.
  explicit Painter(SDL_Renderer* i_renderer, SDL_Surface* i_directTarget = nullptr);

  SDL_Renderer* renderer() const { return _renderer; }
  const Letterbox& box() const { return _box; }

  // Takes the output size from the renderer and starts recording a frame: the bars black,
  // the canvas i_background, clipped to the canvas.
  void BeginFrame(look::Rgba i_background);

  // Later drawing only inside i_clip (canvas units), within the canvas; null: the canvas.
  void SetClip(const engine::ui::Rect* i_clip);

  // Coloured triangles in canvas units; i_indexBase is taken off every index (a part of a
  // larger list drawn on its own).
  void DrawTriangles(std::span<const look::Vertex> i_vertices, std::span<const int> i_indices, int i_indexBase = 0);
  void DrawMesh(const Mesh& i_mesh) { DrawTriangles(i_mesh.vertices, i_mesh.indices); }

  // A texture of i_width x i_height output pixels with its top left at i_topLeft (canvas
  // units), tinted; turned by i_degrees clockwise on screen about i_pivot (canvas units).
  // The texture must stay alive and unchanged until the next frame has been drawn.
  void DrawTexture(SDL_Texture* i_texture, engine::Vec2 i_topLeft, int i_width, int i_height, look::Rgba i_tint,
                   float i_degrees = 0.f, engine::Vec2 i_pivot = {});

  // A flat rectangle in canvas units.
  void FillRect(const engine::ui::Rect& i_rect, look::Rgba i_color);

  // What was recorded so far this frame is a layer that mostly stays put (the scenery): on
  // the software path it is kept as pixels, so a change in front of it is drawn again over
  // a copy of the layer instead of over the layer drawn again. i_shift (canvas units, taken
  // to whole output pixels) moves the layer on screen (the camera's quake): the kept pixels
  // are moved, and only the edge it uncovers is drawn, from the layer moved.
  void MarkLayer(engine::Vec2 i_shift = {});
  // What is recorded from here on lies in front of the world (the screens). With the front
  // layer on, on the software path it is drawn into a layer of its own, premultiplied, kept
  // between frames and redrawn only where it changed, then laid over the pixels behind it:
  // a change behind the screens costs one blend per pixel instead of drawing them again.
  // Its edges round a little differently from drawing the screens straight onto the world,
  // so it is off unless asked for (pictures and scripted windows draw as they always did).
  void MarkFront();
  void SetFrontLayer(bool i_on) { _frontLayer = i_on; }
  // Forgets every layer kept between frames and the frame shown: the next one is drawn from
  // nothing, as the first.
  void DropKept() {
    _hasShown = false;
    _layerValid = false;
    _frontValid = false;
  }
  bool frontLayer() const { return _frontLayer; }

  // Draws the recorded frame. False when it is the frame drawn last and nothing was drawn;
  // i_everything draws it whole whatever the last one was (the output lost its pixels);
  // i_newTextures says a texture may have been made where one drawn last was freed, so every
  // texture counts as changed.
  bool EndFrame(bool i_everything = false, bool i_newTextures = false);

  // The box around the output pixels the last EndFrame drew (empty when it drew nothing),
  // and how many pixels that was.
  const PixelRect& lastDrawn() const { return _drawn; }
  long long lastDrawnPixels() const { return _drawnPixels; }
  // The rectangles the last EndFrame drew (disjoint; valid until the next EndFrame).
  const std::vector<PixelRect>& lastDrawnRects() const { return _mask.rects(); }
  // How many pixels of the kept layer the last EndFrame drew again (0 without one).
  long long lastLayerPixels() const { return _layerPixels; }
  // How the frame the last EndFrame drew differs from the one before, when it drew it in
  // part and nothing changed but points and colours (the same shapes and texts): how many
  // points changed, and how many of them moved further than i_step output pixels or shifted
  // a colour channel by more than i_colourStep. When few move fast (an idle breath, a blink,
  // drifting clouds) the motion reads the same at a lower frame rate. Valid until the next
  // BeginFrame.
  struct Motion {
    bool only = false;  // nothing but points and colours changed
    std::size_t moved = 0;
    std::size_t fast = 0;
  };
  Motion LastMotion(float i_step, int i_colourStep) const;

 private:
  struct Command {
    enum class Kind { CLIP, TRIANGLES, TEXTURE, TURNED_TEXTURE };
    Kind kind = Kind::CLIP;
    PixelRect clip;                // CLIP: in output pixels
    std::size_t first = 0;         // TRIANGLES, TURNED_TEXTURE: vertices (output pixels)
    std::size_t count = 0;
    std::size_t firstIndex = 0;    // TRIANGLES
    std::size_t indexCount = 0;
    SDL_Texture* texture = nullptr;  // TEXTURE, TURNED_TEXTURE
    float dst[4] = {0.f, 0.f, 0.f, 0.f};  // TEXTURE: x, y, w, h in output pixels
    look::Rgba tint;
  };
  struct Frame {
    look::Rgba background;
    int width = 0;
    int height = 0;
    std::vector<Command> commands;
    std::vector<look::Vertex> vertices;
    std::vector<int> indices;
    std::size_t layer = 0;  // commands in the kept layer (MarkLayer); 0: none
    int shiftX = 0;         // the kept layer moved on screen, in output pixels
    int shiftY = 0;
    std::size_t front = 0;  // the first command in front of the world (MarkFront); 0: none
    void Clear();
  };

  // A box of output pixels in floats, grown point by point.
  struct Box {
    float x0 = 0.f, y0 = 0.f, x1 = -1.f, y1 = -1.f;
    bool any = false;
    bool finite = true;
    void Add(float i_x, float i_y);
    void Add(const Box& i_other);
    float Area() const { return any ? (x1 - x0 + 1.f) * (y1 - y0 + 1.f) : 0.f; }
  };

  static bool Same(const Frame& i_a, const Command& i_ca, const Frame& i_b, const Command& i_cb);
  // Marks where i_now differs from i_before, comparing only the first i_beforeCount and
  // i_nowCount commands; false when only a whole redraw will do.
  // With i_beforeFrom and i_nowFrom only the commands from there on are compared.
  bool Changed(const Frame& i_before, std::size_t i_beforeCount, const Frame& i_now, std::size_t i_nowCount,
               RedrawMask& o_mask, std::size_t i_beforeFrom = 0, std::size_t i_nowFrom = 0);
  void ChangedTriangles(const Frame& i_before, const Command& i_a, const Frame& i_now, const Command& i_b);
  void AddChange(const Box& i_box);
  static Box BoxOf(const Frame& i_frame, const Command& i_command);
  // Commands i_from..i_to of the frame where the mask marks (Finish()ed); from the first,
  // over the cleared background, else over what the surface holds there. i_dx, i_dy move
  // what is drawn (output pixels), not the clips.
  void Replay(const Frame& i_frame, const RedrawMask& i_mask, std::size_t i_from, std::size_t i_to, int i_dx = 0,
              int i_dy = 0);
  // The marked pixels from the direct surface to the layer, or back.
  void CopyLayer(const RedrawMask& i_mask, bool i_toLayer);
  // The kept layer moved by the frame's shift into the marked pixels: copied where the
  // layer holds them, drawn moved along the edge it uncovers.
  void MoveLayer(const RedrawMask& i_mask);
  // The layer is kept as pixels: triangles go straight into a surface of the frame's size.
  bool KeepsLayer() const;
  // Marks in _mask where the kept layer's changes (_layerMask, from Changed) show on screen,
  // the layer moved or not.
  void AddLayerChanges();

  // The front layer (painter_front.cpp).
  bool FrontLayered() const;
  // EndFrame with the front layer kept apart.
  bool EndFrameWithFront(bool i_everything);
  // The end of either EndFrame: what was drawn is noted and the frame becomes the one shown.
  bool Shown(bool i_any, bool i_whole, bool i_layered);
  // The clip in force before command i_at.
  static PixelRect ClipBefore(const Frame& i_frame, std::size_t i_at);
  // The marked pixels of the direct surface set to i_value.
  void FillPixels(const RedrawMask& i_mask, std::uint32_t i_value);
  // The marked tiles of the direct surface kept as the front layer.
  void KeepFront(const RedrawMask& i_mask);
  // The front layer laid over the marked pixels of the direct surface.
  void CompositeFront(const RedrawMask& i_mask);

  SDL_Renderer* _renderer;
  SDL_Surface* _direct;
  Letterbox _box;
  PixelRect _clip;  // the clip being recorded, in output pixels
  Frame _frame;     // being recorded
  Frame _shown;     // drawn last
  bool _hasShown = false;
  PixelRect _drawn;
  long long _drawnPixels = 0;
  RedrawMask* _changeMask = nullptr;  // what Changed marks
  bool _changeFinite = true;
  RedrawMask _mask;       // what this frame draws again
  RedrawMask _layerMask;  // where the kept layer changed
  RedrawMask _edgeMask;   // the uncovered edge of a moved layer, where it is drawn
  bool _changeAny = false;  // Changed found a difference (even one outside the output)
  long long _layerPixels = 0;
  std::vector<look::Vertex> _moved;  // scratch: vertices of a moved command
  std::vector<std::uint32_t> _layer;  // the kept layer of the frame shown, as pixels
  bool _layerValid = false;
  bool _newTextures = false;        // this frame's EndFrame was told so
  bool _frontLayer = false;
  bool _partial = false;  // the last EndFrame drew in part
  RedrawMask _frontMask;  // where the front layer changed
  // The front layer of the frame shown, premultiplied, as tiles of the redraw mask's grid
  // (row by row); a tile where the screens leave everything clear holds nothing.
  std::vector<std::unique_ptr<std::uint32_t[]>> _front;
  // The tiles of _front the screens cover opaquely: the world behind them is not drawn.
  std::vector<unsigned char> _frontOpaque;
  int _frontColumns = 0;
  bool _frontValid = false;
  RedrawMask _worldMask;  // where the last frame with the front layer drew the world
  RedrawMask _drawMask;   // scratch: what that frame drew, the screens included
  bool _worldMasked = false;  // _worldMask holds it (for LastMotion)
};

}  // namespace rb::sdl

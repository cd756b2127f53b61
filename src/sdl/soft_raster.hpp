#pragma once
// Triangles with interpolated colours drawn straight into a 32-bit ARGB surface, for the
// software renderer: SDL's own software triangles work out each pixel's colour with
// divisions, which makes a full-screen gradient cost over ten milliseconds. Here colours step
// along each row, flat runs are filled, and opaque pixels skip blending.
//
// Pixels are sampled at their centres; an edge shared by two triangles belongs to one of
// them (top-left rule), so translucent meshes show no seams.
#include <span>

#include "look/draw_list.hpp"
#include "sdl/redraw_mask.hpp"

struct SDL_Surface;

namespace rb::sdl {

// Vertices are in the surface's pixels. Straight alpha; the surface must be ARGB8888.
// i_only (inside the clip) and i_mask limit which pixels are written without changing their
// values: a part of a frame drawn again comes out exactly as the whole frame would.
void RasterTriangles(SDL_Surface* io_target, const PixelRect& i_clip, std::span<const look::Vertex> i_vertices,
                     std::span<const int> i_indices, const PixelRect* i_only = nullptr,
                     const RedrawMask* i_mask = nullptr);

}  // namespace rb::sdl

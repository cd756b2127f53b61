#pragma once
// RockBurst: a smashed rock flying apart in triangles. The pieces are cut from the model's
// own silhouette and colours, thrown out from its centre by the kind's explosion force,
// sized by its break scale and their number, fall, bounce once on the floor and fade.
// Every piece is one triangle, so a burst of n pieces draws n triangles while they fly.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math.hpp"
#include "look/draw_list.hpp"
#include "look/rock_shape.hpp"
#include "look/stage_view.hpp"

namespace rb::look {

class RockBurst {
 public:
  static constexpr float kLife = 1.5f;     // seconds until the last piece is gone
  static constexpr float kGravity = 16.f;  // world units per second squared

  struct Params {
    engine::Vec3 origin;      // the model's base centre in the world
    float modelScale = 1.f;   // the model's scale (a boss is 1.5)
    float breakScale = 0.1f;  // the kind's _breakScale
    float explosionForce = 50.f;
    int pieceCount = 0;
    std::uint32_t seed = 1;
  };

  RockBurst() = default;
  RockBurst(const RockShape& i_shape, const RockPalette& i_palette, const Params& i_params);

  int PieceCount() const { return static_cast<int>(_pieces.size()); }
  bool IsOver(float i_age) const { return i_age >= kLife || _pieces.empty(); }

  // World position of piece i at i_age seconds (tests, and the draw).
  engine::Vec3 PiecePosition(int i_index, float i_age) const;
  // Appends the pieces at i_age; returns the triangles added.
  int Paint(DrawList& o_list, const StageView& i_view, float i_age, Rgba i_fog) const;

 private:
  struct Piece {
    engine::Vec3 start;
    engine::Vec3 velocity;
    std::array<engine::Vec2, 3> corners;  // world units around the centre
    float spin = 0.f;                     // degrees per second
    Rgba color;
    float life = kLife;
  };
  std::vector<Piece> _pieces;
};

}  // namespace rb::look

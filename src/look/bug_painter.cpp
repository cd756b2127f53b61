#include "look/bug_painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "battle/bug.hpp"
#include "engine/animator.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace rb::look {

using engine::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
// The game's ink, as on the fighter and the rocks.
constexpr Rgba kInk = Rgba::Hex(0x2A1E1A);
constexpr Rgba kShell = Rgba::Hex(0x3E7A4A);
constexpr Rgba kShellDark = Rgba::Hex(0x24492C);
constexpr Rgba kShellShine = Rgba::Hex(0x9FD9A2);
constexpr Rgba kHead = Rgba::Hex(0x2F3A2C);
constexpr Rgba kLeg = Rgba::Hex(0x3A2A22);
// Steps a second per unit of crawling speed.
constexpr float kStepsPerUnit = 2.2f;

float ScreenDegrees(const engine::Node* i_node) {
  float z = i_node->rotation().EulerAngles().z;
  if (z > 180.f) z -= 360.f;
  return -z;
}

float PhaseOf(const void* i_pointer) {
  const auto v = reinterpret_cast<std::uintptr_t>(i_pointer);
  return static_cast<float>((v >> 4) % 97u) / 97.f;
}

// One leg from the body's side: hip, knee, foot. i_side 1 below the body line, -1 above.
void Leg(DrawList& o_list, float i_hipX, float i_side, float i_swing, bool i_isDead) {
  const Vec2 hip{i_hipX, 0.14f * i_side};
  Vec2 knee;
  Vec2 foot;
  if (i_isDead) {
    // Curled in over the belly.
    knee = {i_hipX + 0.06f, 0.30f * i_side};
    foot = {i_hipX + 0.14f, 0.22f * i_side};
  } else {
    const float reach = i_swing * 0.09f;
    knee = {i_hipX + reach * 0.5f + 0.02f, 0.30f * i_side};
    foot = {i_hipX + reach + (i_hipX > 0.f ? 0.10f : -0.08f), 0.40f * i_side};
  }
  const std::array<Vec2, 3> points{hip, knee, foot};
  o_list.AddPolyline(points, 0.055f, kInk);
  o_list.AddPolyline(points, 0.03f, kLeg);
}

}  // namespace

void PaintBeetle(DrawList& o_list, bool i_isDead, float i_step) {
  const float cycle = i_step * 2.f * kPi;
  // Tripod gait: front and back legs of one side step with the middle leg of the other.
  const float hips[3] = {0.18f, 0.0f, -0.16f};
  for (int i = 0; i < 3; ++i) {
    const float swing = std::sin(cycle + (i == 1 ? kPi : 0.f));
    Leg(o_list, hips[i], -1.f, swing, i_isDead);
    Leg(o_list, hips[i], 1.f, -swing, i_isDead);
  }
  // Feelers, twitching a little as it goes.
  const float twitch = i_isDead ? 0.f : 0.03f * std::sin(cycle * 0.5f);
  for (float side : {-1.f, 1.f}) {
    const std::array<Vec2, 3> feeler{Vec2{0.44f, 0.04f * side}, Vec2{0.56f, (0.10f + twitch) * side},
                                     Vec2{0.62f, (0.20f + twitch) * side}};
    o_list.AddPolyline(feeler, 0.03f, kInk);
  }
  const Rgba shell = i_isDead ? kShell.Shade(-0.35f) : kShell;
  const Rgba dark = i_isDead ? kShellDark.Shade(-0.3f) : kShellDark;
  // Head and the plate behind it, then the wing cases with their seam and shine.
  o_list.AddEllipse({0.42f, 0.f}, {0.09f, 0.09f}, kInk, kInk);
  o_list.AddEllipse({0.42f, 0.f}, {0.065f, 0.065f}, kHead, kHead);
  o_list.AddEllipse({0.29f, 0.f}, {0.11f, 0.17f}, kInk, kInk);
  o_list.AddEllipse({0.29f, 0.f}, {0.085f, 0.145f}, dark.Shade(0.1f), dark);
  o_list.AddEllipse({-0.06f, 0.f}, {0.37f, 0.27f}, kInk, kInk);
  o_list.AddEllipse({-0.06f, 0.f}, {0.345f, 0.245f}, shell, dark);
  o_list.AddLine({0.22f, 0.f}, {-0.40f, 0.f}, 0.025f, kInk);
  if (!i_isDead) {
    o_list.AddEllipse({-0.02f, -0.12f}, {0.13f, 0.045f}, kShellShine.WithAlpha(200), kShellShine.WithAlpha(0), -8.f);
    o_list.AddEllipse({-0.02f, 0.12f}, {0.10f, 0.035f}, kShellShine.WithAlpha(120), kShellShine.WithAlpha(0), 8.f);
  } else {
    // A crack across the squashed shell.
    const std::array<Vec2, 4> crack{Vec2{0.05f, -0.20f}, Vec2{-0.04f, -0.06f}, Vec2{0.03f, 0.05f}, Vec2{-0.08f, 0.19f}};
    o_list.AddPolyline(crack, 0.03f, Rgba::Hex(0xE8F0D8));
  }
}

void PaintBugs(DrawList& o_list) {
  std::vector<const Bug*> bugs;
  for (const Bug* bug : engine::World::FindObjectsOfType<Bug>()) bugs.push_back(bug);
  if (bugs.empty()) return;
  // Smaller insects under larger ones, as their drawing order says.
  std::stable_sort(bugs.begin(), bugs.end(),
                   [](const Bug* a, const Bug* b) { return a->SortingOrder() < b->SortingOrder(); });
  const float now = engine::Time::time();
  for (const Bug* bug : bugs) {
    const engine::Node* node = bug->node();
    const engine::Vec3 at = node->position();
    const engine::Vec3 scale = node->lossyScale();
    const Vec2 centre{360.f + at.x * Bug::kCanvasUnitsPerUnit, 640.f - at.y * Bug::kCanvasUnitsPerUnit};
    const float step = now * bug->Speed() * kStepsPerUnit + PhaseOf(bug);
    o_list.PushTransform(Transform2D::Trs(centre, ScreenDegrees(node),
                                          {scale.x * Bug::kCanvasUnitsPerUnit, scale.y * Bug::kCanvasUnitsPerUnit}));
    // The squashed look follows its animator's flag, as the other looks follow theirs.
    const bool squashed = bug->_anim != nullptr ? bug->_anim->GetBool(Bug::kDeadFlag) : bug->IsDead();
    PaintBeetle(o_list, squashed, step);
    o_list.PopTransform();
  }
}

}  // namespace rb::look

/*
 * Turns a sprite name and a box size into a triangle mesh, using a table of painter functions that
 * is filled on the first lookup or registration. Get rounds the size, looks in the cache, and on a
 * miss has Paint run the painter that Find picks, then stores the resulting mesh. Painters, prefix
 * families and cached meshes live in one Registry behind State, so registering a drawing also
 * empties the cache. A mesh reference from Get therefore holds only until the cache is next
 * cleared, which a later Get also does when the cache is full.
 */
#include "sdl/sprite_art.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "sdl/sprite_shapes.hpp"

namespace rb::sdl {
namespace {

using engine::Vec2;
using look::DrawList;
using look::Rgba;
using namespace shapes;

// A sprite used at many sizes (bars that grow, popping icons) must not fill memory.
constexpr std::size_t kMaxCachedMeshes = 768;

struct Registry {
  // std::less<> lets Find look up a string_view without building a std::string first.
  std::map<std::string, SpriteArt::Painter, std::less<>> exact;
  std::vector<std::pair<std::string, SpriteArt::Painter>> families;  // longest prefix first
  // Keyed by CacheKey. Inserting does not move the meshes already stored, so references from Get
  // survive it, but not a clear.
  std::unordered_map<std::string, Mesh> cache;
  bool builtIns = false;
};

// Built on the first call, so registering from another file's static initialiser does not depend
// on initialisation order.
Registry& State() {
  static Registry registry;
  return registry;
}

void EnsureBuiltIns();

// An exact name wins over a family. The pointer leads into the registry and must not be kept
// across a registration, which can replace or move painters.
const SpriteArt::Painter* Find(std::string_view i_name) {
  EnsureBuiltIns();
  Registry& r = State();
  if (auto it = r.exact.find(i_name); it != r.exact.end()) return &it->second;
  for (const auto& [prefix, painter] : r.families) {
    // The name must be longer than the prefix: "Image/Merc/" on its own belongs to no family and
    // gets the default box.
    if (i_name.size() > prefix.size() && i_name.starts_with(prefix)) return &painter;
  }
  return nullptr;
}

// Unknown names: a white rounded box with a soft rim, so the Image's colour reads as intended.
void PaintDefault(DrawList& o_list, float i_w, float i_h, std::string_view) {
  const float r = std::min(i_w, i_h) * 0.18f;
  RoundedGradient(o_list, {0, 0}, {i_w, i_h}, r, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xE4E4EA));
  RoundedOutline(o_list, {0, 0}, {i_w, i_h}, r, std::clamp(std::min(i_w, i_h) * 0.05f, 1.f, 4.f),
                 Rgba{0, 0, 0, 60});
}

// The rim is a full box under a smaller one inset by rim. At 400 x 200 the radius is 120 * 0.16 =
// 19.2 and rim is 5, so the inner radius is 14.2 and the two curves stay concentric.
void PaintPanel(DrawList& o_list, float i_w, float i_h, Rgba i_top, Rgba i_bottom, Rgba i_rim) {
  const float r = std::min({i_w, i_h, 120.f}) * 0.16f;
  const float rim = std::clamp(std::min(i_w, i_h) * 0.025f, 2.f, 6.f);
  RoundedGradient(o_list, {0, 0}, {i_w, i_h}, r, i_rim, i_rim.Shade(-0.2f));
  // In a 10 x 10 box the radius is 1.6 but rim is clamped up to 2, hence the floor at zero.
  RoundedGradient(o_list, {rim, rim}, {i_w - rim, i_h - rim}, std::max(0.f, r - rim), i_top, i_bottom);
}

void PaintButton(DrawList& o_list, float i_w, float i_h, std::string_view) {
  const float r = std::min(i_w, i_h) * 0.28f;
  // The dark box starts lip lower and the light one ends lip higher, so a dark strip stays visible
  // along the bottom; at 100 x 50 lip is 4.
  const float lip = std::clamp(i_h * 0.08f, 2.f, 8.f);
  RoundedGradient(o_list, {0, lip}, {i_w, i_h}, r, Rgba::Hex(0x9A9AA6), Rgba::Hex(0x77777F));
  RoundedGradient(o_list, {0, 0}, {i_w, i_h - lip}, r, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xD6D6DE));
  RoundedGradient(o_list, {i_w * 0.06f, i_h * 0.08f}, {i_w * 0.94f, i_h * 0.42f}, r * 0.6f, Rgba{255, 255, 255, 150},
                  Rgba{255, 255, 255, 20});
}

void PaintBar(DrawList& o_list, float i_w, float i_h, bool i_fill) {
  const float r = std::min(i_w, i_h) * 0.5f;
  if (i_fill) {
    RoundedGradient(o_list, {0, 0}, {i_w, i_h}, r, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xC8C8C8));
    RoundedGradient(o_list, {i_w * 0.02f, i_h * 0.12f}, {i_w * 0.98f, i_h * 0.45f}, r * 0.5f, Rgba{255, 255, 255, 140},
                    Rgba{255, 255, 255, 0});
  } else {
    // The slot a bar fills: drawn light so the screen's colour decides, with a darker inside.
    RoundedGradient(o_list, {0, 0}, {i_w, i_h}, r, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xE0E0E0));
    const float rim = std::clamp(i_h * 0.1f, 1.f, 3.f);
    RoundedGradient(o_list, {rim, rim}, {i_w - rim, i_h - rim}, std::max(0.f, r - rim), Rgba::Hex(0xA8A8A8),
                    Rgba::Hex(0xC4C4C4));
  }
}

void RegisterFrames() {
  SpriteArt::Register("UI/Panel", [](DrawList& l, float w, float h, std::string_view) {
    PaintPanel(l, w, h, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xE8E6F0), Rgba::Hex(0xB8B4C8));
  });
  SpriteArt::Register("UI/PanelDark", [](DrawList& l, float w, float h, std::string_view) {
    PaintPanel(l, w, h, Rgba::Hex(0x3C3550, 240), Rgba::Hex(0x221E30, 240), Rgba::Hex(0x8C80B0));
  });
  SpriteArt::Register("UI/Button", PaintButton);
  SpriteArt::Register("UI/Tab", [](DrawList& l, float w, float h, std::string_view) {
    const float r = std::min(w, h) * 0.3f;
    // The box runs r past the bottom, so its lower corners curve below h and the sides are still
    // straight there: at 100 x 40, r is 12 and the box ends at 52.
    RoundedGradient(l, {0, 0}, {w, h + r}, r, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xD0D0D8));
  });
  SpriteArt::Register("UI/Frame", [](DrawList& l, float w, float h, std::string_view) {
    const float r = std::min(w, h) * 0.12f;
    RoundedOutline(l, {0, 0}, {w, h}, r, std::clamp(std::min(w, h) * 0.06f, 2.f, 8.f), Rgba::Hex(0xFFFFFF));
  });
  SpriteArt::Register("UI/Slot", [](DrawList& l, float w, float h, std::string_view) {
    const float r = std::min(w, h) * 0.16f;
    RoundedGradient(l, {0, 0}, {w, h}, r, Rgba::Hex(0x2A2A34, 200), Rgba::Hex(0x44444F, 200));
    RoundedOutline(l, {0, 0}, {w, h}, r, std::clamp(std::min(w, h) * 0.04f, 1.5f, 4.f), Rgba{255, 255, 255, 90});
  });
  SpriteArt::Register("UI/Round", [](DrawList& l, float w, float h, std::string_view) {
    l.AddEllipse({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xDADAE2));
  });
  SpriteArt::Register("UI/Bar", [](DrawList& l, float w, float h, std::string_view) { PaintBar(l, w, h, false); });
  SpriteArt::Register("UI/BarFill", [](DrawList& l, float w, float h, std::string_view) { PaintBar(l, w, h, true); });
  SpriteArt::Register("UI/Badge", [](DrawList& l, float w, float h, std::string_view) {
    const float r = std::min(w, h) * 0.5f;
    ShinyDisc(l, {w * 0.5f, h * 0.5f}, r, Rgba::Hex(0xFF3B30), Rgba::Hex(0xFFFFFF));
  });
  SpriteArt::Register("UI/Glow", [](DrawList& l, float w, float h, std::string_view) {
    l.AddEllipse({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}, Rgba{255, 255, 255, 230}, Rgba{255, 255, 255, 0});
  });
  SpriteArt::Register("UI/Shadow", [](DrawList& l, float w, float h, std::string_view) {
    l.AddEllipse({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}, Rgba{0, 0, 0, 150}, Rgba{0, 0, 0, 0});
  });
}

void EnsureBuiltIns() {
  Registry& r = State();
  if (r.builtIns) return;
  r.builtIns = true;  // first, so the registrations below do not come back here
  RegisterFrames();
  RegisterIconArt();
  RegisterItemArt();
  RegisterScreenArt();
}

std::string CacheKey(std::string_view i_name, int i_w, int i_h) {
  std::string key(i_name);
  key += '|';
  key += std::to_string(i_w);
  key += 'x';
  key += std::to_string(i_h);
  return key;
}

}  // namespace

// The built-ins go in first, so a caller's drawing replaces the built-in of that name instead of
// being overwritten by it later.
void SpriteArt::Register(std::string i_name, Painter i_painter) {
  EnsureBuiltIns();
  State().exact.insert_or_assign(std::move(i_name), std::move(i_painter));
  State().cache.clear();
}

void SpriteArt::RegisterFamily(std::string i_prefix, Painter i_painter) {
  EnsureBuiltIns();
  auto& families = State().families;
  // A prefix is held once, so registering it again replaces its painter.
  std::erase_if(families, [&](const auto& f) { return f.first == i_prefix; });
  families.emplace_back(std::move(i_prefix), std::move(i_painter));
  // Find takes the first match, so a longer, more specific prefix must come before a shorter one
  // that also fits. Two different prefixes of equal length cannot both match a name.
  std::stable_sort(families.begin(), families.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  State().cache.clear();
}

bool SpriteArt::Has(std::string_view i_name) { return Find(i_name) != nullptr; }

void SpriteArt::Paint(std::string_view i_name, float i_width, float i_height, look::DrawList& o_list) {
  if (i_width <= 0.f || i_height <= 0.f) return;
  if (const Painter* painter = Find(i_name)) {
    (*painter)(o_list, i_width, i_height, i_name);
  } else {
    PaintDefault(o_list, i_width, i_height, i_name);
  }
}

const Mesh& SpriteArt::Get(std::string_view i_name, float i_width, float i_height) {
  static const Mesh kEmpty;
  // Written as a negated test so that NaN is refused too. The upper limit stops infinity and keeps
  // the rounded sizes within int.
  if (!(i_width > 0.f) || !(i_height > 0.f) || i_width > 1e5f || i_height > 1e5f) return kEmpty;
  // Whole units are close enough: the mesh is stretched to the exact box when drawn.
  const int w = std::max(1, static_cast<int>(std::lround(i_width)));
  // 119.6 x 40.2 becomes 120 x 40, and 0.3 rounds to 0 but is raised to 1, so Paint does not
  // refuse it.
  const int h = std::max(1, static_cast<int>(std::lround(i_height)));
  auto& cache = State().cache;
  const std::string key = CacheKey(i_name, w, h);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // The whole cache goes at once, with every reference handed out before.
  if (cache.size() >= kMaxCachedMeshes) cache.clear();
  look::DrawList list;
  // Painted at the rounded size, so the mesh does not depend on which of the sizes sharing this
  // key came first.
  Paint(i_name, static_cast<float>(w), static_cast<float>(h), list);
  return cache.emplace(key, Mesh::FromDrawList(list)).first->second;
}

void SpriteArt::ClearCache() { State().cache.clear(); }
std::size_t SpriteArt::cacheSize() { return State().cache.size(); }

}  // namespace rb::sdl

/*
 * Checks what SpriteArt draws for a sprite name and a box size. Get turns the two into a Mesh, and
 * the tests compare meshes vertex by vertex or look at their bounds, colours and indices. Names
 * with no drawing fall back to a shared default box, which is also the yardstick that shows a
 * known name has a picture of its own. The cache and the registered drawings are shared by the
 * whole process, so tests that depend on a fresh drawing call ClearCache first.
 */
#include "sdl/sprite_art.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using rb::sdl::Mesh;
using rb::sdl::SpriteArt;

// The names the screens and tables ask for today.
const std::vector<std::string> kNamed = {
    "Image/CoinGold", "Image/CoinCrystal", "Image/CoinRevive", "Image/Potion/bottle_fire",
    "Image/Potion/bottle_leaf", "Image/grad01", "Image/grad02", "Image/grad03", "Image/RelicNone",
    "Image/Cloth/cloth", "Image/Cloth/Body03", "Image/Merc/Merc00", "Image/Relic/Relic05", "Image/Back/back_meadow",
    "Image/Floor/Material/Grass", "Image/Icon/Map", "Image/Icon/Dungeon", "Image/GemBox", "UI/Button",
    "UI/PanelBack", "UI/TopBar", "UI/BarBack", "UI/BarFill", "UI/TitleBack", "UI/MapPin", "UI/AreaLocked",
    "UI/LightRays", "UI/Ring", "UI/Close", "UI/Flame", "UI/Gear"};

// Compares exactly, with no tolerance for floats, since a drawing made twice from the same input
// must give the same numbers. The size check comes first because the loop indexes b with a's
// count.
bool SameMesh(const Mesh& a, const Mesh& b) {
  if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
  for (std::size_t i = 0; i < a.vertices.size(); ++i) {
    const auto& p = a.vertices[i];
    const auto& q = b.vertices[i];
    if (p.x != q.x || p.y != q.y || !(p.color == q.color)) return false;
  }
  return true;
}

TEST(SpriteArt, EveryNamedSpriteHasItsOwnDrawingInsideItsBox) {
  // Same 120 x 80 box as the named sprites below, so a difference comes from the drawing and not
  // from the size.
  const Mesh& fallback = SpriteArt::Get("No/Such/Sprite", 120.f, 80.f);
  for (const std::string& name : kNamed) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(SpriteArt::Has(name));
    const Mesh& m = SpriteArt::Get(name, 120.f, 80.f);
    // An empty mesh would pass the vertex and index loops below without checking anything, so the
    // test stops here.
    ASSERT_FALSE(m.empty());
    EXPECT_FALSE(SameMesh(m, fallback));
    // Drawn where the widget is: a little overhang (outlines, shadows) but no more.
    for (const auto& v : m.vertices) {
      EXPECT_GE(v.x, -6.f);
      EXPECT_LE(v.x, 126.f);
      EXPECT_GE(v.y, -6.f);
      EXPECT_LE(v.y, 90.f);
    }
    for (const int i : m.indices) {
      EXPECT_GE(i, 0);
      EXPECT_LT(static_cast<std::size_t>(i), m.vertices.size());
    }
  }
}

TEST(SpriteArt, UnknownNamesGetTheDefaultBoxThatTakesTheImageColour) {
  EXPECT_FALSE(SpriteArt::Has("Image/NotThere"));
  EXPECT_FALSE(SpriteArt::Has("Image/Merc/"));  // a family's prefix alone is not a picture
  const Mesh& m = SpriteArt::Get("Image/NotThere", 100.f, 40.f);
  ASSERT_FALSE(m.empty());
  // Its body is near white, so the Image's colour shows as chosen (the soft rim is see-through).
  int solid = 0, light = 0;
  for (const auto& v : m.vertices) {
    // Vertices with alpha under 200 belong to the rim and are left out. The check that solid is
    // above 0 keeps light == solid from passing as 0 == 0.
    if (v.color.a < 200) continue;
    ++solid;
    light += (v.color.r > 200 && v.color.g > 200 && v.color.b > 200);
  }
  EXPECT_GT(solid, 0);
  EXPECT_EQ(light, solid);
}

TEST(SpriteArt, NamesOfAFamilyLookDifferentFromEachOther) {
  EXPECT_FALSE(SameMesh(SpriteArt::Get("Image/Merc/Merc00", 100.f, 100.f), SpriteArt::Get("Image/Merc/Merc01", 100.f, 100.f)));
  EXPECT_FALSE(SameMesh(SpriteArt::Get("Image/Relic/A", 100.f, 100.f), SpriteArt::Get("Image/Relic/B", 100.f, 100.f)));
  // And the same name always looks the same.
  SpriteArt::ClearCache();
  // A copy and not a reference, so the comparison does not depend on the mesh outliving the next
  // ClearCache.
  const Mesh first = SpriteArt::Get("Image/Merc/Merc07", 100.f, 100.f);
  SpriteArt::ClearCache();
  EXPECT_TRUE(SameMesh(first, SpriteArt::Get("Image/Merc/Merc07", 100.f, 100.f)));
}

TEST(SpriteArt, EmptyOrAbsurdBoxesDrawNothing) {
  EXPECT_TRUE(SpriteArt::Get("UI/Button", 0.f, 10.f).empty());
  EXPECT_TRUE(SpriteArt::Get("UI/Button", 10.f, -1.f).empty());
  EXPECT_TRUE(SpriteArt::Get("UI/Button", 1e9f, 10.f).empty());
}

TEST(SpriteArt, TheCacheStaysBoundedForGrowingSprites) {
  SpriteArt::ClearCache();
  // 1999 widths of one name, about twice the 1000 meshes the cache may hold at the end.
  for (int size = 1; size < 2000; ++size) SpriteArt::Get("UI/Badge", static_cast<float>(size), 30.f);
  EXPECT_LE(SpriteArt::cacheSize(), 1000u);
}

TEST(SpriteArt, ARegisteredDrawingReplacesTheBuiltIn) {
  // Nothing here takes the drawing out again, so it uses a name that no other test in this file
  // asks for.
  SpriteArt::Register("Test/Square", [](rb::look::DrawList& o_list, float w, float h, std::string_view) {
    o_list.AddRect({0, 0}, {w, h}, {1, 2, 3, 255});
  });
  EXPECT_TRUE(SpriteArt::Has("Test/Square"));
  const Mesh& m = SpriteArt::Get("Test/Square", 10.f, 10.f);
  ASSERT_FALSE(m.empty());
  EXPECT_EQ(m.vertices[0].color, (rb::look::Rgba{1, 2, 3, 255}));
}

}  // namespace

/*
 * Checks the painters of backdrop, floor, effects and coins by the triangles they leave in a draw
 * list, without rasterising. Distinct pictures are proved by turning each list into a row of
 * numbers and using that as a map key, so a repeat shows up as a failed insert. Things that are
 * hidden or over must add no triangles at all, not merely transparent ones.
 */
#include "look/scenery_painter.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "look/effect_painter.hpp"

namespace rb::look {
namespace {

StageView View() { return StageView::LookAt({-8.f, 5.f, 14.f}, {0.f, 3.f, 2.6f}, 60.f, Viewport{}); }

// Three numbers per vertex: x, y and a weighted colour sum. The weights keep swapped channels
// apart: 10 of red gives 10, 10 of green 30 and 10 of blue 70. Alpha is left out.
std::vector<float> Shape(const DrawList& i_list) {
  std::vector<float> out;
  for (const Vertex& v : i_list.vertices()) {
    out.push_back(v.x);
    out.push_back(v.y);
    out.push_back(static_cast<float>(v.color.r + v.color.g * 3 + v.color.b * 7));
  }
  return out;
}

TEST(SceneryPainter, EveryBackdropHasItsOwnPicture) {
  const char* backs[] = {"back_meadow", "back_forest", "back_beach", "back_desert", "back_canyon", "back_snow", "back_cave",
                         "back_swamp", "back_sakura", "back_temple", "back_city", "back_volcano", "back_ruins", "back_space"};
  std::map<std::vector<float>, std::string> seen;
  for (const char* back : backs) {
    SceneryLook look;
    const std::string path = std::string("Image/Back/") + back;
    look.backSprite = path;
    DrawList list;
    PaintBackdrop(list, View(), Viewport{}, look);
    EXPECT_GT(list.triangleCount(), 20u) << back;
    // When the key is already there nothing is inserted and the iterator points at the earlier
    // backdrop, whose name goes into the message.
    const auto [it, fresh] = seen.emplace(Shape(list), back);
    EXPECT_TRUE(fresh) << back << " draws like " << it->second;
  }
  // A picture the look does not know falls back to the meadow.
  SceneryLook unknown, meadow;
  unknown.backSprite = "back_nowhere";
  meadow.backSprite = "back_meadow";
  DrawList a, b;
  PaintBackdrop(a, View(), Viewport{}, unknown);
  PaintBackdrop(b, View(), Viewport{}, meadow);
  EXPECT_EQ(Shape(a), Shape(b));
}

TEST(SceneryPainter, HiddenBackdropDrawsNothing) {
  SceneryLook look;
  look.backSprite = "back_city";
  // Only the alpha hides it; the sprite is one that draws in the test above.
  look.backAlpha = 0.f;
  DrawList list;
  PaintBackdrop(list, View(), Viewport{}, look);
  EXPECT_EQ(list.triangleCount(), 0u);
}

TEST(SceneryPainter, EveryFloorHasItsOwnColours) {
  const char* floors[] = {"Asphalt", "CaveStone", "Coral", "DesertSand", "ForestMoss", "Grass", "Lava",
                          "Moon", "Petals", "RedRock", "Sand", "Snow", "SwampMud", "TempleTiles"};
  std::map<std::vector<float>, std::string> seen;
  for (const char* floor : floors) {
    SceneryLook look;
    const std::string path = std::string("Image/Floor/Material/") + floor;
    look.floorMaterial = path;
    DrawList list;
    PaintFloor(list, View(), Viewport{}, look);
    // A floor that drew nothing could still be the first of its kind in the map, so the count is
    // checked separately. As the key holds colour besides position, floors with equal triangles
    // still differ by their colours.
    EXPECT_GT(list.triangleCount(), 200u) << floor;
    const auto [it, fresh] = seen.emplace(Shape(list), floor);
    EXPECT_TRUE(fresh) << floor << " draws like " << it->second;
  }
}

TEST(SceneryPainter, FogGrowsWithDistance) {
  // Near things get exactly no fog, and even at 1000 the fog stays at 0.6 or less, so the far
  // scenery never vanishes in it.
  EXPECT_EQ(FogAt(5.f), 0.f);
  EXPECT_GT(FogAt(40.f), FogAt(25.f));
  EXPECT_LE(FogAt(1000.f), 0.6f);
}

TEST(EffectPainter, TemplatesByName) {
  struct Case {
    const char* name;
    EFFECT_KIND kind;
  };
  // The names come bare or with a folder in front, with either kind of slash, and must give their
  // kind both ways. A name without a template gives UNKNOWN.
  for (const Case& c : {Case{"EffPunchHit", EFFECT_KIND::PUNCH_HIT}, Case{"Prefabs/Effect/CFX2_RockHit", EFFECT_KIND::ROCK_HIT},
                        Case{"EffPunchSlash", EFFECT_KIND::PUNCH_SLASH}, Case{"EffKickSlash", EFFECT_KIND::KICK_SLASH},
                        Case{"EffBossDown", EFFECT_KIND::BOSS_DOWN}, Case{"EffMagicHit", EFFECT_KIND::MAGIC_HIT},
                        Case{"Prefabs\\Effect\\Eff_LevelUP", EFFECT_KIND::LEVEL_UP}, Case{"Eff_Victory", EFFECT_KIND::VICTORY},
                        Case{"Smoke", EFFECT_KIND::UNKNOWN}}) {
    EXPECT_EQ(EffectKindOf(c.name), c.kind) << c.name;
  }
}

TEST(EffectPainter, EachEffectShowsForItsTimeThenStops) {
  // Walks the numeric values from 0 up to VICTORY, so a kind placed after VICTORY would not be
  // tried.
  for (int k = 0; k <= static_cast<int>(EFFECT_KIND::VICTORY); ++k) {
    const auto kind = static_cast<EFFECT_KIND>(k);
    DrawList during, after;
    // With a duration of 1 second the two paintings are at 0.3 and 1.01: well inside the effect
    // and just past its end.
    PaintEffect(during, View(), kind, {0.f, 2.f, 0.5f}, EffectDuration(kind) * 0.3f, 1);
    PaintEffect(after, View(), kind, {0.f, 2.f, 0.5f}, EffectDuration(kind) + 0.01f, 1);
    EXPECT_GT(during.triangleCount(), 0u) << ToString(kind);
    EXPECT_EQ(after.triangleCount(), 0u) << ToString(kind);
  }
}

TEST(EffectPainter, CoinFadesWithItsAlpha) {
  DrawList shown, faded;
  PaintCoin(shown, View(), {0.5f, 1.f, 1.f}, 30.f, 1.f);
  PaintCoin(faded, View(), {0.5f, 1.f, 1.f}, 30.f, 0.f);
  EXPECT_GT(shown.triangleCount(), 10u);
  EXPECT_EQ(faded.triangleCount(), 0u);
}

}  // namespace
}  // namespace rb::look

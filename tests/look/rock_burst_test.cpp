/*
 * Checks the debris of a smashed rock as a function of age: a burst is built once from a shape, a
 * palette and a seed, and each position or painting is then asked for by time, with no stepping
 * between. The tests build their bursts through one helper and view them through one fixed camera,
 * so only piece count, seed and age vary.
 */
#include "look/rock_burst.hpp"

#include <gtest/gtest.h>

#include "battle/fragment_burst.hpp"
#include "look/viewport.hpp"

namespace rb::look {
namespace {

RockBurst MakeBurst(int i_count, std::uint32_t i_seed = 7) {
  const RockShape& shape = RockShapeFor("Rock01");
  RockBurst::Params params;
  params.origin = {0.f, 0.f, 0.f};
  params.pieceCount = i_count;
  params.seed = i_seed;
  return RockBurst(shape, RockPalette::For(shape, 1, "Grey Rock"), params);
}

StageView View() { return StageView::LookAt({0.f, 4.f, 16.f}, {0.f, 1.5f, 0.f}, 60.f, Viewport{}); }

TEST(RockBurst, PiecesByTheDebrisSetting) {
  // Settings outside 1 to 3 give no pieces, and such an empty burst must still paint without
  // trouble. Paint's return value and the list's own count are checked against the same number.
  struct Case {
    int setting;
    int pieces;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 147}, Case{2, 387}, Case{3, 897}, Case{4, 0}, Case{-1, 0}}) {
    const RockBurst burst = MakeBurst(FragmentBurst::FragmentCount(c.setting));
    EXPECT_EQ(burst.PieceCount(), c.pieces) << "setting " << c.setting;
    DrawList list;
    // Every piece is one triangle while it flies.
    EXPECT_EQ(burst.Paint(list, View(), 0.1f, Rgba::Hex(0xFFFFFF)), c.pieces);
    EXPECT_EQ(static_cast<int>(list.triangleCount()), c.pieces);
  }
}

TEST(RockBurst, FliesOutFallsAndIsGone) {
  const RockBurst burst = MakeBurst(387);
  float spreadEarly = 0.f, spreadLater = 0.f;
  for (int i = 0; i < burst.PieceCount(); ++i) {
    // The burst starts at the origin, so a position's magnitude is the distance flown. Summing
    // over the pieces lets single ones fall short as long as the whole spreads by half again.
    spreadEarly += burst.PiecePosition(i, 0.05f).Magnitude();
    spreadLater += burst.PiecePosition(i, 0.4f).Magnitude();
    for (float t = 0.f; t < RockBurst::kLife; t += 0.05f) {
      ASSERT_GE(burst.PiecePosition(i, t).y, 0.f) << "piece " << i << " under the floor at " << t;
    }
  }
  EXPECT_GT(spreadLater, spreadEarly * 1.5f);
  DrawList list;
  // The end is exact: at an age of kLife nothing is painted any more.
  EXPECT_EQ(burst.Paint(list, View(), RockBurst::kLife, Rgba::Hex(0xFFFFFF)), 0);
  EXPECT_TRUE(burst.IsOver(RockBurst::kLife));
  EXPECT_FALSE(burst.IsOver(0.5f));
}

TEST(RockBurst, SameSeedSameBurst) {
  const RockBurst a = MakeBurst(147, 3), b = MakeBurst(147, 3), c = MakeBurst(147, 4);
  EXPECT_EQ(a.PiecePosition(10, 0.3f), b.PiecePosition(10, 0.3f));
  EXPECT_NE(a.PiecePosition(10, 0.3f), c.PiecePosition(10, 0.3f));
}

}  // namespace
}  // namespace rb::look

/*
 * Exercises a timed effect. Create sets its type, owner, power and lifetime, Process counts the
 * lifetime down, and death is reported to the BufOwner through EndBuf. Affect then applies the
 * power to a STAT or to PowerRates, depending on the type.
 */
#include "player/buf.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "data/power_rates.hpp"
#include "data/stat.hpp"
#include "support/world_fixture.hpp"

namespace rb {
namespace {

class BufTest : public rbtest::WorldFixture {};

TEST_F(BufTest, LivesItsTimeThenDies) {
  Buf buf;
  buf.Create(BUFTYPE::AUTO_ATTACK, nullptr, 3.f, 2.f);
  EXPECT_FALSE(buf.IsDie());
  EXPECT_EQ(buf.LifeTimeRate(), 1.f);
  buf.Process(0.5f);
  // 1.5 of the lifetime of 2 is left, hence 0.75; the values are exact in binary, so comparing
  // floats for equality holds.
  EXPECT_EQ(buf.LifeTimeRate(), 0.75f);
  buf.Process(1.5f);
  EXPECT_TRUE(buf.IsDie());
  buf.Process(1.f);  // dead: no more counting
  EXPECT_EQ(buf._curLifeTime, 0.f);

  Buf endless;
  endless._maxLifeTime = 0.f;
  // With a maximum of 0 there is no ratio to take, and the rate reads as full.
  EXPECT_EQ(endless.LifeTimeRate(), 1.f);
}

struct RecordingOwner : BufOwner {
  void EndBuf(Buf* i_buf) override { ended.push_back(i_buf); }
  std::vector<Buf*> ended;
};

TEST_F(BufTest, DyingTellsItsOwner) {
  RecordingOwner owner;
  Buf buf;
  buf.Create(BUFTYPE::ADD_DAMAGE, &owner, 2.f, 1.f);
  buf.Die();
  ASSERT_EQ(owner.ended.size(), 1u);
  EXPECT_EQ(owner.ended[0], &buf);

  Buf orphan;
  orphan.Create(BUFTYPE::ADD_DAMAGE, nullptr, 2.f, 1.f);
  orphan.Die();  // no owner: nothing to tell
}

TEST_F(BufTest, AffectScalesOnlyWhatItsTypeNames) {
  struct Case {
    BUFTYPE type;
    double power;
    float criRate;
    float goldRate;
  };
  // The factor is 2 in each row: one value doubles, and for AUTO_ATTACK none does.
  const Case cases[] = {{BUFTYPE::ADD_DAMAGE, 20.0, 5.f, 1.5f},
                        {BUFTYPE::ADD_CRIRATE, 10.0, 10.f, 1.5f},
                        {BUFTYPE::AUTO_ATTACK, 10.0, 5.f, 1.5f},
                        {BUFTYPE::ADD_GOLDRATE, 10.0, 5.f, 3.f}};
  for (const Case& c : cases) {
    STAT core;
    core._power = 10.0;
    core._criRate = 5.f;
    PowerRates rates;
    rates._goldRate = 1.5f;
    Buf buf;
    buf.Create(c.type, nullptr, 2.f, 1.f);
    buf.Affect(core, rates);
    EXPECT_EQ(core._power, c.power) << ToString(c.type);
    EXPECT_EQ(core._criRate, c.criRate) << ToString(c.type);
    EXPECT_EQ(rates._goldRate, c.goldRate) << ToString(c.type);
  }
}

}  // namespace
}  // namespace rb

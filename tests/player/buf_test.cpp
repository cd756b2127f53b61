#include "player/buf.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "battle/char_core.hpp"
#include "data/skill_info.hpp"
#include "progression/skill.hpp"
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
  EXPECT_EQ(buf.LifeTimeRate(), 0.75f);
  buf.Process(1.5f);
  EXPECT_TRUE(buf.IsDie());
  buf.Process(1.f);  // dead: no more counting
  EXPECT_EQ(buf._curLifeTime, 0.f);

  Buf endless;
  endless._maxLifeTime = 0.f;
  EXPECT_EQ(endless.LifeTimeRate(), 1.f);
}

TEST_F(BufTest, DyingStartsTheSkillsCoolDown) {
  auto info = std::make_shared<SkillInfo>();
  info->_id = 4;
  info->_coolTime = 30.f;
  Skill skill(info);
  Buf buf;
  buf.Create(BUFTYPE::ADD_DAMAGE, &skill, 2.f, 1.f);
  skill._buf = &buf;
  buf.Die();
  EXPECT_EQ(skill._buf, nullptr);
  EXPECT_EQ(skill._coolTime, 30.f);
}

TEST_F(BufTest, AffectScalesOnlyWhatItsTypeNames) {
  struct Case {
    BUFTYPE type;
    double power;
    float criRate;
  };
  const Case cases[] = {{BUFTYPE::ADD_DAMAGE, 20.0, 5.f},
                        {BUFTYPE::ADD_CRIRATE, 10.0, 10.f},
                        {BUFTYPE::AUTO_ATTACK, 10.0, 5.f},
                        {BUFTYPE::ADD_GOLDRATE, 10.0, 5.f}};
  for (const Case& c : cases) {
    CharCore core;
    core._power = 10.0;
    core._criRate = 5.f;
    Buf buf;
    buf.Create(c.type, nullptr, 2.f, 1.f);
    buf.Affect(core);  // no game controller: the gold rate has nowhere to go
    EXPECT_EQ(core._power, c.power) << ToString(c.type);
    EXPECT_EQ(core._criRate, c.criRate) << ToString(c.type);
  }
}

}  // namespace
}  // namespace rb

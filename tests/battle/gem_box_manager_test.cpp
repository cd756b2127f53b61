/*
 * Checks the insects that appear during play, from the timed check through the choice of kind and
 * reward to the payment with its texts, coins and sounds. The timing tests drive the manager alone
 * with fixed time steps, and a chance of 0 or 100 removes the luck from the check. The choice of
 * kind and of reward are plain functions of a roll, so tables test them at their limits without a
 * scene. Payment tests call the manager directly and compare the player's balance before and
 * after. Floating texts are caught by a handler, other effects by the calls the shared fixture
 * records.
 */
#include "battle/gem_box_manager.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/effect_coin.hpp"
#include "data/util.hpp"
#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/object_pool.hpp"
#include "game_fixture.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"

namespace {

using rb::BUGREWARD;
using rb::BUGTYPE;
using rb::GemBoxManager;

class GemBoxManagerTest : public rbtest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Start();
    gems = game->GetGemBoxManager();
    ASSERT_NE(gems, nullptr);
    // The handler stores the texts in the order they are sent, so the message is at index 0 and
    // the amount at index 1.
    GemBoxManager::SetTextHandler([this](const std::string& i_msg, engine::Vec3 i_pos, int i_size) {
      texts.push_back({i_msg, i_pos, i_size});
    });
  }

  // Listening is left to each test, because an insect with no listener is a case of its own: it
  // must not stay waiting.
  void Listen() {
    game->OnGemBoxActivated.Add(this, [this](BUGTYPE i_type) { shown.push_back(i_type); });
  }

  // Runs the manager alone for i_seconds in steps of i_dt (exact in binary), noting the game
  // time of every check.
  std::vector<float> CheckTimes(float i_seconds, float i_dt = 0.25f) {
    // A check cannot be observed directly, so it is recognised by its result: either the count of
    // failures changes or an insect appears. The times count from the start of this call, not from
    // the start of the test.
    std::vector<float> times;
    float t = 0.f;
    for (int i = 0; i < static_cast<int>(i_seconds / i_dt); ++i) {
      const int failsBefore = gems->_checkFailCount;
      const bool shownBefore = gems->IsGemBox();
      gems->Process(i_dt);
      t += i_dt;
      if (gems->_checkFailCount != failsBefore || gems->IsGemBox() != shownBefore) times.push_back(t);
    }
    return times;
  }

  struct Text {
    std::string msg;
    engine::Vec3 pos;
    int size;
  };
  GemBoxManager* gems = nullptr;
  std::vector<BUGTYPE> shown;
  std::vector<Text> texts;
};

TEST_F(GemBoxManagerTest, ACertainChanceShowsAnInsectAtTheFirstCheckAndThenWaits) {
  Listen();
  gems->_rateGemBox = 100.f;
  // The 120 s would have room for four waits of 30 s. A single entry shows that the timer rests
  // while an insect is out.
  const std::vector<float> times = CheckTimes(120.f);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_FLOAT_EQ(times[0], 30.f);
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_TRUE(gems->IsGemBox());
  EXPECT_FLOAT_EQ(gems->_timeGemBox, 0.f);

  // Gone again (tapped or escaped): the next one comes after a full wait.
  gems->OnGemBoxEscaped();
  // The time starts from zero again in this call, so 30 means a full wait after the escape and no
  // credit for the time the insect was out.
  EXPECT_EQ(CheckTimes(30.f).back(), 30.f);
  EXPECT_EQ(shown.size(), 2u);
}

TEST_F(GemBoxManagerTest, FailedChecksComeSoonerUntilOneEverySecond) {
  Listen();
  gems->_rateGemBox = 0.f;
  // Each failure takes a second off the next wait: 30, then 29, then 28, which puts the checks at
  // 30, 59 and 87 s. The wait is down to 1 s at the 30th check, at 465 s, so 520 s also cover a
  // stretch of checks one second apart.
  const std::vector<float> times = CheckTimes(520.f);
  ASSERT_GE(times.size(), 35u);
  EXPECT_FLOAT_EQ(times[0], 30.f);
  EXPECT_FLOAT_EQ(times[1], 59.f);
  EXPECT_FLOAT_EQ(times[2], 87.f);
  for (std::size_t n = 1; n < 29; ++n)
    EXPECT_FLOAT_EQ(times[n] - times[n - 1], 30.f - static_cast<float>(n)) << n;
  // From index 29 on the wait stays at 1 s. Without this lower limit it would reach 0 and then go
  // negative.
  for (std::size_t n = 29; n < times.size(); ++n) EXPECT_FLOAT_EQ(times[n] - times[n - 1], 1.f) << n;
  EXPECT_TRUE(shown.empty());
}

// There is deliberately no listener here. The check succeeds, but the insect is withdrawn and the
// timer begins again, otherwise the flag would block all later insects.
TEST_F(GemBoxManagerTest, WithoutAScreenToShowItNoInsectIsLeftWaiting) {
  gems->_rateGemBox = 100.f;
  CheckTimes(30.f);
  EXPECT_FALSE(gems->IsGemBox());
  EXPECT_FLOAT_EQ(gems->_timeGemBox, 0.f);
}

struct KindCase {
  float roll;
  BUGTYPE kind;
};

class GemBoxKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(GemBoxKindTest, TheSecondRollPicksTheKind) {
  EXPECT_EQ(GemBoxManager::KindFor(GetParam().roll), GetParam().kind);
}

// Each limit belongs to the kind above it: 19.99 is still a bumblebee, and 20 is already a
// ladybug. The roll can be 100 itself, which has to fall to the mosquito as well.
INSTANTIATE_TEST_SUITE_P(Rolls, GemBoxKindTest,
                         ::testing::Values(KindCase{0.f, BUGTYPE::BUMBLEBEE}, KindCase{19.99f, BUGTYPE::BUMBLEBEE},
                                           KindCase{20.f, BUGTYPE::LADYBUG}, KindCase{24.99f, BUGTYPE::LADYBUG},
                                           KindCase{25.f, BUGTYPE::GADFLY}, KindCase{29.99f, BUGTYPE::GADFLY},
                                           KindCase{30.f, BUGTYPE::MOSQUITO}, KindCase{100.f, BUGTYPE::MOSQUITO}));

struct RewardCase {
  BUGTYPE kind;
  float roll;
  BUGREWARD reward;
};

class GemBoxRewardTest : public ::testing::TestWithParam<RewardCase> {};

TEST_P(GemBoxRewardTest, TheRollPaysByKind) {
  const RewardCase& c = GetParam();
  // The kind and the roll are added to a failure message, because the test's index alone does not
  // tell which row failed.
  EXPECT_EQ(GemBoxManager::RewardFor(c.kind, c.roll), c.reward)
      << rb::ToString(c.kind) << " at " << c.roll;
}

// The bumblebee has the finest steps, with changes at 4, 14, 22 and 28. Each limit belongs to the
// reward above it, so 3.99 pays a crystal and 4 pays GOLD_7. From 28 on, the bumblebee, the
// ladybug and the gadfly all pay plain gold.
INSTANTIATE_TEST_SUITE_P(
    Rolls, GemBoxRewardTest,
    ::testing::Values(RewardCase{BUGTYPE::MOSQUITO, 1.99f, BUGREWARD::CRYSTAL},
                      RewardCase{BUGTYPE::MOSQUITO, 2.f, BUGREWARD::GOLD},
                      RewardCase{BUGTYPE::MOSQUITO, 100.f, BUGREWARD::GOLD},
                      RewardCase{BUGTYPE::BUMBLEBEE, 3.99f, BUGREWARD::CRYSTAL},
                      RewardCase{BUGTYPE::BUMBLEBEE, 4.f, BUGREWARD::GOLD_7},
                      RewardCase{BUGTYPE::BUMBLEBEE, 14.f, BUGREWARD::GOLD_77},
                      RewardCase{BUGTYPE::BUMBLEBEE, 22.f, BUGREWARD::GOLD_777},
                      RewardCase{BUGTYPE::BUMBLEBEE, 27.99f, BUGREWARD::GOLD_777},
                      RewardCase{BUGTYPE::BUMBLEBEE, 28.f, BUGREWARD::GOLD},
                      RewardCase{BUGTYPE::LADYBUG, 7.99f, BUGREWARD::CRYSTAL},
                      RewardCase{BUGTYPE::LADYBUG, 8.f, BUGREWARD::GOLD_7},
                      RewardCase{BUGTYPE::LADYBUG, 28.f, BUGREWARD::GOLD},
                      RewardCase{BUGTYPE::GADFLY, 9.99f, BUGREWARD::CRYSTAL},
                      RewardCase{BUGTYPE::GADFLY, 10.f, BUGREWARD::GOLD_7},
                      RewardCase{BUGTYPE::GADFLY, 27.99f, BUGREWARD::GOLD_7},
                      RewardCase{BUGTYPE::GADFLY, 28.f, BUGREWARD::GOLD}));

struct GoldCase {
  BUGREWARD reward;
  double factor;
  const char* message;
};

class GemBoxGoldTest : public GemBoxManagerTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(GemBoxGoldTest, GoldRewardsPayAMultipleOfTheRockGoldAtTheControllersRate) {
  const GoldCase& c = GetParam();
  game->_rates._goldRate = 2.f;
  // The texts float at the insect's screen point.
  gems->_vGemBoxPos = {0.5f, 0.25f, 0.f};
  // The world position and the screen point differ on purpose, so a text placed at the world
  // position would fail.
  gems->_vGemBoxScreenPt = {1.f, 2.f, 3.f};
  gems->_vMoneyPos = {-10.f, -140.f, 0.f};
  Missions()->SetCurMission(0);
  const double before = User()->Gold();

  gems->SetReward(c.reward, nullptr);
  // Area 0: one rock pays 1 gold.
  const double gold = c.factor * 1.0 * 2.0;
  // In the GOLD row this is 5 x 1 x 2 = 10, and in the GOLD_777 row it is 777 x 1 x 2 = 1554.
  EXPECT_DOUBLE_EQ(User()->Gold() - before, gold);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].msg, c.message);
  EXPECT_EQ(texts[0].pos, (engine::Vec3{1.f, 2.f, 3.f}));
  EXPECT_EQ(texts[0].size, 70);
  EXPECT_EQ(texts[1].msg, "+" + rb::Util::GetMoneyString(gold) + " G");
  // The amount stands at the screen point plus the offset: 1 - 10 = -9, 2 - 140 = -138, and the
  // depth of 3 is unchanged.
  EXPECT_EQ(texts[1].pos, (engine::Vec3{-9.f, -138.f, 3.f}));
}

// Where the offset's height comes out 0 (screens under 1920 px), the amount still goes a
// line below the message instead of onto it.
TEST_F(GemBoxManagerTest, TheAmountNeverSitsOnTheMessage) {
  engine::Device::SetScreen(720, 1280, 160.f);
  gems->_vGemBoxScreenPt = {300.f, 900.f, 7.f};
  gems->_vMoneyPos = GemBoxManager::MoneyOffset(1280);
  gems->SetReward(BUGREWARD::GOLD, nullptr);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_FLOAT_EQ(texts[1].pos.x, 290.f);
  // The offset for a height of 1280 is 0, so the amount would share the message's line at 900. It
  // has to drop by at least the text size of 70, to 830 or lower.
  EXPECT_LE(texts[1].pos.y, 900.f - 70.f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GemBoxGoldTest,
                         ::testing::Values(GoldCase{BUGREWARD::GOLD, 5.0, "Lucky!"},
                                           GoldCase{BUGREWARD::GOLD_7, 7.0, "Lucky 7!"},
                                           GoldCase{BUGREWARD::GOLD_77, 77.0, "Lucky 77!"},
                                           GoldCase{BUGREWARD::GOLD_777, 777.0, "Lucky 777!"}));

TEST_F(GemBoxManagerTest, TheRockGoldFollowsTheCurrentArea) {
  // The gold per rock depends on the area, so an area other than 0 shows that the current one is
  // looked up.
  Missions()->SetCurMission(3);
  game->_rates._goldRate = 1.5f;
  EXPECT_DOUBLE_EQ(gems->GetCurRockGold(), rocks->GetGold(3) * 1.5);
}

TEST_F(GemBoxManagerTest, RubiesPayOneOrTwo) {
  const std::string& ruby = engine::Localization::Get("TEXT_RUBY");
  // The number of rubies is drawn at random, so the payment is repeated to make it likely that
  // both results occur.
  for (int i = 0; i < 20; ++i) {
    // The list is emptied in each round, since the size check below expects the two texts of this
    // payment alone.
    texts.clear();
    const double before = User()->Crystal();
    gems->SetReward(BUGREWARD::CRYSTAL, nullptr);
    const double n = User()->Crystal() - before;
    EXPECT_TRUE(n == 1.0 || n == 2.0) << n;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].msg, ruby + "!");
    EXPECT_EQ(texts[1].msg, "+" + rb::Util::GetMoneyString(n) + " " + ruby);
  }
}

TEST_F(GemBoxManagerTest, KindsNoInsectPaysGiveNothing) {
  const double gold = User()->Gold();
  const double crystal = User()->Crystal();
  // Both values exist in the reward type but have no payment. They must pass without changing a
  // balance and without showing a text.
  gems->SetReward(BUGREWARD::BUGSTORM, nullptr);
  gems->SetReward(BUGREWARD::GOLDRATE, nullptr);
  EXPECT_EQ(User()->Gold(), gold);
  EXPECT_EQ(User()->Crystal(), crystal);
  EXPECT_TRUE(texts.empty());
}

TEST_F(GemBoxManagerTest, ATapCountsPaysBurstsCoinsAndPlaysTheSounds) {
  Listen();
  // The insect is put out by hand, which avoids waiting for a timed check.
  gems->_isGemBox = true;
  gems->_vGemBoxPos = {2.f, 3.f, 7.f};
  const int counted = rb::PlayData::Instance()->_gemboxCount;

  gems->ClickGemBox(BUGTYPE::MOSQUITO, nullptr);
  EXPECT_FALSE(gems->IsGemBox());
  EXPECT_EQ(rb::PlayData::Instance()->_gemboxCount, counted + 1);
  EXPECT_EQ(texts.size(), 2u);

  const int coins = engine::ObjectPool::CountActive(rb::GameScene::kCoinPrefab);
  EXPECT_GE(coins, 4);
  EXPECT_LE(coins, 7);
  int effects = 0;
  for (const auto* call : All(rb::BattleLinks::KIND::EFFECT)) {
    // Other effects may be recorded as well, so the loop counts those with the hit effect's name
    // and expects a single one.
    if (call->name != GemBoxManager::kMagicHitEffect) continue;
    ++effects;
    EXPECT_EQ(call->position, gems->_vGemBoxPos);
    EXPECT_EQ(call->value, 0.0);  // a new instance, not pooled
  }
  EXPECT_EQ(effects, 1);
  EXPECT_EQ(Count(rb::BattleLinks::KIND::SOUND, "SFX_GEM_PICKUP"), 1);
  EXPECT_EQ(Count(rb::BattleLinks::KIND::SOUND, "VOICE_GETBUG01") + Count(rb::BattleLinks::KIND::SOUND, "VOICE_GETBUG02"),
            1);
}

TEST_F(GemBoxManagerTest, InsectCoinsStartAtTheInsectOnTheFloorPlane) {
  // The depth of 7 is chosen to differ from the floor's 0. The coins take x and y from the insect
  // but must start at z 0.
  gems->_vGemBoxPos = {2.f, 3.f, 7.f};
  gems->ClickGemBox(BUGTYPE::BUMBLEBEE, nullptr);
  int checked = 0;
  // No frame runs between the tap and this loop, so positions, speeds and drop times are still the
  // starting values.
  for (rb::EffectCoin* coin : engine::World::FindObjectsOfType<rb::EffectCoin>()) {
    const engine::Vec3 pos = coin->_trRoot->position();
    EXPECT_FLOAT_EQ(pos.x, 2.f);
    EXPECT_FLOAT_EQ(pos.y, 3.f);
    EXPECT_FLOAT_EQ(pos.z, 0.f);
    EXPECT_GE(coin->_vSpeed.x, -2.5f);
    EXPECT_LE(coin->_vSpeed.x, 2.5f);
    EXPECT_GE(coin->_vSpeed.y, 0.3f);
    EXPECT_LE(coin->_vSpeed.y, 0.5f);
    EXPECT_GE(coin->_vSpeed.z, -1.2f);
    EXPECT_LE(coin->_vSpeed.z, -0.3f);
    EXPECT_GE(coin->_timeDrop, 2.4f);
    EXPECT_LE(coin->_timeDrop, 3.8f);
    ++checked;
  }
  // With no coins at all the loop would check nothing and pass, so at least the smallest burst of
  // 4 is required.
  EXPECT_GE(checked, 4);
}

struct OffsetCase {
  int height;
  float y;
};

class GemBoxOffsetTest : public ::testing::TestWithParam<OffsetCase> {};

TEST_P(GemBoxOffsetTest, TheAmountTextSitsLowerOnTallScreens) {
  EXPECT_EQ(GemBoxManager::MoneyOffset(GetParam().height), (engine::Vec3{-10.f, GetParam().y, 0.f}));
}

// The offset grows by -140 for each full 1920 px of height and ignores the remainder: 1919 gives
// 0, 1920 gives -140 and 3840 gives -280.
INSTANTIATE_TEST_SUITE_P(Screens, GemBoxOffsetTest,
                         ::testing::Values(OffsetCase{1280, 0.f}, OffsetCase{1919, 0.f}, OffsetCase{1920, -140.f},
                                           OffsetCase{3840, -280.f}));

TEST(BugNamesTest, EveryKindAndRewardHasItsName) {
  for (BUGTYPE kind : {BUGTYPE::MOSQUITO, BUGTYPE::BUMBLEBEE, BUGTYPE::LADYBUG, BUGTYPE::GADFLY}) {
    // The variable starts as MOSQUITO, so for that kind the comparison alone would prove nothing,
    // and it is the asserted return value that shows the name was accepted.
    BUGTYPE parsed = BUGTYPE::MOSQUITO;
    ASSERT_TRUE(rb::Parse(rb::ToString(kind), parsed));
    EXPECT_EQ(parsed, kind);
  }
  EXPECT_EQ(rb::ToString(BUGREWARD::GOLD_777), "GOLD_777");
  EXPECT_EQ(rb::ParseBugReward("BUFDMG_MERC"), BUGREWARD::BUFDMG_MERC);
  // Names are matched with their case, so the lower-case form is refused with an empty result and
  // not replaced by a default kind.
  EXPECT_EQ(rb::ParseBugType("mosquito"), std::nullopt);
}

}  // namespace

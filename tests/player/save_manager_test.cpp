/*
 * Checks SaveManager, which passes typed values on to PlayerPrefs and gathers save requests into
 * one delayed flush. A call to Save starts a three-second wait in game time; Process, run once per
 * frame, counts it down and then asks for the save point that SaveStore serves at the end of the
 * frame. Setting a value alone starts no wait. The later tests cover how each type is stored and
 * what an absent key gives.
 */
#include "player/save_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/util.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/storage_test_util.hpp"
#include "engine/time.hpp"

namespace {

using engine::PlayerPrefs;
using rb::SaveManager;

class SaveManagerTest : public storagetest::StorageFixture {
 protected:
  void SetUp() override {
    StorageFixture::SetUp();
    // The manager is a single shared instance, so a wait left pending by one test would otherwise
    // run on into the next.
    SaveManager::ResetInstance();
    engine::Time::Reset();
  }
  void TearDown() override {
    SaveManager::ResetInstance();
    engine::Time::Reset();
    StorageFixture::TearDown();
  }
  // The order matters: the frame time must be set before Process counts it, and Process must ask
  // for the save point before EndOfFrame can serve it.
  void Frame(float i_dt) {
    engine::Time::BeginFrame(i_dt);
    SaveManager::Instance().Process();
    engine::SaveStore::EndOfFrame(0.f);  // serves the frame's save point, no timer of its own
  }
  // What a fresh run would read: the disk only.
  int OnDisk(std::string_view i_key) {
    engine::SaveStore::Discard();
    PlayerPrefs::Close();
    return PlayerPrefs::GetInt(i_key, 0);
  }
};

TEST_F(SaveManagerTest, RequestsAt0And2SecondsFlushOnceAt3) {
  SaveManager& sm = SaveManager::Instance();
  sm.SetInt("pd_playCount", 1);
  sm.Save();  // t = 0
  Frame(1.f);
  Frame(1.f);
  sm.SetInt("pd_playCount", 2);
  sm.Save();  // t = 2: does not restart the wait
  // 2.5 seconds after the first request, so still pending. Had the second request restarted the
  // wait, the flush would come at 5 and the check at 3 would fail.
  Frame(0.5f);
  EXPECT_TRUE(sm.IsFlushPending());
  EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
  Frame(0.5f);  // t = 3
  EXPECT_FALSE(sm.IsFlushPending());
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
  EXPECT_EQ(sm.SaveTime(), 0.f);
  EXPECT_EQ(OnDisk("pd_playCount"), 2);

  // Nothing pending: frames do not flush.
  sm.SetInt("pd_playCount", 3);
  for (int i = 0; i < 10; ++i) Frame(1.f);
  EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
}

TEST_F(SaveManagerTest, WaitCountsGameTimeNotFrames) {
  SaveManager& sm = SaveManager::Instance();
  sm.SetInt("a", 1);
  sm.Save();
  engine::Time::SetTimeScale(0.f);  // paused
  // 500 frames are more than eight real seconds, yet at time scale 0 none of it counts.
  for (int i = 0; i < 500; ++i) Frame(1.f / 60.f);
  EXPECT_TRUE(sm.IsFlushPending());
  engine::Time::SetTimeScale(1.f);
  // 180 frames make three seconds; one more allows for rounding in the summed float steps.
  for (int i = 0; i < 181; ++i) Frame(1.f / 60.f);
  EXPECT_FALSE(sm.IsFlushPending());
}

// The default of 5 is ignored for doubles, unlike for ints and bools, whose defaults are honoured
// below.
TEST_F(SaveManagerTest, GetDoubleOfAnAbsentKeyIsZeroWhateverTheDefault) {
  EXPECT_EQ(SaveManager::Instance().GetDouble("pd_totalGold", 5), 0.0);
}

TEST_F(SaveManagerTest, BoolsAreStoredAsOneOrZero) {
  SaveManager& sm = SaveManager::Instance();
  PlayerPrefs::SetInt("rc_col_1", 2);
  // Only a stored 1 reads as true. The 2 gives false even though the default is true, because the
  // key exists.
  EXPECT_FALSE(sm.GetBool("rc_col_1", true));
  PlayerPrefs::SetInt("rc_col_1", 1);
  EXPECT_TRUE(sm.GetBool("rc_col_1", false));
  EXPECT_TRUE(sm.GetBool("rc_col_absent", true));
  EXPECT_FALSE(sm.GetBool("rc_col_absent", false));
  sm.SetBool("rc_col_2", true);
  EXPECT_EQ(PlayerPrefs::GetInt("rc_col_2", -1), 1);
  sm.SetBool("rc_col_2", false);
  EXPECT_EQ(PlayerPrefs::GetInt("rc_col_2", -1), 0);
}

TEST_F(SaveManagerTest, IntsAndFloatsPassThrough) {
  SaveManager& sm = SaveManager::Instance();
  sm.SetInt("rc_cnt_3", 12);
  sm.SetFloat("skcooltime_5", 4.25f);
  EXPECT_EQ(sm.GetInt("rc_cnt_3", 0), 12);
  EXPECT_EQ(sm.GetFloat("skcooltime_5", 0.f), 4.25f);
  EXPECT_EQ(sm.GetInt("rc_cnt_9", -4), -4);
}

class SaveManagerDoubles : public SaveManagerTest, public ::testing::WithParamInterface<double> {};

TEST_P(SaveManagerDoubles, RoundTripExactlyThroughTheDisk) {
  SaveManager& sm = SaveManager::Instance();
  sm.SetDouble("pd_totalDamage", GetParam());
  ASSERT_TRUE(engine::SaveStore::SavePoint(engine::SavePointKind::DEEP));
  PlayerPrefs::Reload();
  // Bits are compared because -0.0 == 0.0 would hide a lost sign.
  EXPECT_EQ(storagetest::Bits(sm.GetDouble("pd_totalDamage", 0)), storagetest::Bits(GetParam()));
  // The text older saves hold, byte for byte.
  EXPECT_EQ(PlayerPrefs::GetString("pd_totalDamage"), rb::Util::DoubleToString(GetParam()));
}

// 9007199254740992 is 2^53, where doubles stop holding every integer; its neighbours are 1 below
// and 2 above, so a digit too few would merge them.
INSTANTIATE_TEST_SUITE_P(Awkward, SaveManagerDoubles,
                         ::testing::Values(0.1, 1e308, 5e-324, -0.0, 9999.5, 9007199254740992.0,
                                           std::nextafter(9007199254740992.0, 0.0),
                                           std::nextafter(9007199254740992.0, 1e300),
                                           1.0 / 3.0, 123456789012345678.0));

}  // namespace

/*
 * Checks preferences that live in memory and reach the kv table of prefs.db only at a deep save
 * point. The usual path is set, Commit, Reload and read again, so that the last read shows what
 * was really stored. RawQuery looks into the file past PlayerPrefs, to see which rows a save wrote
 * or left alone. The last tests damage or lock the file and check that changes are not lost and
 * that the trouble is logged.
 */
#include "engine/prefs_store.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/storage_test_util.hpp"

namespace {

using engine::PlayerPrefs;
using storagetest::Bits;
using storagetest::RawQuery;
using storagetest::ReadBytes;
using storagetest::WriteBytes;

// The preferences reach prefs.db through a deep save point.
bool Commit() { return engine::SaveStore::SavePoint(engine::SavePointKind::DEEP); }

class PrefsTest : public storagetest::StorageFixture {
 protected:
  std::filesystem::path Db() const { return File(PlayerPrefs::kFileName); }
};

TEST_F(PrefsTest, ChangesReachTheDiskOnlyWhenSaved) {
  PlayerPrefs::SetInt("pd_playCount", 3);
  PlayerPrefs::SetFloat("rage_cooltime", 12.5f);
  PlayerPrefs::SetString("sysString", "-8585000000000000000");
  EXPECT_EQ(PlayerPrefs::GetInt("pd_playCount"), 3);  // memory at once
  EXPECT_TRUE(PlayerPrefs::HasUnsavedChanges());
  // Setting values does not even create the file.
  EXPECT_FALSE(std::filesystem::exists(Db()));

  PlayerPrefs::Reload();  // as a kill before the flush
  EXPECT_FALSE(PlayerPrefs::HasKey("pd_playCount"));

  PlayerPrefs::SetInt("pd_playCount", 3);
  PlayerPrefs::SetFloat("rage_cooltime", 12.5f);
  PlayerPrefs::SetString("sysString", "-8585000000000000000");
  ASSERT_TRUE(Commit());
  EXPECT_FALSE(PlayerPrefs::HasUnsavedChanges());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("pd_playCount"), 3);
  EXPECT_EQ(PlayerPrefs::GetFloat("rage_cooltime"), 12.5f);
  EXPECT_EQ(PlayerPrefs::GetString("sysString"), "-8585000000000000000");
}

TEST_F(PrefsTest, DefaultsForAbsentKeys) {
  EXPECT_EQ(PlayerPrefs::GetInt("rc_cnt_4"), 0);
  EXPECT_EQ(PlayerPrefs::GetInt("rc_cnt_4", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetFloat("skcooltime_2", 1.5f), 1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("sysString"), "");
  EXPECT_EQ(PlayerPrefs::GetString("sysString", "x"), "x");
  EXPECT_TRUE(Commit());  // nothing to write
  // Neither reading defaults nor saving without changes creates it.
  EXPECT_FALSE(std::filesystem::exists(Db()));
}

TEST_F(PrefsTest, EachKeyKeepsTheTypeItWasLastSetWith) {
  PlayerPrefs::SetInt("k", 2);
  engine::LogCapture log;
  // A stored int is not converted: a read as another type gives the caller's default, as if the
  // key were absent. Three such reads, as float, text and float again, leave one warning.
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 9.f), 9.f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetFloat("k", 9.f), 9.f);
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 1u);  // once per key, not every frame
  PlayerPrefs::SetString("k", "text");
  ASSERT_TRUE(Commit());
  PlayerPrefs::Reload();
  // The key now holds text, so reading it as an int gives the default.
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "text");
}

TEST_F(PrefsTest, FloatsAndTextKeepEveryBit) {
  // Values that a detour through text or a careless comparison would lose: negative zero, the
  // smallest denormal, the largest float and NaN.
  const float values[] = {-0.0f, 0.1f, 1e-45f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (size_t i = 0; i < std::size(values); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
  // The explicit length keeps the zero byte and what follows; a plain literal would end at the
  // "a".
  PlayerPrefs::SetString("t", std::string("a\0b", 3));
  PlayerPrefs::SetString("e", "");
  PlayerPrefs::SetInt("min", std::numeric_limits<int32_t>::min());
  ASSERT_TRUE(Commit());
  PlayerPrefs::Reload();
  // Compared as bits, because == takes -0 for 0 and never finds NaN equal to itself. The default
  // of 7 would show a key that was not stored.
  for (size_t i = 0; i < std::size(values); ++i)
    EXPECT_EQ(Bits(PlayerPrefs::GetFloat("f" + std::to_string(i), 7.f)), Bits(values[i])) << i;
  EXPECT_EQ(PlayerPrefs::GetString("t"), std::string("a\0b", 3));
  // An empty text is a stored value, not an absent key.
  EXPECT_TRUE(PlayerPrefs::HasKey("e"));
  EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int32_t>::min());
}

TEST_F(PrefsTest, DeletionsAreSavedToo) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetInt("c", 3);
  ASSERT_TRUE(Commit());
  PlayerPrefs::DeleteKey("a");
  ASSERT_TRUE(Commit());
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(PlayerPrefs::HasKey("b"));

  PlayerPrefs::DeleteAll();
  // The order must survive until the save: wipe first, then write this key. The other way round it
  // would be lost.
  PlayerPrefs::SetInt("after", 4);  // set after the wipe, kept
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  ASSERT_TRUE(Commit());
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 4);
}

// Values are set in place and the changed keys' entries are reused from one save point to
// the next: every round must still land under its own key with its own value.
TEST_F(PrefsTest, KeysSetAgainAcrossSavePointsKeepTheirNamesAndValues) {
  const std::string longKey = "pd_playCountOfTheWholeRun";
  const std::string longText(40, 'x');
  PlayerPrefs::SetInt(longKey, 1);
  PlayerPrefs::SetString("k", longText);
  ASSERT_TRUE(Commit());
  PlayerPrefs::SetString("k", "y");              // shorter text over a longer one
  // Sorts after the other keys and is longer than "k", so an entry reused from the save before
  // must take over the whole new name.
  PlayerPrefs::SetInt("zz_anotherRatherLongKey", 2);  // a new, longer key in a reused entry
  PlayerPrefs::SetInt("b", 3);
  ASSERT_TRUE(Commit());
  PlayerPrefs::SetInt(longKey, 4);
  PlayerPrefs::SetFloat("k", 0.5f);  // another type: the text goes
  ASSERT_TRUE(Commit());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt(longKey), 4);
  EXPECT_EQ(PlayerPrefs::GetFloat("k"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
  EXPECT_EQ(PlayerPrefs::GetInt("zz_anotherRatherLongKey"), 2);
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 3);
  // Four different keys in three saves: setting a key again replaces its row and adds none.
  EXPECT_EQ(RawQuery(Db(), "SELECT count(*) FROM kv"), "4");
}

TEST_F(PrefsTest, OnlyChangedKeysAreWritten) {
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(Commit());
  // Another writer changes "a" on disk; a save that does not touch "a" keeps that.
  PlayerPrefs::Close();
  RawQuery(Db(), "UPDATE kv SET value = 5 WHERE key = 'a'");
  PlayerPrefs::SetInt("b", 2);
  ASSERT_TRUE(Commit());
  // Writing back all known keys would have put the old 1 over this 5.
  EXPECT_EQ(RawQuery(Db(), "SELECT value FROM kv WHERE key = 'a'"), "5");
}

TEST_F(PrefsTest, DamagedDatabaseStartsEmptyAndIsKeptAside) {
  PlayerPrefs::SetInt("pd_breakCount", 10);
  ASSERT_TRUE(Commit());
  PlayerPrefs::Close();
  // Closed as well, so that the file is read and overwritten while the store does not have it
  // open.
  engine::SaveStore::CloseAll();
  std::string bytes = ReadBytes(Db());
  // Spoils only the start of the file; the rest stays as it was, and the copy kept aside must
  // match it byte for byte.
  std::fill(bytes.begin(), bytes.begin() + 16, 'x');
  WriteBytes(Db(), bytes);

  engine::LogCapture log;
  // This first read opens the file, finds the damage and goes on with an empty store, hence the
  // default.
  EXPECT_EQ(PlayerPrefs::GetInt("pd_breakCount", -1), -1);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "prefs.db\" is damaged"));
  EXPECT_EQ(ReadBytes(File("prefs.db.corrupt-1")), bytes);
  PlayerPrefs::SetInt("pd_breakCount", 1);
  ASSERT_TRUE(Commit());
  // Saving to the new prefs.db must leave the copy alone.
  EXPECT_EQ(ReadBytes(File("prefs.db.corrupt-1")), bytes);
}

TEST_F(PrefsTest, DamagedDatabaseComesBackFromItsBackup) {
  PlayerPrefs::SetInt("pd_breakCount", 10);
  ASSERT_TRUE(Commit());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("pd_breakCount"), 10);  // second open: backed up
  PlayerPrefs::Close();
  WriteBytes(Db(), "garbage garbage garbage");

  engine::LogCapture log;
  // The backup made at the second open supplies the 10; starting empty would give 0.
  EXPECT_EQ(PlayerPrefs::GetInt("pd_breakCount"), 10);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "restored the backup"));
}

TEST_F(PrefsTest, LockedDatabaseKeepsChangesInMemoryAndTheFileUntouched) {
  PlayerPrefs::SetInt("a", 1);
  ASSERT_TRUE(Commit());
  PlayerPrefs::Close();
  // A short wait, so that the test does not hang on the lock below.
  engine::SaveStore::SetBusyTimeout(50);
  {
    // Held until the end of this block, so the checks after it find the file free.
    storagetest::ForeignLock lock(Db());
    ASSERT_TRUE(lock.Locked());
    engine::LogCapture log;
    // The file holds 1 but cannot be read, so the caller gets the default.
    EXPECT_EQ(PlayerPrefs::GetInt("a", -1), -1);
    PlayerPrefs::SetInt("a", 2);
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 2);
    // Kept in the save journal; prefs.db is not touched while another process holds it.
    EXPECT_TRUE(Commit());
    EXPECT_TRUE(Commit());
    // Reads, a set and two saves during one lock give a single error.
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "locked by another process"));
  }
  // prefs.db itself was never touched; the change waited in the save journal and comes back.
  EXPECT_EQ(RawQuery(Db(), "SELECT value FROM kv WHERE key = 'a'"), "1");
  PlayerPrefs::Close();
  // Opened again without the lock: the 2 from the journal goes before the 1 in the file.
  EXPECT_EQ(PlayerPrefs::GetInt("a", -1), 2);
}

}  // namespace

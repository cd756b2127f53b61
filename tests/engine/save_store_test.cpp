/*
 * Checks SaveStore through its static calls and compares the results with the bytes and rows on
 * disk. Many tests save, call CloseAll, and then load, which makes the store open the file again
 * instead of answering from an open one. Because the store's state is process-wide, the fixture
 * closes it and gives each test a new data folder. The later groups damage, lock or re-version a
 * file while the store is closed; the next call then has to judge that file, and the tests look at
 * State, the log and the files left beside the save. MigrateSchema is also driven directly, on an
 * in-memory database.
 */
#include "engine/save_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "engine/log.hpp"
#include "engine/storage_db.hpp"
#include "engine/storage_test_util.hpp"

namespace {

using engine::SaveFileState;
using engine::SaveStore;
using engine::SaveType;
using storagetest::Bits;
using storagetest::RawQuery;
using storagetest::ReadBytes;
using storagetest::WriteBytes;

// Adds nothing to the fixture; it names the suite and gives DoubleRoundTrip a base to combine with
// a parameter.
class SaveStoreTest : public storagetest::StorageFixture {};

// ---------------------------------------------------------------------------------------
// Values

TEST_F(SaveStoreTest, EveryTypeReadsBackAfterReopening) {
  SaveStore::SaveInt("level", -7, "pow.dat");
  SaveStore::SaveFloat("valueBGM", 55.5f, "pow.dat");
  SaveStore::SaveDouble("gold", 1.25e30, "pow.dat");
  SaveStore::SaveBool("adsMenu", false, "pow.dat");
  SaveStore::SaveString("msn3", "4,True,False", "pow.dat");
  // Without this the loads below could be served by the open store and would say nothing about
  // what reached the disk.
  SaveStore::CloseAll();

  // The defaults passed here all differ from the saved values, so a load that fell back to its
  // default cannot pass.
  EXPECT_EQ(SaveStore::LoadInt("level", 1, "pow.dat"), -7);
  EXPECT_EQ(SaveStore::LoadFloat("valueBGM", 100.f, "pow.dat"), 55.5f);
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0, "pow.dat"), 1.25e30);
  EXPECT_EQ(SaveStore::LoadBool("adsMenu", true, "pow.dat"), false);
  EXPECT_EQ(SaveStore::LoadString("msn3", "", "pow.dat"), "4,True,False");
  // With two strings the second is the file name, not a default; an absent key then gives "".
  EXPECT_EQ(SaveStore::LoadString("msn3", "pow.dat"), "4,True,False");
  EXPECT_EQ(SaveStore::KeyType("gold", "pow.dat"), SaveType::DOUBLE);
}

TEST_F(SaveStoreTest, AbsentKeysAndFilesGiveTheDefault) {
  EXPECT_EQ(SaveStore::LoadInt("valueFrag", 3, "pow.dat"), 3);
  EXPECT_EQ(SaveStore::LoadString("msn1", "none", "pow.dat"), "none");
  EXPECT_FALSE(SaveStore::KeyExists("gold", "pow.dat"));
  // From here on the file exists, so the two loads below cover a missing key in a present file,
  // while those above had no file at all.
  SaveStore::SaveInt("other", 1, "pow.dat");
  EXPECT_EQ(SaveStore::LoadFloat("valueSFX", 100.f, "pow.dat"), 100.f);
  EXPECT_EQ(SaveStore::LoadString("missing", "pow.dat"), "");
}

TEST_F(SaveStoreTest, ReadsNeverCreateTheFileTheFirstWriteDoes) {
  // Called only for their side effects: neither a load nor a lookup may leave a file behind.
  SaveStore::LoadInt("a", 0, "pow.dat");
  SaveStore::KeyExists("a", "pow.dat");
  EXPECT_FALSE(SaveStore::FileExists("pow.dat"));
  // Looks at the disk itself, in case the store created a file but did not report it.
  EXPECT_FALSE(std::filesystem::exists(File("pow.dat")));
  SaveStore::SaveFloat("fileVer", 0.12f, "pow.dat");
  EXPECT_TRUE(SaveStore::FileExists("pow.dat"));
}

TEST_F(SaveStoreTest, WritingAKeyKeepsTheOthersAndFilesAreSeparate) {
  SaveStore::SaveInt("a", 1, "merc.dat");
  SaveStore::SaveInt("b", 2, "merc.dat");
  // Saving "a" again must replace its row, not add one: Keys still lists "a" once and the value is
  // 3.
  SaveStore::SaveInt("a", 3, "merc.dat");
  SaveStore::SaveInt("a", 9, "msn.dat");
  EXPECT_EQ(SaveStore::LoadInt("a", 0, "merc.dat"), 3);
  EXPECT_EQ(SaveStore::LoadInt("b", 0, "merc.dat"), 2);
  EXPECT_EQ(SaveStore::Keys("merc.dat"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SaveStore::LoadInt("a", 0, "msn.dat"), 9);
}

// Each parameter becomes a test of its own, with its own data folder.
class DoubleRoundTrip : public SaveStoreTest, public ::testing::WithParamInterface<double> {};

TEST_P(DoubleRoundTrip, BitsAreKept) {
  const double value = GetParam();
  SaveStore::SaveDouble("gold", value, "pow.dat");
  SaveStore::CloseAll();
  // Compares bits because == treats -0.0 and 0.0 as equal. The default 12345.0 is not among the
  // parameters, so a failed load shows up.
  EXPECT_EQ(Bits(SaveStore::LoadDouble("gold", 12345.0, "pow.dat")), Bits(value));
}

// Values that a conversion through text or float would easily spoil. 9007199254740992 is 2^53,
// where the gap between doubles grows from 1 to 2, so its neighbours are ...991 and ...994. 5e-324
// is the smallest subnormal and min() the smallest normal double.
INSTANTIATE_TEST_SUITE_P(
    Awkward, DoubleRoundTrip,
    ::testing::Values(0.1, 1e308, 5e-324, -0.0, 0.0, 9999.5, 9007199254740992.0,
                      std::nextafter(9007199254740992.0, 0.0),
                      std::nextafter(9007199254740992.0, 1e300), -1.7976931348623157e308,
                      std::numeric_limits<double>::min(), 1.0 / 3.0));

TEST_F(SaveStoreTest, NonFiniteNumbersAreRefusedAndThePreviousValueKept) {
  SaveStore::SaveDouble("gold", 7.0, "pow.dat");
  SaveStore::SaveFloat("buf0", 3.f, "buf.dat");
  // Starts after the good saves, so only messages from the refused ones are counted.
  engine::LogCapture log;
  for (double bad : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
    SaveStore::SaveDouble("gold", bad, "pow.dat");
    SaveStore::SaveFloat("buf0", static_cast<float>(bad), "buf.dat");
  }
  // Three bad values, each tried as a double and as a float, make 3 x 2 = 6 errors. Infinity and
  // NaN stay non-finite when cast to float.
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 6u);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "\"gold\" in \"pow.dat\"; the previous value is kept"));
  SaveStore::CloseAll();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0, "pow.dat"), 7.0);
  EXPECT_EQ(SaveStore::LoadFloat("buf0", 0.f, "buf.dat"), 3.f);
}

TEST_F(SaveStoreTest, CheckedReadsGiveTheDefaultWithOneLineNamingFileAndKey) {
  // The rows are written with raw SQL because SaveDouble refuses non-finite values. Type 3 holds a
  // double as eight bytes, highest first: c014... has the sign bit set, exponent 0x401 - 1023 = 2
  // and fraction 1.25, so it is -(1.25 x 4) = -5. Type 1 holds a plain integer.
  storagetest::RawQuery(File("pow.dat"),
                        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                        "PRAGMA user_version = 1;"
                        "INSERT INTO kv VALUES('gold', 3, x'7ff8000000000000');"   // NaN
                        "INSERT INTO kv VALUES('crystal', 3, x'fff0000000000000');"  // -inf
                        "INSERT INTO kv VALUES('rebirthCoin', 3, x'c014000000000000');"  // -5
                        "INSERT INTO kv VALUES('level', 1, 1000000);"
                        "INSERT INTO kv VALUES('ok', 1, 12);");
  engine::LogCapture log;
  // The arguments after the key are default, minimum, maximum and file. -inf and -5 lie below 0.
  // NaN compares false with both bounds, so a test for "below minimum or above maximum" alone
  // would let it through.
  for (const char* key : {"gold", "crystal", "rebirthCoin"})
    EXPECT_EQ(SaveStore::LoadDouble(key, 0.0, 0.0, 1e300, "pow.dat"), 0.0) << key;
  EXPECT_EQ(SaveStore::LoadInt("level", 1, 1, 999, "pow.dat"), 1);
  EXPECT_EQ(SaveStore::LoadInt("ok", 1, 1, 999, "pow.dat"), 12);
  // Three doubles and "level" are refused with one error each; "ok" holds 12, inside 1 to 999, and
  // adds none.
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 4u);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "\"level\" in \"pow.dat\" holds 1000000"));
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "\"gold\" in \"pow.dat\" holds nan"));
}

TEST_F(SaveStoreTest, FloatsKeepTheirBits) {
  // A value with no exact binary form, negative zero, the smallest subnormal and the largest
  // finite float; the default 7 is none of them.
  for (float value : {0.12f, -0.0f, 1e-45f, 3.4028235e38f}) {
    SaveStore::SaveFloat("f", value, "buf.dat");
    EXPECT_EQ(Bits(SaveStore::LoadFloat("f", 7.f, "buf.dat")), Bits(value)) << value;
  }
}

TEST_F(SaveStoreTest, ReadingAnotherTypeGivesTheDefaultAndAWarning) {
  SaveStore::SaveString("gold", "100", "pow.dat");
  SaveStore::SaveInt("count", 1, "pow.dat");
  SaveStore::SaveBool("adsMenu", true, "pow.dat");
  SaveStore::SaveDouble("crystal", 5.0, "pow.dat");
  engine::LogCapture log;
  // Types must match exactly. The text "100" is not parsed, and even lossless conversions, such as
  // the integer 1 to a float or true to an integer, give the default.
  EXPECT_EQ(SaveStore::LoadInt("gold", -1, "pow.dat"), -1);
  EXPECT_EQ(SaveStore::LoadFloat("count", 2.f, "pow.dat"), 2.f);
  EXPECT_EQ(SaveStore::LoadInt("adsMenu", 4, "pow.dat"), 4);
  EXPECT_EQ(SaveStore::LoadFloat("crystal", 3.f, "pow.dat"), 3.f);
  EXPECT_EQ(SaveStore::LoadString("count", "d", "pow.dat"), "d");
  // One warning for each of the five mismatched loads.
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 5u);
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "\"gold\" in \"pow.dat\" holds STRING"));
  // Writing another type over a key replaces it.
  SaveStore::SaveInt("gold", 100, "pow.dat");
  EXPECT_EQ(SaveStore::LoadInt("gold", -1, "pow.dat"), 100);
}

TEST_F(SaveStoreTest, KeysAreDataNeverSql) {
  // If the key were pasted into the SQL text, its quote would end the literal and the DROP TABLE
  // would run, taking "keep" with it.
  const std::string nasty = "x'); DROP TABLE kv; --";
  SaveStore::SaveInt("keep", 1, "pow.dat");
  SaveStore::SaveString(nasty, "it's \"quoted\"", "pow.dat");
  SaveStore::SaveInt("골드", 5, "pow.dat");
  // An empty key is an ordinary key, distinct from having none.
  SaveStore::SaveInt("", 6, "pow.dat");
  SaveStore::CloseAll();
  EXPECT_EQ(SaveStore::LoadString(nasty, "", "pow.dat"), "it's \"quoted\"");
  EXPECT_EQ(SaveStore::LoadInt("keep", 0, "pow.dat"), 1);
  EXPECT_EQ(SaveStore::LoadInt("골드", 0, "pow.dat"), 5);
  EXPECT_EQ(SaveStore::LoadInt("", 0, "pow.dat"), 6);
}

TEST_F(SaveStoreTest, TextKeepsEmbeddedZerosAndEmptiness) {
  // The length is given because a string built from the literal alone would stop at the zero byte
  // and hold just "a".
  const std::string text("a\0b", 3);
  SaveStore::SaveString("t", text, "pow.dat");
  SaveStore::SaveString("e", "", "pow.dat");
  EXPECT_EQ(SaveStore::LoadString("t", "", "pow.dat"), text);
  EXPECT_TRUE(SaveStore::KeyExists("e", "pow.dat"));
  // A stored empty string counts as a value, so the default must not replace it.
  EXPECT_EQ(SaveStore::LoadString("e", "default", "pow.dat"), "");
}

TEST_F(SaveStoreTest, DeleteKeyAndFile) {
  SaveStore::SaveInt("a", 1, "art.dat");
  SaveStore::SaveInt("b", 1, "art.dat");
  SaveStore::DeleteKey("a", "art.dat");
  EXPECT_FALSE(SaveStore::KeyExists("a", "art.dat"));
  EXPECT_TRUE(SaveStore::KeyExists("b", "art.dat"));
  // The store still has the file open here, so DeleteFile has to cope with its own connection.
  EXPECT_TRUE(SaveStore::DeleteFile("art.dat"));
  EXPECT_FALSE(SaveStore::FileExists("art.dat"));
  // SQLite's write-ahead log is a separate file and has to go along with the database it belongs
  // to.
  EXPECT_FALSE(std::filesystem::exists(File("art.dat-wal")));
  // Shows that no value from the deleted file is still remembered.
  EXPECT_EQ(SaveStore::LoadInt("b", -1, "art.dat"), -1);
  SaveStore::DeleteKey("b", "art.dat");  // nothing to delete in an absent file
}

// ---------------------------------------------------------------------------------------
// Names and settings

TEST_F(SaveStoreTest, FileNamesCannotLeaveTheDataFolder) {
  engine::LogCapture log;
  // Covers a parent path, a subfolder, an absolute path, an empty name, the parent itself and a
  // backslash, which POSIX would accept inside a name.
  for (const char* name : {"../escape.dat", "sub/x.dat", "/tmp/abs.dat", "", "..", "a\\b.dat"}) {
    SaveStore::SaveInt("k", 1, name);
    // A refused name behaves like an absent file: the save is dropped and the load gives its
    // default.
    EXPECT_EQ(SaveStore::LoadInt("k", 7, name), 7) << name;
    EXPECT_FALSE(SaveStore::FileExists(name)) << name;
  }
  // This is where the first name would have landed had it simply been joined to the data folder.
  EXPECT_FALSE(std::filesystem::exists(File("..") / "escape.dat"));
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "\"../escape.dat\" is not a plain file name"));
}

TEST_F(SaveStoreTest, EncryptionIsRefusedNotFakedAndThePasswordIsNeverShown) {
  engine::SaveSettings settings("pow.dat");
  settings.password = "hunter2-secret";
  engine::LogCapture log;
  // With a password set, the save must fail outright; writing the value unencrypted would mislead
  // the caller, hence the check that no file appears.
  SaveStore::SaveDouble("gold", 5.0, settings);
  EXPECT_EQ(SaveStore::LoadDouble("gold", 1.0, settings), 1.0);
  EXPECT_FALSE(SaveStore::FileExists("pow.dat"));
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "encryption"));
  // Searches the captured lines of every level, not just the errors.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("hunter2"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Damaged files

struct Damage {
  // Passed to SCOPED_TRACE, so a failing check names the case it came from.
  const char* name;
  // Changes the file's bytes in place and may also change their number, as "truncated" and "text"
  // do.
  std::function<void(std::string&)> apply;
};

// The cases differ in how deep the damage lies. A SQLite file starts with a 100-byte header, which
// "text" and "zeroed header" destroy. "scribbled page" starts at byte 4096, leaving the header and
// the rest of the first 4096 bytes intact, so checking the header alone would miss it. That case
// needs a file of at least 4160 bytes.
std::vector<Damage> Damages() {
  return {
      {"truncated", [](std::string& b) { b.resize(b.size() / 2); }},
      {"garbage",
       [](std::string& b) {
         // The fixed seed makes the same garbage on every run, so a failure can be repeated.
         std::mt19937 rng(7);
         for (char& c : b) c = static_cast<char>(rng());
       }},
      {"text", [](std::string& b) { b = "this is not a save file\n"; }},
      {"zeroed header", [](std::string& b) { std::fill(b.begin(), b.begin() + 100, '\0'); }},
      {"scribbled page",
       [](std::string& b) { std::fill(b.begin() + 4096, b.begin() + 4096 + 64, '\xFF'); }},
  };
}

// A pow.dat of several pages holding "gold" = i_gold.
void WriteSave(double i_gold) {
  SaveStore::SaveFloat("fileVer", 0.12f, "pow.dat");
  SaveStore::SaveDouble("gold", i_gold, "pow.dat");
  // 150 values of 40 bytes are 6000 bytes of text, enough to push the file past the 4160 bytes
  // that "scribbled page" needs.
  for (int i = 0; i < 150; ++i)
    SaveStore::SaveString("pad" + std::to_string(i), std::string(40, static_cast<char>('a' + i % 26)),
                          "pow.dat");
}

TEST_F(SaveStoreTest, DamagedFileIsMovedAsideAndTheBackupRestored) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    // Expected to succeed in the first round too, when there is no file yet.
    EXPECT_TRUE(SaveStore::DeleteFile("pow.dat"));
    // Clears the backups and moved-aside copies of the previous round; otherwise the damaged file
    // would not be numbered corrupt-1 again.
    for (const auto& entry : std::filesystem::directory_iterator(_dir.path()))
      std::filesystem::remove(entry.path());

    WriteSave(100.0);
    SaveStore::CloseAll();
    EXPECT_EQ(SaveStore::LoadDouble("gold", 0, "pow.dat"), 100.0);  // first open: backup
    // Saved after the backup was taken, so the two copies differ: 250 in the file, 100 in the
    // backup. The load after the damage must therefore give 100.
    SaveStore::SaveDouble("gold", 250.0, "pow.dat");
    // Closing lets SQLite fold its write-ahead log into the file, so the bytes read next are the
    // complete save.
    SaveStore::CloseAll();

    std::string bytes = ReadBytes(File("pow.dat"));
    damage.apply(bytes);
    WriteBytes(File("pow.dat"), bytes);

    engine::LogCapture log;
    // This load opens the file, which triggers the whole repair: find the damage, move the file
    // aside, restore the backup, then read from it.
    EXPECT_EQ(SaveStore::LoadDouble("gold", -1, "pow.dat"), 100.0);
    EXPECT_EQ(SaveStore::State("pow.dat"), SaveFileState::RESTORED);
    // The moved file keeps the damaged bytes exactly, so nothing that might still be recovered
    // from it is lost.
    EXPECT_EQ(ReadBytes(File("pow.dat.corrupt-1")), bytes);
    // The damage and the restore are reported together in a single error.
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "pow.dat\" is damaged"));
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "restored the backup"));
    // The restored file must accept saves like any other.
    SaveStore::SaveDouble("gold", 300.0, "pow.dat");
    SaveStore::CloseAll();
  }
}

TEST_F(SaveStoreTest, DamagedFileWithoutBackupStartsFromDefaultsAndIsNeverSavedOver) {
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    for (const auto& entry : std::filesystem::directory_iterator(_dir.path()))
      std::filesystem::remove(entry.path());

    WriteSave(100.0);
    // The file was new when opened, so no backup exists yet, and it is not reopened before the
    // damage is done.
    SaveStore::CloseAll();
    std::string bytes = ReadBytes(File("pow.dat"));
    damage.apply(bytes);
    WriteBytes(File("pow.dat"), bytes);

    engine::LogCapture log;
    // The first call after the damage is a lookup, so the repair cannot depend on a load being the
    // one to open the file.
    EXPECT_FALSE(SaveStore::KeyExists("gold", "pow.dat"));
    EXPECT_EQ(SaveStore::LoadDouble("gold", -1, "pow.dat"), -1);
    EXPECT_EQ(SaveStore::State("pow.dat"), SaveFileState::RESET);
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "starts from defaults"));
    // The old file has been moved away, and a new one appears only with the next write.
    EXPECT_FALSE(SaveStore::FileExists("pow.dat"));

    // The record writes its defaults into a new file; the damaged one stays as it was.
    SaveStore::SaveDouble("gold", 0.0, "pow.dat");
    EXPECT_EQ(ReadBytes(File("pow.dat.corrupt-1")), bytes);
    SaveStore::CloseAll();
    // Gives 0.0 and not the default -1, which shows that the new file was really written and is
    // readable.
    EXPECT_EQ(SaveStore::LoadDouble("gold", -1, "pow.dat"), 0.0);
    SaveStore::CloseAll();
  }
}

TEST_F(SaveStoreTest, EachDamageGetsItsOwnAsideName) {
  // Round 1 moves the junk to corrupt-1 and round 2 starts a new file under the old name. Its junk
  // must then go to corrupt-2, because reusing the first name would overwrite the earlier copy.
  for (int round = 1; round <= 2; ++round) {
    SaveStore::SaveInt("a", round, "ach.dat");
    SaveStore::CloseAll();
    WriteBytes(File("ach.dat"), "junk junk junk junk");
    EXPECT_EQ(SaveStore::LoadInt("a", 0, "ach.dat"), 0);
    SaveStore::CloseAll();
  }
  EXPECT_TRUE(std::filesystem::exists(File("ach.dat.corrupt-1")));
  EXPECT_TRUE(std::filesystem::exists(File("ach.dat.corrupt-2")));
}

TEST_F(SaveStoreTest, EmptyFileIsAnEmptySave) {
  // SQLite takes a file of zero bytes for an empty database, so this is not damage and nothing is
  // moved aside.
  WriteBytes(File("cth.dat"), "");
  EXPECT_EQ(SaveStore::LoadInt("count", 4, "cth.dat"), 4);
  SaveStore::SaveInt("count", 2, "cth.dat");
  EXPECT_EQ(SaveStore::State("cth.dat"), SaveFileState::OK);
}

// ---------------------------------------------------------------------------------------
// Locked and foreign files

TEST_F(SaveStoreTest, FileLockedByAnotherProcessIsLeftUntouched) {
  SaveStore::SaveDouble("gold", 42.0, "pow.dat");
  // Frees the file for the other process's exclusive lock. It also has to come before the fork in
  // ForeignLock, as a SQLite connection must not be carried into a child process.
  SaveStore::CloseAll();
  // Keeps the wait at the lock short; TearDown sets the timeout to 1000 again.
  SaveStore::SetBusyTimeout(50);
  {
    storagetest::ForeignLock lock(File("pow.dat"));
    // Without the lock the checks below would mean nothing, so the test stops here.
    ASSERT_TRUE(lock.Locked());
    engine::LogCapture log;
    EXPECT_EQ(SaveStore::LoadDouble("gold", -1, "pow.dat"), -1);
    // This save must be dropped without a second error: the count below allows one for all the
    // calls made under the lock.
    SaveStore::SaveDouble("gold", 0.0, "pow.dat");
    EXPECT_EQ(SaveStore::LoadDouble("gold", -1, "pow.dat"), -1);
    EXPECT_EQ(SaveStore::State("pow.dat"), SaveFileState::LOCKED);
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "pow.dat\" is locked by another process"));
  }
  // A locked file is healthy, so it must not be treated like a damaged one.
  EXPECT_FALSE(std::filesystem::exists(File("pow.dat.corrupt-1")));
  SaveStore::CloseAll();
  // After CloseAll the file is tried afresh and still holds 42, so the 0.0 saved under the lock
  // never reached it.
  EXPECT_EQ(SaveStore::LoadDouble("gold", -1, "pow.dat"), 42.0);
}

TEST_F(SaveStoreTest, FileOfANewerLayoutIsLeftUntouched) {
  // The stored blob is a well-formed 100.0, and yet the load must give its default: with
  // user_version 2 the store cannot rely on what the columns mean.
  RawQuery(File("pow.dat"),
           "CREATE TABLE kv(key TEXT PRIMARY KEY, type INTEGER, value, extra); "
           "INSERT INTO kv VALUES('gold', 3, x'4059000000000000', 1); PRAGMA user_version = 2;");
  std::string before = ReadBytes(File("pow.dat"));
  engine::LogCapture log;
  EXPECT_EQ(SaveStore::LoadDouble("gold", -1, "pow.dat"), -1);
  SaveStore::SaveDouble("gold", 0.0, "pow.dat");
  EXPECT_EQ(SaveStore::State("pow.dat"), SaveFileState::UNSUPPORTED);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "newer version"));
  SaveStore::CloseAll();
  // Compared after CloseAll, so that a write made while closing would be noticed as well.
  EXPECT_EQ(ReadBytes(File("pow.dat")), before);
}

TEST_F(SaveStoreTest, DatabaseWithoutTheValuesTableIsMovedAside) {
  // Claims layout 1 but lacks the kv table, so it counts as damaged. The same gap under version 0
  // is an older layout and gets migrated.
  RawQuery(File("msn.dat"), "CREATE TABLE other(x); PRAGMA user_version = 1;");
  EXPECT_EQ(SaveStore::LoadInt("clearMax", -1, "msn.dat"), -1);
  EXPECT_TRUE(std::filesystem::exists(File("msn.dat.corrupt-1")));
}

// ---------------------------------------------------------------------------------------
// Layout versions

TEST_F(SaveStoreTest, FileOfTheOlderLayoutIsMigrated) {
  // Layout 0: a database without the values table (what a first cut of a tool might leave).
  RawQuery(File("pow.dat"), "CREATE TABLE notes(x); INSERT INTO notes VALUES('keep');");
  // Confirms the starting point: SQLite gives a new database user_version 0.
  ASSERT_EQ(RawQuery(File("pow.dat"), "PRAGMA user_version"), "0");
  SaveStore::SaveInt("level", 5, "pow.dat");
  EXPECT_EQ(SaveStore::LoadInt("level", 0, "pow.dat"), 5);
  SaveStore::CloseAll();
  EXPECT_EQ(RawQuery(File("pow.dat"), "PRAGMA user_version"), std::to_string(SaveStore::kSchemaVersion));
  // The migration adds to the file and leaves tables it does not know alone.
  EXPECT_EQ(RawQuery(File("pow.dat"), "SELECT x FROM notes"), "keep");
}

TEST(SaveSchema, MigrationsRunInOrderAndStopAtAFailure) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
  // Step 3 fails because table a already exists. Step 4 would succeed by itself, so the absence of
  // table d proves that the run stopped.
  const engine::SchemaMigration steps[] = {
      {1, "a", "CREATE TABLE a(x)"},
      {2, "b", "ALTER TABLE a ADD COLUMN y"},
      {3, "broken", "CREATE TABLE a(x)"},
      {4, "never", "CREATE TABLE d(x)"},
  };
  std::string error;
  EXPECT_NE(engine::MigrateSchema(db, steps, error), SQLITE_OK);
  EXPECT_NE(error.find("layout 3 (broken)"), std::string::npos) << error;
  // Steps count one by one: the failure of step 3 leaves steps 1 and 2 in place and the version at
  // 2.
  EXPECT_EQ(engine::ReadUserVersion(db), 2);
  EXPECT_EQ(sqlite3_exec(db, "SELECT y FROM a", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_NE(sqlite3_exec(db, "SELECT x FROM d", nullptr, nullptr, nullptr), SQLITE_OK);

  // From version 2 only the later steps run.
  const engine::SchemaMigration fixed[] = {
      {1, "a", "CREATE TABLE a(x)"},
      {2, "b", "ALTER TABLE a ADD COLUMN y"},
      {3, "c", "CREATE TABLE c(x)"},
  };
  // Success alone shows that step 1 was skipped, since creating table a again would fail.
  EXPECT_EQ(engine::MigrateSchema(db, fixed, error), SQLITE_OK);
  EXPECT_EQ(engine::ReadUserVersion(db), 3);
  sqlite3_close(db);
}

// ---------------------------------------------------------------------------------------
// Backups

TEST_F(SaveStoreTest, BackupsRotateKeepingTheNewestThree) {
  // Leaves the five explicit calls below as the only source of backups, so the numbering can be
  // predicted.
  SaveStore::SetAutoBackup(false);
  for (int i = 1; i <= 5; ++i) {
    SaveStore::SaveInt("v", i, "pow.dat");
    ASSERT_TRUE(SaveStore::CreateBackup("pow.dat"));
  }
  SaveStore::CloseAll();
  for (int i = 1; i <= 3; ++i) {
    auto backup = engine::StorageDb::BackupPath(File("pow.dat"), i);
    // Number 1 is the newest. After saving 1 to 5, bak1 holds 5, bak2 holds 4 and bak3 holds 3,
    // which is 6 - i; the backups of 1 and 2 have dropped out.
    EXPECT_EQ(RawQuery(backup, "SELECT value FROM kv WHERE key = 'v'"), std::to_string(6 - i));
    // A backup has to be complete in its one file, without a log beside it.
    EXPECT_FALSE(std::filesystem::exists(backup.string() + "-wal"));
  }
  EXPECT_FALSE(std::filesystem::exists(File("pow.dat.bak4")));
  // The temporary name used while a backup is being made must not remain.
  EXPECT_FALSE(std::filesystem::exists(File("pow.dat.bak-new")));
}

TEST_F(SaveStoreTest, FirstOpenOfAnExistingFileMakesABackup) {
  SaveStore::SaveFloat("fileVer", 0.12f, "pow.dat");
  SaveStore::SaveInt("v", 1, "pow.dat");
  EXPECT_FALSE(std::filesystem::exists(File("pow.dat.bak1")));  // a new file has nothing to keep
  SaveStore::CloseAll();
  // Only the opening matters here: the file already existed, so the backup is made even though
  // nothing is saved.
  SaveStore::LoadInt("v", 0, "pow.dat");
  EXPECT_TRUE(std::filesystem::exists(File("pow.dat.bak1")));
}

TEST_F(SaveStoreTest, RestoreBackupUsesTheNewestGoodOne) {
  // With automatic backups on, the reopenings in this test would shift the numbers it relies on.
  SaveStore::SetAutoBackup(false);
  EXPECT_FALSE(SaveStore::RestoreBackup("pow.dat"));
  SaveStore::SaveInt("v", 1, "pow.dat");
  ASSERT_TRUE(SaveStore::CreateBackup("pow.dat"));
  SaveStore::SaveInt("v", 2, "pow.dat");
  ASSERT_TRUE(SaveStore::CreateBackup("pow.dat"));
  SaveStore::SaveInt("v", 3, "pow.dat");

  // The file holds 3, bak1 holds 2 and bak2 holds 1; restoring gives 2 and discards the 3.
  ASSERT_TRUE(SaveStore::RestoreBackup("pow.dat"));
  EXPECT_EQ(SaveStore::LoadInt("v", 0, "pow.dat"), 2);

  SaveStore::SaveInt("v", 4, "pow.dat");
  SaveStore::CloseAll();
  // The earlier restore left both backups in place, so with bak1 spoiled the next usable one is
  // bak2, which holds 1.
  WriteBytes(File("pow.dat.bak1"), "broken backup");
  engine::LogCapture log;
  ASSERT_TRUE(SaveStore::RestoreBackup("pow.dat"));
  EXPECT_EQ(SaveStore::LoadInt("v", 0, "pow.dat"), 1);
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "pow.dat.bak1\" is not usable"));
}

TEST_F(SaveStoreTest, StaleTemporaryBackupFromACrashIsReplaced) {
  WriteBytes(File("pow.dat.bak-new"), "half a backup");
  SaveStore::SaveInt("v", 1, "pow.dat");
  ASSERT_TRUE(SaveStore::CreateBackup("pow.dat"));
  // The row saved after the stale file was planted is in bak1, so the leftover neither blocked the
  // backup nor ended up in it.
  EXPECT_EQ(RawQuery(File("pow.dat.bak1"), "SELECT value FROM kv"), "1");
}

}  // namespace

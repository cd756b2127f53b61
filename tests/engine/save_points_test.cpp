// Save points: every change of every file lands together, a failing disk is told to the
// player once and retried until it works, and a lost or emptied save comes back from its
// backup instead of starting over.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/storage_db.hpp"
#include "engine/storage_faults.hpp"
#include "engine/storage_test_util.hpp"

namespace {

using engine::PlayerPrefs;
using engine::SaveNotice;
using engine::SavePointKind;
using engine::SaveStore;
using engine::StorageFaults;
using storagetest::RawQuery;
using storagetest::WriteBytes;

class SavePointTest : public storagetest::StorageFixture {
 protected:
  void SetUp() override {
    StorageFixture::SetUp();
    SaveStore::SetNoticeHandler([this](SaveNotice i_notice, std::string_view) { _notices.push_back(i_notice); });
  }
  void TearDown() override {
    StorageFaults::SetMode(StorageFaults::Mode::NONE);
    SaveStore::SetNoticeHandler({});
    StorageFixture::TearDown();
  }
  // What a new run reads, with the store's memory gone as after a kill.
  void Kill() { SaveStore::Discard(); }

  std::vector<SaveNotice> _notices;
};

TEST_F(SavePointTest, WritesWaitInMemoryUntilTheSavePoint) {
  SaveStore::SaveDouble("gold", 5.0, "pow.dat");
  PlayerPrefs::SetInt("pd_hitCount", 3);
  EXPECT_TRUE(SaveStore::HasUnsavedChanges());
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 5.0);
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 0.0);
  EXPECT_EQ(PlayerPrefs::GetInt("pd_hitCount"), 0);

  SaveStore::SaveDouble("gold", 5.0, "pow.dat");
  PlayerPrefs::SetInt("pd_hitCount", 3);
  ASSERT_TRUE(SaveStore::SavePoint());
  EXPECT_FALSE(SaveStore::HasUnsavedChanges());
  // A quick save point leaves the files as they were: the journal holds the values.
  EXPECT_FALSE(std::filesystem::exists(File("pow.dat")));
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 5.0);
  EXPECT_EQ(PlayerPrefs::GetInt("pd_hitCount"), 3);
  // The next deep save point writes them into the files and empties the journal.
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  EXPECT_EQ(RawQuery(File("saves.journal"), "SELECT count(*) FROM journal"), "0");
  EXPECT_EQ(RawQuery(File("prefs.db"), "SELECT value FROM kv WHERE key = 'pd_hitCount'"), "3");
}

// A commit's rows are reused by the next ones: nothing of an earlier value, key, file or
// type may come along into them.
TEST_F(SavePointTest, EachCommitHoldsOnlyItsOwnValues) {
  const std::string longText(60, 'x');
  const std::string longKey = "title_of_a_key_longer_than_any_buffer_kept";
  SaveStore::SaveInt("merc0", 1, "merc.dat");
  SaveStore::SaveDouble("gold", 5.0, "pow.dat");
  SaveStore::SaveString(longKey, longText, "pow.dat");
  PlayerPrefs::SetString("pd_a_long_preference_key_name", longText);
  ASSERT_TRUE(SaveStore::SavePoint());
  // Other keys, files and types, fewer rows, shorter texts.
  SaveStore::SaveInt("level", 9, "pow.dat");
  SaveStore::SaveString(longKey, "ab", "pow.dat");
  PlayerPrefs::SetFloat("pd_a_long_preference_key_name", 2.5f);
  ASSERT_TRUE(SaveStore::SavePoint());
  SaveStore::DeleteKey("gold", "pow.dat");
  PlayerPrefs::SetString("k", "");
  ASSERT_TRUE(SaveStore::SavePoint());
  SaveStore::SaveInt("merc0", 2, "merc.dat");
  ASSERT_TRUE(SaveStore::SavePoint());

  Kill();
  EXPECT_EQ(SaveStore::LoadInt("merc0", -1, "merc.dat"), 2);
  EXPECT_EQ(SaveStore::KeyType("level", "pow.dat"), engine::SaveType::INT);
  EXPECT_EQ(SaveStore::LoadInt("level", -1, "pow.dat"), 9);
  EXPECT_EQ(SaveStore::LoadString(longKey, "pow.dat"), "ab");
  EXPECT_FALSE(SaveStore::KeyExists("gold", "pow.dat"));
  EXPECT_EQ(SaveStore::Keys("pow.dat"), (std::vector<std::string>{"level", longKey}));
  EXPECT_FALSE(SaveStore::KeyExists("level", "merc.dat"));
  EXPECT_EQ(PlayerPrefs::GetFloat("pd_a_long_preference_key_name"), 2.5f);
  EXPECT_TRUE(PlayerPrefs::HasKey("k"));
  EXPECT_EQ(PlayerPrefs::GetString("k", "?"), "");
  // And the same once folded into the files.
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  EXPECT_EQ(RawQuery(File("pow.dat"), "SELECT group_concat(key || '=' || value, ';') FROM (SELECT key, value "
                                      "FROM kv WHERE key <> 'fileVer' ORDER BY key)"),
            "level=9;" + longKey + "=ab");
}

TEST_F(SavePointTest, TheEngineCommitsFiveSecondsAfterTheFirstChange) {
  SaveStore::SaveInt("merc0", 1, "merc.dat");
  for (int i = 0; i < 4; ++i) SaveStore::EndOfFrame(1.f);
  SaveStore::SaveInt("merc0", 2, "merc.dat");  // a later change does not restart the wait
  EXPECT_TRUE(SaveStore::HasUnsavedChanges());
  SaveStore::EndOfFrame(1.f);
  EXPECT_FALSE(SaveStore::HasUnsavedChanges());
  Kill();
  EXPECT_EQ(SaveStore::LoadInt("merc0", -1, "merc.dat"), 2);
}

// The frame's timed save points commit on the writer thread; the ones a caller acts on do not.
TEST_F(SavePointTest, ADurableSavePointIsOnDiskWhenItReturns) {
  const std::function<void()> kDurable[] = {
      [] { (void)SaveStore::SavePoint(); },
      [] { SaveStore::RequestSavePoint(); SaveStore::EndOfFrame(0.f); },
      [] { (void)SaveStore::SavePoint(SavePointKind::DEEP); },
  };
  int gold = 0;
  for (const auto& savePoint : kDurable) {
    SCOPED_TRACE("gold " + std::to_string(++gold));
    SaveStore::SaveDouble("gold", gold, "pow.dat");
    savePoint();
    // Nothing waits for a writer here: a second connection sees the value at once.
    const std::string journal = RawQuery(File("saves.journal"), "SELECT count(*) FROM journal");
    const bool inFile = std::filesystem::exists(File("pow.dat")) &&
                        RawQuery(File("pow.dat"), "SELECT count(*) FROM kv WHERE key = 'gold'") == "1";
    EXPECT_TRUE(journal != "0" || inFile);
  }
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 3.0);
}

TEST_F(SavePointTest, ABackgroundCommitTakesTheValuesOfItsFrameAndLaterChangesWait) {
  std::vector<bool> seen;
  const auto mainThread = std::this_thread::get_id();
  SaveStore::SetCommitObserver([&](bool i_done) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    seen.push_back(i_done);
  });
  SaveStore::SaveDouble("gold", 1.0, "pow.dat");
  PlayerPrefs::SetInt("pd_hitCount", 1);
  SaveStore::RequestBackgroundSavePoint();
  SaveStore::EndOfFrame(0.f);
  EXPECT_FALSE(SaveStore::HasUnsavedChanges());
  // Changed while the writer commits: kept for the next save point, not slipped into this one.
  SaveStore::SaveDouble("gold", 2.0, "pow.dat");
  PlayerPrefs::SetInt("pd_hitCount", 2);
  EXPECT_TRUE(SaveStore::HasUnsavedChanges());
  SaveStore::WaitForBackgroundSavePoint();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  EXPECT_TRUE(SaveStore::HasUnsavedChanges());
  SaveStore::SetCommitObserver({});
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 1.0);
  EXPECT_EQ(PlayerPrefs::GetInt("pd_hitCount"), 1);

  // The next save point waits for a commit still under way, then commits after it.
  SaveStore::SaveDouble("gold", 3.0, "pow.dat");
  SaveStore::RequestBackgroundSavePoint();
  SaveStore::EndOfFrame(0.f);
  SaveStore::SaveDouble("gold", 4.0, "pow.dat");
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 4.0);
}

TEST_F(SavePointTest, AFailedBackgroundCommitIsToldOnceAndRetried) {
  StorageFaults::SetMode(StorageFaults::Mode::DISK_FULL);
  for (int i = 1; i <= 3; ++i) {
    SaveStore::SaveDouble("gold", i, "pow.dat");
    SaveStore::EndOfFrame(SaveStore::kSavePointDelay);
    SaveStore::WaitForBackgroundSavePoint();
    EXPECT_TRUE(SaveStore::HasUnsavedChanges());  // back among the changes
  }
  EXPECT_EQ(_notices, std::vector<SaveNotice>{SaveNotice::DISK_FULL});
  // A failed commit is retried after the save point delay, not at the very next frame.
  StorageFaults::SetMode(StorageFaults::Mode::NONE);
  SaveStore::EndOfFrame(SaveStore::kSavePointDelay / 2);
  SaveStore::WaitForBackgroundSavePoint();
  EXPECT_TRUE(SaveStore::HasUnsavedChanges());
  SaveStore::EndOfFrame(SaveStore::kSavePointDelay / 2);
  SaveStore::WaitForBackgroundSavePoint();
  EXPECT_FALSE(SaveStore::HasUnsavedChanges());
  EXPECT_EQ(_notices, (std::vector<SaveNotice>{SaveNotice::DISK_FULL, SaveNotice::SAVING_AGAIN}));
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 3.0);
}

TEST_F(SavePointTest, DeletedKeysAndFilesStayDeleted) {
  SaveStore::SaveInt("a", 1, "art.dat");
  SaveStore::SaveInt("b", 1, "art.dat");
  PlayerPrefs::SetInt("p", 1);
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  SaveStore::DeleteKey("a", "art.dat");
  PlayerPrefs::DeleteKey("p");
  ASSERT_TRUE(SaveStore::SavePoint());
  Kill();
  EXPECT_FALSE(SaveStore::KeyExists("a", "art.dat"));
  EXPECT_TRUE(SaveStore::KeyExists("b", "art.dat"));
  EXPECT_FALSE(PlayerPrefs::HasKey("p"));

  SaveStore::SaveInt("c", 1, "art.dat");
  ASSERT_TRUE(SaveStore::SavePoint());
  EXPECT_TRUE(SaveStore::DeleteFile("art.dat"));
  Kill();
  EXPECT_FALSE(SaveStore::FileExists("art.dat"));
  EXPECT_FALSE(SaveStore::KeyExists("c", "art.dat"));
}

struct FailingDisk {
  const char* name;
  StorageFaults::Mode mode;
  SaveNotice notice;
};

class FailingDiskTest : public SavePointTest, public ::testing::WithParamInterface<FailingDisk> {};

TEST_P(FailingDiskTest, TheFailureIsToldOnceRetriedAndTheRecoveryToldOnce) {
  SaveStore::SaveDouble("gold", 1.0, "pow.dat");
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));

  StorageFaults::SetMode(GetParam().mode);
  engine::LogCapture log;
  for (int i = 2; i <= 5; ++i) {
    SaveStore::SaveDouble("gold", i, "pow.dat");
    PlayerPrefs::SetInt("pd_breakCount", i);
    EXPECT_FALSE(SaveStore::SavePoint(i % 2 == 0 ? SavePointKind::QUICK : SavePointKind::DEEP));
    EXPECT_TRUE(SaveStore::HasUnsavedChanges());
  }
  EXPECT_EQ(_notices, std::vector<SaveNotice>{GetParam().notice});
  EXPECT_EQ(SaveStore::Health(), GetParam().notice);
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);

  // The disk is usable again: the next save point takes every change kept meanwhile.
  StorageFaults::SetMode(StorageFaults::Mode::NONE);
  SaveStore::EndOfFrame(SaveStore::kSavePointDelay);
  EXPECT_FALSE(SaveStore::HasUnsavedChanges());
  SaveStore::WaitForBackgroundSavePoint();  // the frame's commit ran on the writer thread
  EXPECT_EQ(_notices, (std::vector<SaveNotice>{GetParam().notice, SaveNotice::SAVING_AGAIN}));
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 5.0);
  EXPECT_EQ(PlayerPrefs::GetInt("pd_breakCount"), 5);
  for (const char* name : {"pow.dat", "prefs.db", "saves.journal"})
    EXPECT_EQ(RawQuery(File(name), "PRAGMA integrity_check"), "ok") << name;
}

INSTANTIATE_TEST_SUITE_P(Modes, FailingDiskTest,
                         ::testing::Values(FailingDisk{"DiskFull", StorageFaults::Mode::DISK_FULL, SaveNotice::DISK_FULL},
                                           FailingDisk{"ReadOnly", StorageFaults::Mode::READ_ONLY, SaveNotice::READ_ONLY}),
                         [](const auto& i_info) { return std::string(i_info.param.name); });

// ---------------------------------------------------------------------------------------
// Restore instead of reset

struct Loss {
  const char* name;
  void (*apply)(const std::filesystem::path&);
};

class LostSaveTest : public SavePointTest, public ::testing::WithParamInterface<Loss> {};

TEST_P(LostSaveTest, TheNewestGoodBackupComesBackWithOneLineAndOneNotice) {
  SaveStore::SaveFloat("fileVer", 0.12f, "pow.dat");
  SaveStore::SaveInt("char_0_level", 18, "pow.dat");
  SaveStore::CloseAll();
  EXPECT_EQ(SaveStore::LoadInt("char_0_level", 1, "pow.dat"), 18);  // this open backs it up
  SaveStore::CloseAll();
  ASSERT_TRUE(std::filesystem::exists(File("pow.dat.bak1")));

  GetParam().apply(File("pow.dat"));
  engine::LogCapture log;
  EXPECT_TRUE(SaveStore::FileExists("pow.dat"));
  EXPECT_EQ(SaveStore::LoadInt("char_0_level", 1, "pow.dat"), 18);
  EXPECT_EQ(SaveStore::State("pow.dat"), engine::SaveFileState::RESTORED);
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
  EXPECT_EQ(_notices, std::vector<SaveNotice>{SaveNotice::RESTORED});

  // Three more starts never push the good backup out with a worse file.
  for (int start = 0; start < 3; ++start) {
    SaveStore::CloseAll();
    GetParam().apply(File("pow.dat"));
    EXPECT_EQ(SaveStore::LoadInt("char_0_level", 1, "pow.dat"), 18) << start;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LostSaveTest,
    ::testing::Values(
        Loss{"Missing", [](const std::filesystem::path& p) { std::filesystem::remove(p); }},
        Loss{"Empty", [](const std::filesystem::path& p) { WriteBytes(p, ""); }},
        Loss{"Foreign",
             [](const std::filesystem::path& p) {
               std::filesystem::remove(p);
               RawQuery(p, "CREATE TABLE settings(x); INSERT INTO settings VALUES(1);");
             }},
        Loss{"NoVersion",
             [](const std::filesystem::path& p) {
               std::filesystem::remove(p);
               RawQuery(p,
                        "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                        "PRAGMA user_version = 1; INSERT INTO kv VALUES('char_0_level', 1, 1);");
             }},
        // A kill between moving the damaged file aside and renaming the restored copy in.
        Loss{"KilledAmidARestore",
             [](const std::filesystem::path& p) {
               std::filesystem::rename(p, p.string() + ".corrupt-9");
               WriteBytes(p.string() + ".restore", "half a copy");
             }}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(SavePointTest, AFileWithoutAGoodBackupIsNotReplaced) {
  WriteBytes(File("pow.dat"), "");
  EXPECT_EQ(SaveStore::LoadInt("char_0_level", 1, "pow.dat"), 1);
  EXPECT_EQ(SaveStore::State("pow.dat"), engine::SaveFileState::OK);
  EXPECT_TRUE(_notices.empty());
  EXPECT_FALSE(std::filesystem::exists(File("pow.dat.bak1")));  // nothing worth keeping
}

// The deep save point that comes every few minutes of play folds on the writer thread, from
// the values of its frame; a change made while it runs waits for the next save point.
TEST_F(SavePointTest, TheTimedDeepSavePointFoldsTheValuesOfItsFrameInTheBackground) {
  std::vector<bool> seen;
  SaveStore::SetCommitObserver([&](bool i_done) { seen.push_back(i_done); });
  SaveStore::SaveDouble("gold", 1.0, "pow.dat");
  PlayerPrefs::SetInt("pd_hitCount", 1);
  SaveStore::EndOfFrame(SaveStore::kDeepSavePointInterval);
  EXPECT_FALSE(SaveStore::HasUnsavedChanges());
  SaveStore::SaveDouble("gold", 2.0, "pow.dat");
  PlayerPrefs::SetInt("pd_hitCount", 2);
  SaveStore::WaitForBackgroundSavePoint();
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
  SaveStore::SetCommitObserver({});
  EXPECT_EQ(RawQuery(File("saves.journal"), "SELECT count(*) FROM journal"), "0");
  EXPECT_EQ(RawQuery(File("prefs.db"), "SELECT value FROM kv WHERE key = 'pd_hitCount'"), "1");
  EXPECT_EQ(RawQuery(File("pow.dat"), "SELECT count(*) FROM kv WHERE key = 'gold'"), "1");
  EXPECT_TRUE(SaveStore::HasUnsavedChanges());
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 1.0);
  EXPECT_EQ(PlayerPrefs::GetInt("pd_hitCount"), 1);

  // Values already folded and a quick one since: the next timed deep one writes the new one.
  SaveStore::SaveDouble("gold", 3.0, "pow.dat");
  ASSERT_TRUE(SaveStore::SavePoint());
  SaveStore::SaveDouble("crystal", 4.0, "pow.dat");
  SaveStore::EndOfFrame(SaveStore::kDeepSavePointInterval);
  SaveStore::WaitForBackgroundSavePoint();
  EXPECT_EQ(RawQuery(File("saves.journal"), "SELECT count(*) FROM journal"), "0");
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 3.0);
  EXPECT_EQ(SaveStore::LoadDouble("crystal", 0.0, "pow.dat"), 4.0);
}

// A damaged file found by the background fold is replaced by its backup and written whole
// from memory, as a fold on the main thread does.
TEST_F(SavePointTest, ABackgroundFoldThatMeetsADamagedFileRestoresIt) {
  SaveStore::SaveDouble("gold", 1.0, "pow.dat");
  SaveStore::SaveFloat("fileVer", 0.12f, "pow.dat");
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  ASSERT_TRUE(SaveStore::CreateBackup("pow.dat"));
  SaveStore::SaveDouble("gold", 2.0, "pow.dat");
  // Garbage over the open file's pages, as a failing disk would leave it.
  {
    std::string bytes = storagetest::ReadBytes(File("pow.dat"));
    for (std::size_t i = 100; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x5A);
    WriteBytes(File("pow.dat"), bytes);
  }
  SaveStore::EndOfFrame(SaveStore::kDeepSavePointInterval);
  SaveStore::WaitForBackgroundSavePoint();
  EXPECT_EQ(RawQuery(File("pow.dat"), "PRAGMA integrity_check"), "ok");
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 2.0);
}

// A fold rewrites no file whose values did not change, and a value changed and changed back
// since the last fold leaves its file as it was.
TEST_F(SavePointTest, AFoldLeavesFilesThatHoldTheirValuesUntouched) {
  SaveStore::SaveDouble("gold", 1.0, "pow.dat");
  SaveStore::SaveInt("merc0", 1, "merc.dat");
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  const std::string pow = storagetest::ReadBytes(File("pow.dat"));
  const std::string merc = storagetest::ReadBytes(File("merc.dat"));

  SaveStore::SaveDouble("gold", 2.0, "pow.dat");
  SaveStore::SaveInt("merc0", 1, "merc.dat");  // the same value again
  ASSERT_TRUE(SaveStore::SavePoint());
  SaveStore::SaveDouble("gold", 1.0, "pow.dat");  // and back
  SaveStore::SaveInt("merc1", 5, "merc.dat");
  SaveStore::DeleteKey("merc1", "merc.dat");  // never reached the file
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  EXPECT_EQ(storagetest::ReadBytes(File("pow.dat")), pow);
  EXPECT_EQ(storagetest::ReadBytes(File("merc.dat")), merc);
  EXPECT_EQ(RawQuery(File("saves.journal"), "SELECT count(*) FROM journal"), "0");

  // What does differ is written.
  SaveStore::SaveDouble("gold", 3.0, "pow.dat");
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  EXPECT_NE(storagetest::ReadBytes(File("pow.dat")), pow);
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 3.0);
  EXPECT_EQ(SaveStore::LoadInt("merc0", -1, "merc.dat"), 1);
  EXPECT_FALSE(SaveStore::KeyExists("merc1", "merc.dat"));
}

// Values the journal holds for a file another process keeps locked stay in the journal
// through a deep save point, and reach the file once it can be opened.
TEST_F(SavePointTest, JournalValuesOfALockedFileOutliveADeepSavePoint) {
  SaveStore::SaveFloat("fileVer", 0.1f, "art.dat");
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  SaveStore::SaveBool("purchaed_3", true, "art.dat");
  ASSERT_TRUE(SaveStore::SavePoint());
  Kill();
  SaveStore::SetBusyTimeout(0);
  {
    storagetest::ForeignLock lock(File("art.dat"));
    ASSERT_TRUE(lock.Locked());
    SaveStore::SaveDouble("gold", 1.0, "pow.dat");
    ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
    EXPECT_EQ(SaveStore::State("art.dat"), engine::SaveFileState::LOCKED);
    Kill();
  }
  EXPECT_TRUE(SaveStore::LoadBool("purchaed_3", false, "art.dat"));
  ASSERT_TRUE(SaveStore::SavePoint(SavePointKind::DEEP));
  Kill();
  EXPECT_EQ(RawQuery(File("art.dat"), "SELECT value FROM kv WHERE key = 'purchaed_3'"), "1");
}

// The writer thread waits between commits; a fork (the kill tests, any child process) must
// leave both sides able to commit in the background, never waiting on a thread the child
// does not have.
TEST_F(SavePointTest, BackgroundCommitsWorkOnBothSidesOfAFork) {
  auto commitInBackground = [](double i_gold) {
    SaveStore::SaveDouble("gold", i_gold, "pow.dat");
    SaveStore::RequestBackgroundSavePoint();
    SaveStore::EndOfFrame(0.f);
    SaveStore::WaitForBackgroundSavePoint();
    return !SaveStore::HasUnsavedChanges();
  };
  ASSERT_TRUE(commitInBackground(1.0));
  SaveStore::SaveDouble("gold", 2.0, "pow.dat");
  SaveStore::RequestBackgroundSavePoint();
  SaveStore::EndOfFrame(0.f);  // under way while the process forks
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(20);  // a hang ends the child, and the test fails
    SaveStore::WaitForBackgroundSavePoint();
    _exit(commitInBackground(3.0) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "the child hung or crashed";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  SaveStore::WaitForBackgroundSavePoint();
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 3.0);  // the child's, the last one
  ASSERT_TRUE(commitInBackground(4.0));
  Kill();
  EXPECT_EQ(SaveStore::LoadDouble("gold", 0.0, "pow.dat"), 4.0);
}

}  // namespace

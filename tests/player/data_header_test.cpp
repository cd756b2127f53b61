/*
 * Checks the version header of a save file. LoadHeader succeeds when the file exists and holds
 * fileVer, and takes over that value; SaveHeader writes the version the header has at that moment,
 * which creates the file on a first start. Further tests cover damaged files, restoring a backup,
 * and keeping an encryption password out of files and logs.
 */
#include "player/data_header.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/storage_test_util.hpp"

namespace {

using engine::SaveStore;
using rb::DataHeader;

class DataHeaderTest : public storagetest::StorageFixture {};

TEST_F(DataHeaderTest, FirstStartHasNoFileUntilTheFirstHeaderWrite) {
  DataHeader header("pow.dat", 0.12f);
  engine::LogCapture log;
  EXPECT_FALSE(header.LoadHeader());
  EXPECT_FALSE(header.IsLoadSuccess());
  EXPECT_TRUE(log.Contains(engine::LogType::LOG, "Save File Exist : False"));
  EXPECT_FALSE(SaveStore::FileExists("pow.dat"));
  EXPECT_FLOAT_EQ(header.FileVersion(), 0.12f);

  header.SaveHeader();
  EXPECT_TRUE(SaveStore::FileExists("pow.dat"));
  EXPECT_EQ(SaveStore::LoadFloat("fileVer", 0.f, "pow.dat"), 0.12f);
}

TEST_F(DataHeaderTest, StoredVersionReplacesTheConstructedOne) {
  SaveStore::SaveFloat("fileVer", 0.1f, "pow.dat");
  DataHeader header("pow.dat", 0.12f);
  ASSERT_TRUE(header.LoadHeader());
  EXPECT_TRUE(header.IsLoadSuccess());
  EXPECT_EQ(header.FileVersion(), 0.1f);
  // The version written back is the stored one.
  header.SaveHeader();
  EXPECT_EQ(SaveStore::LoadFloat("fileVer", 0.f, "pow.dat"), 0.1f);
}

TEST_F(DataHeaderTest, FileWithoutTheVersionKeyIsNoLoad) {
  // Any key creates the file, but without fileVer it does not count as loaded and the constructed
  // 0.12 stays. The log line must be absent, as it belongs to the case of a missing file.
  SaveStore::SaveInt("char_0_level", 4, "pow.dat");
  DataHeader header("pow.dat", 0.12f);
  engine::LogCapture log;
  EXPECT_FALSE(header.LoadHeader());
  EXPECT_FALSE(header.IsLoadSuccess());
  EXPECT_FALSE(log.Contains("Save File Exist"));
  EXPECT_EQ(header.FileVersion(), 0.12f);
}

TEST_F(DataHeaderTest, DefaultsAndNames) {
  DataHeader header("buf.dat");
  EXPECT_EQ(header.FileVersion(), 0.1f);
  EXPECT_EQ(header.FileName(), "buf.dat");
  EXPECT_EQ(header.Settings().path, "buf.dat");
  EXPECT_FALSE(header.Settings().IsEncrypted());
}

TEST_F(DataHeaderTest, DamagedFileLoadsNothingAndIsKept) {
  SaveStore::SaveFloat("fileVer", 0.12f, "pow.dat");
  // The store has to let go of the file first, so that the next access opens the bytes written
  // below.
  SaveStore::CloseAll();
  storagetest::WriteBytes(File("pow.dat"), "not a database at all, sorry");
  DataHeader header("pow.dat", 0.12f);
  engine::LogCapture log;
  EXPECT_FALSE(header.LoadHeader());
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "pow.dat\" is damaged"));
  // The damaged file is not thrown away: it stays under a numbered name.
  EXPECT_TRUE(std::filesystem::exists(File("pow.dat.corrupt-1")));
}

TEST_F(DataHeaderTest, RestoreBackupSaysWhatHappened) {
  DataHeader header("msn.dat");
  {
    engine::LogCapture log;
    EXPECT_FALSE(header.RestoreBackup());
    EXPECT_TRUE(log.Contains("Backup could not be restored as no backup exists."));
  }
  SaveStore::SaveInt("clearMax", 7, "msn.dat");
  ASSERT_TRUE(SaveStore::CreateBackup("msn.dat"));
  // 9 is written after the backup was taken, so reading 7 at the end shows that the backup
  // replaced the newer value.
  SaveStore::SaveInt("clearMax", 9, "msn.dat");
  engine::LogCapture log;
  EXPECT_TRUE(header.RestoreBackup());
  EXPECT_TRUE(log.Contains("Backup restored."));
  EXPECT_EQ(SaveStore::LoadInt("clearMax", -1, "msn.dat"), 7);
}

TEST_F(DataHeaderTest, EncryptionPasswordIsNeverStoredOrLogged) {
  DataHeader header("pow.dat", 0.12f);
  engine::LogCapture log;
  header.SetEncryption("correct horse battery");
  header.SaveHeader();
  EXPECT_FALSE(header.LoadHeader());
  // Looking for one word of the password also finds a partial copy that contains it, first in the
  // log and then in the raw bytes of the files in the directory.
  for (const auto& line : log.Lines())
    EXPECT_EQ(line.text.find("horse"), std::string::npos) << line.text;
  for (const auto& entry : std::filesystem::directory_iterator(_dir.path()))
    EXPECT_EQ(storagetest::ReadBytes(entry.path()).find("horse"), std::string::npos);
}

}  // namespace

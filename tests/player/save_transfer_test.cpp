/*
 * Checks moving a whole saved game out as one bundle, either a file or a text code, and back in.
 * Import validates the bundle first and returns a Result with ok and a message; a refused one must
 * leave the present game as it was, and an accepted one keeps the replaced game as a backup file.
 * Each test plays, exports, and uses Crash before it reads the records again, so that they come
 * from disk and not from memory. The helpers unpack or alter a good bundle to make the bad ones.
 */
#include "player/save_transfer.hpp"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <limits>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/paths.hpp"
#include "engine/storage_test_util.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_bundle.hpp"
#include "engine/save_store.hpp"
#include "player/user_data.hpp"
#include "player_fixture.hpp"

namespace rb {
namespace {

namespace fs = std::filesystem;
using engine::SaveBundle;

class SaveTransferTest : public rbtest::PlayerTest {
 protected:
  // A game with something in every kind of file.
  void Play(double i_gold, int i_level) {
    UserData& user = User();
    user.SetGold(i_gold);
    user.SetCrystal(7.0);
    user.charData().SetLevelAndExp(i_level, 3.f);
    (void)user.SaveES();
    // Written past the user record, directly to a second store file and to the preferences, so
    // that a transfer which carried only pow.dat would be noticed.
    engine::SaveStore::SaveInt("merc0", 12, "merc.dat");
    engine::PlayerPrefs::SetInt("pd_hitCount", 99);
    (void)engine::PlayerPrefs::Save();
  }
  std::string Export() {
    std::string bundle;
    EXPECT_TRUE(SaveTransfer::Export(bundle).ok);
    return bundle;
  }
  // The bundle with one of its meta values changed.
  static std::string WithMeta(const std::string& i_bundle, const char* i_key, const char* i_value) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // SQLite takes over this buffer: FREEONCLOSE releases it with sqlite3_free and RESIZEABLE may
    // reallocate it, so it must come from sqlite3_malloc64 and not from the string's own memory.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(i_bundle.size()));
    std::memcpy(copy, i_bundle.data(), i_bundle.size());
    const auto size = static_cast<sqlite3_int64>(i_bundle.size());
    sqlite3_deserialize(db, "main", copy, size, size, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE meta SET value = ?1 WHERE key = ?2", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, i_value, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, i_key, -1, SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
    sqlite3_int64 outSize = 0;
    // With flags 0 this is a fresh copy owned by the caller. It is copied into the string and
    // freed on its own, apart from the buffer that sqlite3_close releases.
    unsigned char* image = sqlite3_serialize(db, "main", &outSize, 0);
    std::string out(reinterpret_cast<const char*>(image), static_cast<std::size_t>(outSize));
    sqlite3_free(image);
    sqlite3_close(db);
    return out;
  }
  static std::string Bytes(const fs::path& i_path) {
    std::ifstream in(i_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Rewrites one file of a bundle (the checksum made anew, as a careful forger would).
  static std::string Edited(const std::string& i_bundle, const std::function<void(std::vector<SaveBundle::File>&)>& i_edit) {
    // Because the bundle is packed again after the edit, the checksum fits the changed files, and
    // a refusal must come from the checks on the files themselves.
    std::vector<SaveBundle::File> files;
    std::string why;
    EXPECT_TRUE(SaveBundle::Unpack(i_bundle, files, why)) << why;
    i_edit(files);
    return SaveBundle::Pack(files);
  }
};

TEST_F(SaveTransferTest, AGameTravelsAsAFileAndAsACode) {
  Play(123456.0, 18);
  std::string code;
  ASSERT_TRUE(SaveTransfer::ExportToCode(code).ok);
  // Searching backwards from position 0 can only match at the start, so this is a starts-with
  // test.
  EXPECT_EQ(code.rfind(std::string(SaveBundle::kCodePrefix), 0), 0u);
  const fs::path file = dataDir() / ("game" + std::string(SaveTransfer::kFileExtension));
  ASSERT_TRUE(SaveTransfer::ExportToFile(file).ok);

  // Another game takes its place, then the exported one comes back.
  Crash();
  Play(5.0, 2);
  Crash();
  // Blank space around a pasted code must not matter.
  const SaveTransfer::Result result = SaveTransfer::Import("  " + code + "\n");
  ASSERT_TRUE(result.ok) << result.message;
  Crash();
  EXPECT_DOUBLE_EQ(User().Gold(), 123456.0);
  EXPECT_EQ(User().charData().Level(), 18);
  EXPECT_EQ(engine::SaveStore::LoadInt("merc0", -1, "merc.dat"), 12);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("pd_hitCount"), 99);
  // The replaced game was kept.
  int backups = 0;
  for (const auto& entry : fs::directory_iterator(dataDir())) {
    // The exported file has the same extension and lies in the same folder, so the name prefix is
    // needed to tell backups from it.
    if (entry.path().extension() == SaveTransfer::kFileExtension && entry.path().filename().string().rfind("backup-", 0) == 0) {
      ++backups;
      Crash();
      ASSERT_TRUE(SaveTransfer::ImportFile(entry.path()).ok);
      Crash();
      // Level 2 is the game that stood in when the import replaced it, so the backup is itself a
      // bundle that can be imported.
      EXPECT_EQ(User().charData().Level(), 2);
    }
  }
  EXPECT_EQ(backups, 1);
  // From the file as well.
  Crash();
  // Brings level 18 back over the level 2 game restored from the backup just before.
  ASSERT_TRUE(SaveTransfer::ImportFile(file).ok);
  Crash();
  EXPECT_EQ(User().charData().Level(), 18);
}

TEST_F(SaveTransferTest, ABadImportChangesNothingAndSaysWhy) {
  Play(777.0, 9);
  const std::string good = Export();
  const std::string code = SaveBundle::ToCode(good);
  struct Case {
    const char* name;
    std::string input;
    const char* why;  // a piece of the message
  };
  std::string flipped = good;
  // XOR with a nonzero mask always changes the byte, whatever it held.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x5A);
  // The mistyped code swaps two characters for two others, so its length stays right and only the
  // alphabet is broken. The damaged file has 200 bytes zeroed from offset 100, also at unchanged
  // length. For the flipped byte the expected piece is empty, which matches any message, because
  // what the byte hits decides which check refuses it.
  const Case cases[] = {
      {"truncated file", good.substr(0, good.size() / 2), "not a Rockbreaker saved game"},
      {"truncated code", code.substr(0, code.size() / 2), "cut short"},
      {"mistyped code", code.substr(0, 40) + "!!" + code.substr(42), "mistyped"},
      {"flipped byte", flipped, ""},
      {"damaged file inside", Edited(good, [](auto& files) { files[0].bytes.replace(100, 200, 200, '\0'); }),
       "not a save file"},
      {"another game's code", "XYZSAVE1:aGVsbG8=", "not a Rockbreaker"},
      {"text", "hello", "not a Rockbreaker saved game"},
      {"empty", "", "not a Rockbreaker saved game"},
      {"foreign file", Edited(good, [](auto& files) { files.push_back({"evil.sh", "#!/bin/sh"}); }), "does not use"},
      {"path in a name", Edited(good, [](auto& files) { files[0].name = "../pow.dat"; }), "not a save file"},
  };
  for (const Case& c : cases) {
    const SaveTransfer::Result result = SaveTransfer::Import(c.input);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.message.find(c.why), std::string::npos) << c.name << ": " << result.message;
    // Reloads from disk after each refusal, so a partly installed bundle would show, and the next
    // case starts from the same good game.
    Crash();
    EXPECT_DOUBLE_EQ(User().Gold(), 777.0) << c.name;
    EXPECT_EQ(User().charData().Level(), 9) << c.name;
  }
}

TEST_F(SaveTransferTest, AbsurdValuesAndNewerVersionsAreRefused) {
  struct Case {
    const char* name;
    std::function<void()> write;
    const char* why;
  };
  const Case cases[] = {
      {"negative gold", [] { engine::SaveStore::SaveDouble("gold", -5.0, "pow.dat"); }, "\"gold\""},
      {"infinite rubies",
       [this] {
         // The store refuses to write it; a hand-edited file can still hold it.
         engine::SaveStore::CloseAll();
         // The literal is the big-endian bit pattern of positive infinity, written under type code
         // 3, the code for doubles. The store's files are closed first because this query changes
         // the file behind its back.
         storagetest::RawQuery(dataDir() / "pow.dat",
                               "INSERT OR REPLACE INTO kv VALUES('crystal', 3, x'7ff0000000000000')");
       },
       "\"crystal\""},
      {"level far past the game", [] { engine::SaveStore::SaveInt("char_0_level", 1000000, "pow.dat"); }, "level"},
      {"mercenary level overflowing", [] { engine::SaveStore::SaveInt("merc3", 2147483647, "merc.dat"); }, "merc3"},
      {"skill count that hangs the start", [] { engine::SaveStore::SaveInt("char_0_skCount", 10000000, "pow.dat"); },
       "skCount"},
  };
  for (const Case& c : cases) {
    Play(10.0, 4);
    const std::string good = Export();
    c.write();
    // Export does not judge the values, so the absurd one gets into the bundle and it is Import
    // that has to refuse it.
    const std::string bad = Export();
    Crash();
    // Back to the good game on disk, then the bad one is offered.
    ASSERT_TRUE(SaveTransfer::Import(good).ok) << c.name;
    Crash();
    const SaveTransfer::Result result = SaveTransfer::Import(bad);
    EXPECT_FALSE(result.ok) << c.name;
    EXPECT_NE(result.message.find(c.why), std::string::npos) << c.name << ": " << result.message;
    Crash();
    // Level 4 comes from the good game. The bad bundle holds that level too, except where the
    // level itself was changed; there, 1000000 would show up here.
    EXPECT_EQ(User().charData().Level(), 4) << c.name;
  }
  // A bundle made by a newer game.
  const std::string newer = WithMeta(Export(), "version", "2");
  const SaveTransfer::Result result = SaveTransfer::Import(newer);
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("newer version"), std::string::npos) << result.message;
  // Its checksum altered without the files.
  const SaveTransfer::Result damaged = SaveTransfer::Import(WithMeta(Export(), "checksum", "00000000"));
  EXPECT_NE(damaged.message.find("checksum"), std::string::npos) << damaged.message;
}

TEST_F(SaveTransferTest, AnInstallStoppedHalfWayIsFinishedAtTheNextStart) {
  Play(100.0, 3);
  const std::string first = Export();
  Crash();
  Play(200.0, 6);
  Crash();
  std::vector<SaveBundle::File> files;
  std::string why;
  ASSERT_TRUE(SaveBundle::Unpack(first, files, why));
  // Staged and marked, then the run dies before moving anything.
  const fs::path staging = dataDir() / SaveBundle::kStagingFolder;
  fs::create_directories(staging);
  std::string marker;
  // Rebuilds by hand the state an install leaves before its move step: every file in the staging
  // folder, and a marker listing their names one per line. The marker is written last, so its
  // presence means that staging was complete.
  for (const SaveBundle::File& file : files) {
    std::ofstream(staging / file.name, std::ios::binary) << file.bytes;
    marker += file.name + "\n";
  }
  std::ofstream(dataDir() / SaveBundle::kMarkerName) << marker;
  // Open store files are let go before the folder is set again, as they would be when a process
  // ends.
  engine::SaveStore::CloseAll();
  engine::SetDataDir(dataDir());  // the next start
  Crash();
  // Level 3 is the staged game; 6 would mean the marker had been ignored. Marker and staging
  // folder must then be gone, or a later start would install the same files again.
  EXPECT_EQ(User().charData().Level(), 3);
  EXPECT_FALSE(fs::exists(dataDir() / SaveBundle::kMarkerName));
  EXPECT_FALSE(fs::exists(staging));
}

// Lengths 0 to 19 pass through all three padding cases, no sign, one or two. From n = 4 on (4 * 37
// = 148) bytes with the top bit set are included, where a signed char would go astray.
TEST(SaveBundleCode, Base64RoundTripsEveryLength) {
  std::string bytes;
  for (int n = 0; n < 20; ++n) {
    std::string back;
    ASSERT_TRUE(SaveBundle::Base64Decode(SaveBundle::Base64Encode(bytes), back));
    EXPECT_EQ(back, bytes);
    bytes.push_back(static_cast<char>(n * 37));
  }
  std::string out;
  // One text has a character outside the alphabet, the other has padding in the middle.
  EXPECT_FALSE(SaveBundle::Base64Decode("ab*d", out));
  EXPECT_FALSE(SaveBundle::Base64Decode("ab==cd", out));
}

}  // namespace
}  // namespace rb

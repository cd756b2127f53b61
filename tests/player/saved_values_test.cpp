// Values read from the save files are checked: a NaN, endless or absurd value takes its
// default with one log line naming the file and key, and the rest of the file still loads.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "engine/log.hpp"
#include "engine/storage_test_util.hpp"
#include "player/play_data.hpp"
#include "player/save_manager.hpp"
#include "player/user_data.hpp"
#include "player_fixture.hpp"

namespace rb {
namespace {

struct BadValue {
  const char* name;
  const char* file;
  const char* key;
  int type;            // the store's type code
  const char* value;   // an SQL literal
};

// Gold, rubies and coins are doubles (3), levels ints (1), times floats (2).
const BadValue kBadValues[] = {
    {"NaNGold", "pow.dat", "gold", 3, "x'7ff8000000000000'"},
    {"InfiniteGold", "pow.dat", "gold", 3, "x'7ff0000000000000'"},
    {"MinusInfiniteRubies", "pow.dat", "crystal", 3, "x'fff0000000000000'"},
    {"NegativeCoins", "pow.dat", "rebirthCoin", 3, "x'c014000000000000'"},
    {"InfiniteCoins", "pow.dat", "rebirthCoin", 3, "x'7ff0000000000000'"},
    {"LevelBelowOne", "pow.dat", "char_0_level", 1, "-5"},
    {"LevelOfAMillion", "pow.dat", "char_0_level", 1, "1000000"},
    {"TenMillionSkills", "pow.dat", "char_0_skCount", 1, "10000000"},
    {"VolumeAboveAHundred", "pow.dat", "valueBGM", 2, "x'461c4000'"},
    {"PotionOf1e30Seconds", "buf.dat", "buf0", 2, "x'7149f2ca'"},
};

class SavedValueTest : public rbtest::PlayerTest, public ::testing::WithParamInterface<BadValue> {};

// Saves a good game, replaces one value directly in the file, then starts again. The bad value
// must cost only itself: one logged error, a usable default, and the other values as saved.
TEST_P(SavedValueTest, TakesTheDefaultWithOneLineAndTheRestLoads) {
  const BadValue& bad = GetParam();
  // A good save of level 7 with 500 gold and 9 rubies, then the one bad value.
  UserData& user = User();
  user.SetGold(500.0);
  user.SetCrystal(9.0);
  user.charData().SetLevelAndExp(7, 1.f);
  user.DrinkPotion(BuffData::BUFFTYPE::GOLD_POTION, 600.f);
  user.Save();
  // Closes the files before the edit and drops the records without another save point, so nothing
  // written later can cover the planted value. This is why Crash is not used here.
  engine::SaveStore::CloseAll();
  world().Reset();
  engine::StaticResets::RunAll();
  // The value goes in unquoted because it already is an SQL literal. LevelBelowOne, for example,
  // becomes VALUES('char_0_level', 1, -5).
  storagetest::RawQuery(dataDir() / bad.file, "INSERT OR REPLACE INTO kv VALUES('" + std::string(bad.key) + "', " +
                                                  std::to_string(bad.type) + ", " + bad.value + ")");

  // Capturing starts before User(), since the errors are logged while the records load.
  engine::LogCapture log;
  const auto started = std::chrono::steady_clock::now();
  UserData& again = User();
  // Aimed at the case with ten million skills: a loader that looped over the stored count would
  // take far too long, even if it ended with good values.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << "the start stalled";
  // For NaNGold this looks for "gold" in "pow.dat" holds, with the quotes, so the line must name
  // both the key and the file.
  const std::string line = std::string("\"") + bad.key + "\" in \"" + bad.file + "\" holds";
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, line)) << line;

  // These bounds hold for every case, whichever key was spoilt. The upper level limit lies below
  // the planted million, so taking it unchanged would fail.
  EXPECT_TRUE(std::isfinite(again.Gold()));
  EXPECT_GE(again.Gold(), 0.0);
  EXPECT_TRUE(std::isfinite(again.RebirthCoin()));
  EXPECT_GE(again.charData().Level(), 1);
  EXPECT_LE(again.charData().Level(), 100000);
  // What was not touched still loads.
  const std::string key = bad.key;
  // The spoilt key itself is skipped in these comparisons, because it now has its default and not
  // the saved value.
  if (key != "gold") {
    EXPECT_EQ(again.Gold(), 500.0);
  }
  if (key != "crystal") {
    EXPECT_EQ(again.Crystal(), 9.0);
  }
  if (key != "char_0_level") {
    EXPECT_EQ(again.charData().Level(), 7);
  }
}

INSTANTIATE_TEST_SUITE_P(Values, SavedValueTest, ::testing::ValuesIn(kBadValues),
                         [](const auto& i_info) { return std::string(i_info.param.name); });

class SavedTotalsTest : public rbtest::PlayerTest {};

TEST_F(SavedTotalsTest, EndlessTotalsInThePreferencesAreNeitherTakenNorWritten) {
  engine::PlayerPrefs::SetString("pd_totalMercDPS", "inf");
  engine::PlayerPrefs::SetString("pd_alltimeGold", "nan");
  engine::PlayerPrefs::SetInt("pd_breakCount", -3);
  engine::PlayerPrefs::SetString("pd_totalGold", "250");
  // The values above are set while no play record has been asked for here; after the restart
  // PlayData reads them from disk.
  Crash();
  engine::LogCapture log;
  PlayData* play = PlayData::Instance();
  EXPECT_EQ(play->TotalMercDPS(), 0.0);
  EXPECT_EQ(play->_alltimeGold, 0.0);
  EXPECT_EQ(play->_breakCount, 0);
  EXPECT_EQ(play->_totalGold, 250.0);
  // One error each for inf, nan and -3, and none for the valid 250. The count is taken before the
  // refused write below, which logs an error of its own.
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 3u);

  SaveManager::Instance().SetDouble("pd_totalMercDPS", 5.0);
  SaveManager::Instance().SetDouble("pd_totalMercDPS", std::numeric_limits<double>::infinity());
  // The refused infinity must leave the earlier 5 in place, neither clearing it nor replacing it
  // with a default.
  EXPECT_EQ(SaveManager::Instance().GetDouble("pd_totalMercDPS", 0.0), 5.0);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "refused to write"));
}

}  // namespace
}  // namespace rb

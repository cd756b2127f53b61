#include "player/social_manager.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "data/initialize_manager.hpp"
#include "engine/log.hpp"
#include "services/game_services.hpp"
#include "support/world_fixture.hpp"

namespace rb {
namespace {

using Status = SavedGameRequestStatus;

// Listens as the settings screen does.
class CloudListener {
 public:
  void OnEventSaveComplete(Status i_status, const SavedGameMetadata& i_data) {
    // Keeps every event in order, so tests can check how many came as well as what they held.
    saves.emplace_back(i_status, i_data.filename);
  }
  void OnEventLoadComplete(Status i_status, const std::vector<uint8_t>& i_data) {
    loads.emplace_back(i_status, SocialManager::BytesToString(i_data));
  }
  std::vector<std::pair<Status, std::string>> saves;
  std::vector<std::pair<Status, std::string>> loads;
};

class SocialManagerTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    // The listener is a member of the fixture, so each test starts with empty lists.
    SocialManager::callbackToCloud().Add<&CloudListener::OnEventSaveComplete>(&_listener);
    SocialManager::callbackFromCloud().Add<&CloudListener::OnEventLoadComplete>(&_listener);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }

  void SignIn() {
    // An optional tells "no answer yet" apart from "refused". The callback holds a reference to
    // it, so the answer has to come in the Step below, before this function returns.
    std::optional<bool> result;
    SocialManager::SignIn([&result](bool i_ok) { result = i_ok; });
    Step();
    ASSERT_EQ(result, true);
  }
  // Signed in as the player of that id (the profile of an earlier run).
  void SignInAs(const std::string& i_id) {
    // The first sign-in makes sure there is a profile row to update. The id is then changed in the
    // file, and signing out and in again makes the service read it anew.
    SignIn();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dataDir() / GameServices::kFileName).c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "UPDATE profile SET player_id = ?1", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, i_id.c_str(), -1, SQLITE_TRANSIENT);
    // An UPDATE that matches no row also ends in SQLITE_DONE, so the id is checked once more at
    // the end.
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    GameServices::SignOut();
    SignIn();
    ASSERT_EQ(SocialManager::LocalUserId(), i_id);
  }
  // Enough frames for an open and its write or read.
  void Settle() {
    for (int i = 0; i < 4; ++i) Step();
  }

  CloudListener _listener;
};

// --- sign-in ---------------------------------------------------------------------------

TEST_F(SocialManagerTest, SignInWhileSignedInLogsAndNeverCallsBack) {
  // A second sign-in while signed in is dropped with a log line. Callers must not wait for its
  // callback, which does not come even after Settle.
  SignIn();
  engine::LogCapture log;
  bool called = false;
  SocialManager::SignIn([&called](bool) { called = true; });
  Settle();
  EXPECT_FALSE(called);
  EXPECT_TRUE(log.Contains("is authenticated"));
}

TEST_F(SocialManagerTest, SignInFailureIsReportedToTheCaller) {
  GameServices::SetOffline(true);
  std::optional<bool> result;
  SocialManager::SignIn([&result](bool i_ok) { result = i_ok; });
  // Even a failure is reported in a later frame, never from inside the call.
  EXPECT_FALSE(result.has_value());
  Step();
  EXPECT_EQ(result, false);
  EXPECT_FALSE(SocialManager::IsAuthenticated());
}

TEST_F(SocialManagerTest, StartUpStepConfiguresTheServices) {
  SocialManager::RegisterStartup();
  EXPECT_TRUE(InitializeManager::HasStep(INIT_STEP::SOCIAL_MANAGER));
  // Puts an empty step back, so the one registered here does not stay behind in the shared
  // manager.
  InitializeManager::SetStep(INIT_STEP::SOCIAL_MANAGER, {});
  EXPECT_TRUE(SocialManager::Init());
  EXPECT_TRUE(GameServices::IsConfigured());
  EXPECT_TRUE(GameServices::config().enableSavedGames);
}

// --- leaderboards ----------------------------------------------------------------------

struct CoinCase {
  const char* name;
  double coins;
  int64_t score;
};

class RebirthCoinScore : public ::testing::TestWithParam<CoinCase> {};

// Coins are kept as a double, but the board takes a whole number capped at 2147483647.
TEST_P(RebirthCoinScore, TruncatesIntoA32BitScore) {
  EXPECT_EQ(SocialManager::RebirthCoinScore(GetParam().coins), GetParam().score);
}

// 12.9 is cut to 12, not rounded to 13. Negative and NaN totals give 0, while 3.9e9 and infinity
// stop at the cap; a plain cast would be undefined for these last values.
INSTANTIATE_TEST_SUITE_P(Totals, RebirthCoinScore,
                         ::testing::Values(CoinCase{"Small", 12.9, 12}, CoinCase{"Zero", 0.0, 0},
                                           CoinCase{"Negative", -5.0, 0}, CoinCase{"NotANumber", std::nan(""), 0},
                                           CoinCase{"JustFits", 2147483647.0, 2147483647},
                                           CoinCase{"TooLarge", 3.9e9, 2147483647},
                                           CoinCase{"Infinite", HUGE_VAL, 2147483647}),
                         [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(SocialManagerTest, ScoresGoToTheConfiguredBoards) {
  // The level board gets a proper id. The mission entry is a number and not a text, so it is
  // passed over without failing the whole load.
  ASSERT_TRUE(GPGSIds::LoadFromText(R"({"leaderboard_level": "CgkI-level", "leaderboard_mission": 12})"));
  EXPECT_EQ(GPGSIds::leaderboard_level(), "CgkI-level");
  EXPECT_EQ(GPGSIds::leaderboard_mission(), "leaderboard_mission");  // not a text: kept
  SignIn();
  engine::LogCapture log;
  SocialManager::ReportLevel(12);
  SocialManager::ReportScore(30, "leaderboard_level");  // the constant's name resolves too
  SocialManager::ReportRebirthCoin(3.9e9);
  Step();
  // Both reports went to one board, 12 by ReportLevel and 30 by the board's name, and the entry
  // shows 30. Had the name not been resolved, the 30 would be missing here.
  EXPECT_EQ(GameServices::LoadScores("CgkI-level").at(0).value, 30);
  EXPECT_EQ(GameServices::LoadScores(GPGSIds::leaderboard_rebirth_coin()).at(0).value, 2147483647);
  EXPECT_TRUE(log.Contains("Reported score successfully"));
}

TEST_F(SocialManagerTest, ShippedConfigurationNamesTheFourBoards) {
  EXPECT_EQ(GPGSIds::leaderboard_level(), "leaderboard_level");
  EXPECT_EQ(GPGSIds::leaderboard_rebirth_coin(), "leaderboard_rebirth_coin");
  EXPECT_EQ(GPGSIds::leaderboard_mission(), "leaderboard_mission");
  EXPECT_EQ(GPGSIds::leaderboard_relic_level(), "leaderboard_relic_level");
  // A text that is no known board name is taken to be an id already and comes back unchanged.
  EXPECT_EQ(GPGSIds::Resolve("CgkIabc"), "CgkIabc");
}

TEST_F(SocialManagerTest, BadConfigurationKeepsTheBoardNames) {
  engine::LogCapture log;
  // The array is never closed, so parsing fails; the load returns false with a warning and the ids
  // stay usable.
  EXPECT_FALSE(GPGSIds::LoadFromText("[1, 2"));
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "GPGSIds"));
  EXPECT_EQ(GPGSIds::leaderboard_relic_level(), "leaderboard_relic_level");
}

TEST_F(SocialManagerTest, ReportWithoutSignInIsOnlyLogged) {
  engine::LogCapture log;
  SocialManager::ReportMission(4);
  Step();
  EXPECT_TRUE(log.Contains("Failed to report score"));
}

TEST_F(SocialManagerTest, LeaderboardScreenSignsInFirstWhenNeeded) {
  int shown = 0;
  // The handler stands in for the real screen and counts how often it would have opened.
  GameServices::SetLeaderboardUIHandler([&shown](const std::string&) { ++shown; });
  engine::LogCapture log;
  SocialManager::ShowLeaderboardUI();
  EXPECT_TRUE(log.Contains("ShowLeaderboardUI - not authenticated"));
  // Nothing is shown until the sign-in is answered; the callback in the next Step then opens the
  // screen without a second request from the player.
  EXPECT_EQ(shown, 0);
  Step();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(log.Contains("ShowLeaderboardUI - Reauthenticate - ShowLeaderboardUI"));
  SocialManager::ShowLeaderboardUI();  // signed in now: at once
  EXPECT_EQ(shown, 2);
}

TEST_F(SocialManagerTest, LeaderboardScreenReportsAFailedSignIn) {
  GameServices::SetOffline(true);
  engine::LogCapture log;
  SocialManager::ShowLeaderboardUI();
  Step();
  EXPECT_TRUE(log.Contains("ShowLeaderboardUI - Reauthenticate - Fail"));
  // After a failed sign-in the screen must not be asked for at all.
  EXPECT_EQ(GameServices::leaderboardUIRequests(), 0);
}

// --- cloud save and load ---------------------------------------------------------------

TEST_F(SocialManagerTest, SavedGameNamesAreTheUserIdAndTheFile) {
  SignInAs("123");
  EXPECT_EQ(SocialManager::SavedGameName("pow"), "123_pow");
  EXPECT_EQ(SocialManager::SavedGameName("ach"), "123_ach");
}

TEST_F(SocialManagerTest, SavedRecordLoadsBackThroughTheListeners) {
  SignInAs("123");
  // The Korean name takes several bytes per character in UTF-8, so a conversion that counted
  // characters or dropped high bytes would show.
  const std::string text = "<UserDataToCloud><_gold>12</_gold><name>바위</name></UserDataToCloud>";
  SocialManager::SaveToCloud("pow", text);
  // The text can be read back at once, before any frame has run; the listener hears of the save
  // only after Settle.
  EXPECT_EQ(SocialManager::savedData(), text);
  Settle();
  ASSERT_EQ(_listener.saves.size(), 1u);
  EXPECT_EQ(_listener.saves[0], std::make_pair(Status::SUCCESS, std::string("123_pow")));
  EXPECT_TRUE(GameServices::PeekSavedGame("123_pow").has_value());

  SocialManager::LoadFromCloud("pow");
  Settle();
  ASSERT_EQ(_listener.loads.size(), 1u);
  EXPECT_EQ(_listener.loads[0], std::make_pair(Status::SUCCESS, text));
}

// A name that was never saved is no error: the status is SUCCESS and the data is empty, so the
// receiver has to handle empty text itself.
TEST_F(SocialManagerTest, FileNeverSavedLoadsEmpty) {
  SignIn();
  SocialManager::LoadFromCloud("ach");
  Settle();
  ASSERT_EQ(_listener.loads.size(), 1u);
  EXPECT_EQ(_listener.loads[0], std::make_pair(Status::SUCCESS, std::string()));
}

TEST_F(SocialManagerTest, SavesMadeBackToBackKeepTheirOwnTexts) {
  SignInAs("7");
  SocialManager::SaveToCloud("pow", "user record");
  // Asked for while the first save is still waiting for its open. If the write took its text from
  // one shared place at that later moment, both files would hold the achievement record.
  SocialManager::SaveToCloud("ach", "achievement record");
  Settle();
  EXPECT_EQ(_listener.saves.size(), 2u);
  EXPECT_EQ(SocialManager::BytesToString(*GameServices::PeekSavedGame("7_pow")), "user record");
  EXPECT_EQ(SocialManager::BytesToString(*GameServices::PeekSavedGame("7_ach")), "achievement record");
}

// When the open itself fails, the log is the only trace. A screen that waits for a listener event
// gets none and cannot rely on one to end its wait.
TEST_F(SocialManagerTest, FailedOpenIsOnlyLoggedAndNoListenerIsTold) {
  GameServices::Configure({});  // but nobody signed in
  engine::LogCapture log;
  SocialManager::SaveToCloud("pow", "text");
  SocialManager::LoadFromCloud("pow");
  Settle();
  EXPECT_TRUE(log.Contains("OnSavedGameOpenedToSave Fail"));
  EXPECT_TRUE(log.Contains("OnEventSavedGameToLoad Fail"));
  EXPECT_TRUE(_listener.saves.empty());
  EXPECT_TRUE(_listener.loads.empty());
}

TEST_F(SocialManagerTest, AFailedWriteIsStillReportedWithItsStatus) {
  SignIn();
  // One byte over the limit. The open succeeds and the write is refused, and at that stage, unlike
  // after a failed open, the listener is told, with the error as status.
  SocialManager::SaveToCloud("pow", std::string(GameServices::kMaxSavedGameBytes + 1, 'x'));
  Settle();
  ASSERT_EQ(_listener.saves.size(), 1u);
  EXPECT_EQ(_listener.saves[0].first, Status::BAD_INPUT_ERROR);
}

}  // namespace
}  // namespace rb

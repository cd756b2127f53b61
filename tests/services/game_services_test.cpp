/*
 * Checks the local game services: sign-in, leaderboards and saved games, all kept in one SQLite
 * file in the data folder. Requests answer through callbacks that run on a later frame, so the
 * fixture's helpers send a request, call Step() once and return what the callback recorded.
 * Restart() drops the process state but keeps the file, which is how the tests tell stored data
 * from remembered data. Saved games follow a fixed order: sign in, open, then read or commit, and
 * a commit closes the game again. Some tests damage or edit the file directly between two runs.
 */
#include "services/game_services.hpp"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/storage_faults.hpp"
#include "support/world_fixture.hpp"

namespace rb {
namespace {

using Status = SavedGameRequestStatus;

// Holds the request helpers. They let callbacks write to locals by reference, so they need a
// configuration under which one Step() delivers the answer; with a longer latency the callback
// would run after the local is gone.
class GameServicesTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // Many tests provoke errors on purpose, so they are kept off stderr. LogCapture still receives
    // them.
    engine::LogHub::SetStderrEnabled(false);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    // Switched back on last, so anything logged by the base teardown stays quiet too.
    engine::LogHub::SetStderrEnabled(true);
  }

  // Configured and signed in, the completion delivered.
  void SignIn() {
    GameServices::Configure({});
    bool ok = false;
    GameServices::Authenticate([&ok](bool i_ok, const std::string&) { ok = i_ok; });
    Step();
    // An ASSERT needs a function returning void and leaves only this helper; the calling test
    // carries on after a failed sign-in.
    ASSERT_TRUE(ok);
  }

  // A new run in the same data folder: the process state goes, the file stays.
  void Restart() {
    // Both resets are needed. With the signed-in player gone as well as the world, whatever a
    // later SignIn() finds must have come from the file.
    world().Reset();
    GameServices::Reset();
  }

  // The status stays empty when no completion arrived, so a missing answer differs from each real
  // status and fails a comparison with any of them.
  struct Opened {
    std::optional<Status> status;
    SavedGameMetadata metadata;
  };
  Opened Open(const std::string& i_name) {
    Opened opened;
    GameServices::OpenSavedGame(i_name, [&opened](Status i_status, const SavedGameMetadata& i_meta) {
      opened.status = i_status;
      opened.metadata = i_meta;
    });
    Step();
    return opened;
  }
  // Works only on metadata from a preceding Open(). The 12.0 is the played time in seconds, which
  // the round-trip test expects to read back.
  std::optional<Status> Commit(const SavedGameMetadata& i_meta, std::vector<uint8_t> i_bytes) {
    std::optional<Status> status;
    GameServices::CommitUpdate(i_meta, "test", 12.0, std::move(i_bytes),
                               [&status](Status i_status, const SavedGameMetadata&) { status = i_status; });
    Step();
    return status;
  }
  // Replaces o_bytes with whatever the completion passes, on failure too. A caller can fill it
  // beforehand to see whether the completion really ran.
  std::optional<Status> Read(const SavedGameMetadata& i_meta, std::vector<uint8_t>& o_bytes) {
    std::optional<Status> status;
    GameServices::ReadBinaryData(i_meta, [&](Status i_status, const std::vector<uint8_t>& i_bytes) {
      status = i_status;
      o_bytes = i_bytes;
    });
    Step();
    return status;
  }
  // A complete save: open, then commit. The game is closed again afterwards, so a test that wants
  // to read or commit must open it anew.
  void Write(const std::string& i_name, const std::vector<uint8_t>& i_bytes) {
    Opened opened = Open(i_name);
    ASSERT_EQ(opened.status, Status::SUCCESS);
    ASSERT_EQ(Commit(opened.metadata, i_bytes), Status::SUCCESS);
  }
};

// --- completions ---------------------------------------------------------------------

TEST_F(GameServicesTest, EveryCompletionArrivesOnALaterFrameNeverInsideTheCall) {
  // The counters ignore the result, because only delivery matters here: the score and the open are
  // sent before sign-in has completed and must still be answered.
  GameServices::Configure({});
  int calls = 0;
  GameServices::Authenticate([&calls](bool, const std::string&) { ++calls; });
  GameServices::ReportScore(5, "board", [&calls](bool) { ++calls; });
  GameServices::OpenSavedGame("x", [&calls](Status, const SavedGameMetadata&) { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(GameServices::PendingCount(), 3);
  Step();
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(GameServices::PendingCount(), 0);
}

TEST_F(GameServicesTest, LatencyHoldsCompletionsForThatManyFrames) {
  GameServices::Config config;
  // Frames are counted from the request: two steps deliver nothing, the third does.
  config.latencyFrames = 3;
  GameServices::Configure(config);
  bool done = false;
  GameServices::Authenticate([&done](bool, const std::string&) { done = true; });
  Step();
  Step();
  EXPECT_FALSE(done);
  Step();
  EXPECT_TRUE(done);
}

TEST_F(GameServicesTest, AThrowingCompletionDoesNotStopTheOthers) {
  GameServices::Configure({});
  bool second = false;
  // Queued first on purpose, so the second completion runs only if the dispatcher catches the
  // exception and goes on.
  GameServices::Authenticate([](bool, const std::string&) { throw std::runtime_error("listener bug"); });
  GameServices::Authenticate([&second](bool, const std::string&) { second = true; });
  engine::LogCapture log;
  Step();
  EXPECT_TRUE(second);
  EXPECT_TRUE(log.Contains("listener bug"));
}

TEST_F(GameServicesTest, CompletionsSurviveASceneChange) {
  GameServices::Configure({});
  bool done = false;
  GameServices::Authenticate([&done](bool, const std::string&) { done = true; });
  // The dispatcher is kept across scenes; a fresh world gets a new one on the next request.
  world().Reset();
  // This request brings a dispatcher into the empty world, and that one also delivers the earlier
  // completion. Pending completions must therefore not be stored in the world.
  GameServices::Authenticate([](bool, const std::string&) {});
  Step();
  EXPECT_TRUE(done);
}

// --- the local profile ---------------------------------------------------------------

TEST_F(GameServicesTest, FirstSignInCreatesAProfileThatLaterRunsKeep) {
  EXPECT_TRUE(GameServices::LocalUserId().empty());
  SignIn();
  const std::string id = GameServices::LocalUserId();
  const std::string name = GameServices::LocalUserName();
  EXPECT_FALSE(id.empty());
  EXPECT_FALSE(name.empty());
  EXPECT_TRUE(std::filesystem::exists(dataDir() / GameServices::kFileName));
  Restart();
  // Shows that the restart really forgot the player, so the equal id and name below can only come
  // from the file.
  EXPECT_FALSE(GameServices::IsAuthenticated());
  SignIn();
  EXPECT_EQ(GameServices::LocalUserId(), id);
  EXPECT_EQ(GameServices::LocalUserName(), name);
}

TEST_F(GameServicesTest, SignInFailsWhenUnconfiguredOrOffline) {
  // An empty optional is not equal to false, so the first check also fails when the unconfigured
  // request gets no answer at all.
  std::optional<bool> result;
  auto record = [&result](bool i_ok, const std::string&) { result = i_ok; };
  GameServices::Authenticate(record);
  Step();
  EXPECT_EQ(result, false);
  GameServices::Configure({});
  GameServices::SetOffline(true);
  GameServices::Authenticate(record);
  Step();
  EXPECT_EQ(result, false);
  EXPECT_FALSE(GameServices::IsAuthenticated());
  GameServices::SetOffline(false);
  GameServices::Authenticate(record);
  Step();
  EXPECT_EQ(result, true);
}

TEST_F(GameServicesTest, SignOutForgetsThePlayerButNotTheProfile) {
  SignIn();
  const std::string id = GameServices::LocalUserId();
  GameServices::SignOut();
  EXPECT_TRUE(GameServices::LocalUserId().empty());
  SignIn();
  EXPECT_EQ(GameServices::LocalUserId(), id);
}

TEST_F(GameServicesTest, DamagedDatabaseIsMovedAsideAndSignInStillWorks) {
  {
    std::ofstream out(dataDir() / GameServices::kFileName, std::ios::binary);
    // SQLite files start with a fixed header text. These bytes do not, so SQLite rejects the file
    // as not being a database. The block closes the stream, and so flushes it, before sign-in
    // opens the file.
    out << std::string(4096, 'x');
  }
  engine::LogCapture log;
  SignIn();
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "is damaged"));
  std::filesystem::path aside = dataDir() / GameServices::kFileName;
  // += appends to the file name itself, where / would have named a child of it.
  aside += ".corrupt-1";
  EXPECT_TRUE(std::filesystem::exists(aside));
}

// One way to lose the database. A plain function pointer is enough because the lambdas below
// capture nothing.
struct ServicesLoss {
  const char* name;
  void (*apply)(const std::filesystem::path&);
};

class GameServicesLossTest : public GameServicesTest, public ::testing::WithParamInterface<ServicesLoss> {};

TEST_P(GameServicesLossTest, ScoresComeBackFromTheNewestBackupAndEveryDamageKeepsItsOwnName) {
  const std::filesystem::path file = dataDir() / GameServices::kFileName;
  SignIn();
  GameServices::ReportScore(40, "leaderboard_level", [](bool) {});
  Step();
  Restart();
  SignIn();  // this open of a file that holds something makes the backup
  Restart();
  ASSERT_TRUE(std::filesystem::exists(file.string() + ".bak1"));

  // The second round checks that recovery can be repeated: the first one must leave a backup to
  // restore from, and the next damaged file must not overwrite the one already set aside.
  for (int round = 1; round <= 2; ++round) {
    GetParam().apply(file);
    // Created anew each round, so the count of one error below is per recovery and not a running
    // total.
    engine::LogCapture log;
    SignIn();
    std::vector<LeaderboardScore> scores = GameServices::LoadScores("leaderboard_level");
    ASSERT_EQ(scores.size(), 1u) << round;
    EXPECT_EQ(scores[0].value, 40);
    EXPECT_EQ(log.Count(engine::LogType::ERROR), 1u);
    Restart();
  }
  // Only garbage leaves something to move aside; when the file is missing there is nothing to
  // keep.
  if (std::string(GetParam().name) == "Garbage") {
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-1"));
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".corrupt-2"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, GameServicesLossTest,
    ::testing::Values(ServicesLoss{"Garbage",
                                   [](const std::filesystem::path& p) {
                                     // SQLite keeps recent commits in the -wal file, with an index
                                     // to it in -shm. Both go, so the garbage stands alone and no
                                     // earlier pages are left beside it.
                                     std::filesystem::remove(p.string() + "-wal");
                                     std::filesystem::remove(p.string() + "-shm");
                                     std::ofstream(p, std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
                                   }},
                      ServicesLoss{"Missing",
                                   [](const std::filesystem::path& p) {
                                     // The empty suffix is the database itself. remove() returns
                                     // false for a file that is not there, so it does not matter
                                     // which side files exist.
                                     for (const char* suffix : {"", "-wal", "-shm"})
                                       std::filesystem::remove(p.string() + suffix);
                                   }}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(GameServicesTest, ABadScoreRowIsSkippedWithALine) {
  SignIn();
  GameServices::ReportScore(40, "leaderboard_level", [](bool) {});
  Step();
  Restart();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir() / GameServices::kFileName).c_str(), &db), SQLITE_OK);
  // Adds a row for another player on the same board. There is no column list, so the values depend
  // on the column order of the scores table. If the insert failed, the log check at the end would
  // fail.
  sqlite3_exec(db, "INSERT INTO scores VALUES('leaderboard_level', 'other', 'x', -7, 0)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  SignIn();
  // Started after sign-in, so the captured line comes from LoadScores and not from opening the
  // file.
  engine::LogCapture log;
  EXPECT_EQ(GameServices::LoadScores("leaderboard_level").size(), 1u);
  EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "holds -7"));
}

// --- leaderboards --------------------------------------------------------------------

TEST_F(GameServicesTest, BoardKeepsTheBestScoreOfThePlayer) {
  SignIn();
  std::vector<bool> results;
  // The best score sits in the middle: 40 must replace 10, and the later 25 must not replace 40.
  // The lower report still counts as a success, so all three results are true.
  for (int64_t score : {10, 40, 25}) {
    GameServices::ReportScore(score, "leaderboard_level", [&results](bool i_ok) { results.push_back(i_ok); });
  }
  Step();
  EXPECT_EQ(results, (std::vector<bool>{true, true, true}));
  std::vector<LeaderboardScore> scores = GameServices::LoadScores("leaderboard_level");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].value, 40);
  EXPECT_EQ(scores[0].playerId, GameServices::LocalUserId());
  EXPECT_TRUE(GameServices::LoadScores("leaderboard_mission").empty());
}

// Scores are reported from the frame's rules: no sync there, and still kept across runs.
TEST_F(GameServicesTest, AScoreSyncsNothingAndIsKeptForTheNextRun) {
  SignIn();
  const long syncs = engine::StorageFaults::SyncCount();
  GameServices::ReportScore(40, "leaderboard_level", {});
  Step();
  // Covers both the call and the frame that delivers its completion. The restart that follows
  // shows that the score was written nonetheless.
  EXPECT_EQ(engine::StorageFaults::SyncCount(), syncs);
  Restart();
  SignIn();
  std::vector<LeaderboardScore> scores = GameServices::LoadScores("leaderboard_level");
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].value, 40);
}

TEST_F(GameServicesTest, ReportFailsWithoutAPlayerOrABoard) {
  GameServices::Configure({});
  std::vector<bool> results;
  auto record = [&results](bool i_ok) { results.push_back(i_ok); };
  // Each of the three reports breaks one condition: no player, no board name, no connection.
  // SignIn() configures again, so offline mode is set after it.
  GameServices::ReportScore(1, "leaderboard_level", record);  // not signed in
  Step();
  SignIn();
  GameServices::ReportScore(1, "", record);
  GameServices::SetOffline(true);
  GameServices::ReportScore(1, "leaderboard_level", record);
  Step();
  EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(GameServices::LoadScores("leaderboard_level").empty());
}

TEST_F(GameServicesTest, BoardIdIsDataNotSql) {
  SignIn();
  // Pasted into the SQL text, this id would end the quoted value and drop the table. The 9 read
  // back from the other board shows that the table is still there.
  const std::string tricky = "x'); DROP TABLE scores; --";
  GameServices::ReportScore(7, tricky, {});
  GameServices::ReportScore(9, "leaderboard_level", {});
  Step();
  ASSERT_EQ(GameServices::LoadScores(tricky).size(), 1u);
  EXPECT_EQ(GameServices::LoadScores("leaderboard_level").at(0).value, 9);
}

TEST_F(GameServicesTest, LeaderboardScreenNeedsASignedInPlayer) {
  std::vector<std::string> shown;
  GameServices::SetLeaderboardUIHandler([&shown](const std::string& i_id) { shown.push_back(i_id); });
  GameServices::Configure({});
  GameServices::ShowLeaderboardUI();
  EXPECT_TRUE(shown.empty());
  SignIn();
  GameServices::ShowLeaderboardUI("leaderboard_level");
  EXPECT_EQ(shown, std::vector<std::string>{"leaderboard_level"});
  // The request made before sign-in is not counted either, so the total is one and not two.
  EXPECT_EQ(GameServices::leaderboardUIRequests(), 1);
}

// --- saved games ---------------------------------------------------------------------

TEST_F(GameServicesTest, SavedGameRoundTripsItsBytesAcrossRuns) {
  SignIn();
  // Contains a zero byte, which would cut the data short if it were handled as a C string, and
  // 0xff, which is not valid UTF-8. The save must therefore be stored as raw bytes.
  const std::vector<uint8_t> bytes{'<', 'a', '>', 0, 0xff, 0x80, '\n'};
  Write("123_pow", bytes);
  Restart();
  SignIn();
  Opened opened = Open("123_pow");
  ASSERT_EQ(opened.status, Status::SUCCESS);
  EXPECT_GT(opened.metadata.lastModifiedUnixMs, 0);
  EXPECT_DOUBLE_EQ(opened.metadata.totalTimePlayedSeconds, 12.0);
  std::vector<uint8_t> read;
  EXPECT_EQ(Read(opened.metadata, read), Status::SUCCESS);
  EXPECT_EQ(read, bytes);
}

TEST_F(GameServicesTest, NewSavedGameReadsEmpty) {
  SignIn();
  Opened opened = Open("fresh");
  ASSERT_EQ(opened.status, Status::SUCCESS);
  EXPECT_EQ(opened.metadata.lastModifiedUnixMs, 0);
  // Filled beforehand, so an empty result proves that the completion delivered empty bytes and did
  // not merely leave the vector alone.
  std::vector<uint8_t> read{1, 2, 3};
  EXPECT_EQ(Read(opened.metadata, read), Status::SUCCESS);
  EXPECT_TRUE(read.empty());
}

TEST_F(GameServicesTest, EmptyBytesAreStoredAsAnEmptySave) {
  SignIn();
  Write("blank", {});
  // A stored empty save and an absent one differ: the optional holds an empty vector here and
  // would hold nothing if the game did not exist.
  ASSERT_TRUE(GameServices::PeekSavedGame("blank").has_value());
  EXPECT_TRUE(GameServices::PeekSavedGame("blank")->empty());
}

// One row of conditions for opening a saved game, with the status they must lead to.
struct OpenCase {
  const char* name;
  bool configure;
  bool savedGames;
  bool signIn;
  bool offline;
  std::string fileName;
  Status expected;
};

class SavedGameOpen : public GameServicesTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(SavedGameOpen, OpenFailsWithTheServicesStatus) {
  const OpenCase& c = GetParam();
  // Order matters. SignIn() applies the default configuration, so the row's own one has to follow
  // it, and offline mode comes last because sign-in fails while offline. The unconfigured row must
  // leave signIn false for the same reason.
  if (c.signIn) SignIn();
  if (c.configure) {
    GameServices::Config config;
    config.enableSavedGames = c.savedGames;
    GameServices::Configure(config);
  }
  GameServices::SetOffline(c.offline);
  Opened opened = Open(c.fileName);
  EXPECT_EQ(opened.status, c.expected);
}

// The first row is also not signed in yet expects INTERNAL_ERROR, so a missing configuration
// outranks a missing player. Rows about something other than the name use the valid 1_pow, so the
// name cannot be what refuses them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SavedGameOpen,
    ::testing::Values(OpenCase{"Unconfigured", false, true, false, false, "1_pow", Status::INTERNAL_ERROR},
                      OpenCase{"SavedGamesOff", true, false, true, false, "1_pow", Status::INTERNAL_ERROR},
                      OpenCase{"NotSignedIn", true, true, false, false, "1_pow", Status::AUTHENTICATION_ERROR},
                      OpenCase{"Offline", true, true, true, true, "1_pow", Status::TIMEOUT_ERROR},
                      OpenCase{"EmptyName", true, true, true, false, "", Status::BAD_INPUT_ERROR},
                      OpenCase{"PathName", true, true, true, false, "../pow", Status::BAD_INPUT_ERROR},
                      OpenCase{"QuoteName", true, true, true, false, "a'b", Status::BAD_INPUT_ERROR},
                      OpenCase{"LongName", true, true, true, false, std::string(101, 'a'),
                               Status::BAD_INPUT_ERROR},
                      OpenCase{"Good", true, true, true, false, "1_pow", Status::SUCCESS}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(GameServicesTest, CommitNeedsAnOpenSavedGameAndKeepsTheOldBytesOtherwise) {
  SignIn();
  Write("slot", {1});
  // Not opened: refused.
  SavedGameMetadata stale;
  // The right file name is not enough; the game must have been opened through the services.
  stale.filename = "slot";
  EXPECT_EQ(Commit(stale, {2}), Status::BAD_INPUT_ERROR);
  // Opened, but far too large: refused, the old bytes stay.
  Opened opened = Open("slot");
  // One byte over the limit. The fill value 7 differs from the stored 1, so a partial write would
  // show in the next check.
  EXPECT_EQ(Commit(opened.metadata, std::vector<uint8_t>(GameServices::kMaxSavedGameBytes + 1, 7)),
            Status::BAD_INPUT_ERROR);
  EXPECT_EQ(GameServices::PeekSavedGame("slot"), std::vector<uint8_t>{1});
  // A commit closes the game: a second one needs a new open.
  opened = Open("slot");
  EXPECT_EQ(Commit(opened.metadata, {3}), Status::SUCCESS);
  EXPECT_EQ(Commit(opened.metadata, {4}), Status::BAD_INPUT_ERROR);
  EXPECT_EQ(GameServices::PeekSavedGame("slot"), std::vector<uint8_t>{3});
}

TEST_F(GameServicesTest, ReadOfAGameNotOpenedIsRefused) {
  SignIn();
  // Write() ends with a commit, so the slot exists but is no longer open when the read is tried.
  Write("slot", {1});
  SavedGameMetadata stale;
  stale.filename = "slot";
  std::vector<uint8_t> read;
  EXPECT_EQ(Read(stale, read), Status::BAD_INPUT_ERROR);
  EXPECT_TRUE(read.empty());
}

TEST_F(GameServicesTest, SavedGamesBelongToTheirPlayer) {
  SignIn();
  Write("slot", {1, 2});
  // Another player on a fresh install cannot see them.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dataDir() / GameServices::kFileName).c_str(), &db), SQLITE_OK);
  // Changes the profile in place and leaves the saves under the old id, so the next sign-in is a
  // different player over the same file.
  ASSERT_EQ(sqlite3_exec(db, "UPDATE profile SET player_id = '999'", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  Restart();
  SignIn();
  EXPECT_EQ(GameServices::LocalUserId(), "999");
  EXPECT_FALSE(GameServices::PeekSavedGame("slot").has_value());
}

TEST(SavedGameStatusNames, RoundTripWithTheServicesValues) {
  for (Status status : {Status::SUCCESS, Status::TIMEOUT_ERROR, Status::INTERNAL_ERROR,
                        Status::AUTHENTICATION_ERROR, Status::BAD_INPUT_ERROR}) {
    // Starts at 0 while SUCCESS is 1, so a Parse that returned true without setting its output
    // could not pass for SUCCESS.
    Status parsed{};
    ASSERT_TRUE(Parse(ToString(status), parsed));
    EXPECT_EQ(parsed, status);
  }
  EXPECT_EQ(static_cast<int>(Status::SUCCESS), 1);
}

}  // namespace
}  // namespace rb

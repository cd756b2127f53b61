#pragma once
// GameServices: our stand-in for the phone's game services (sign-in, leaderboards, saved
// games). It keeps one local player profile, the leaderboard scores and the saved games in
// an SQLite database "game_services.db" in the data folder.
//
// Every request answers through its completion, which is always delivered on the main
// thread in a later frame (never inside the call that made the request), as the real
// service does. A request made while the service is not configured, not signed in or
// offline still gets its completion, with a failure status.
//
//   GameServices::Configure({});                       // once per run
//   GameServices::Authenticate([](bool ok, const std::string& why) { ... });
//   GameServices::OpenSavedGame("123_pow", [](auto status, const SavedGameMetadata& m) { ... });
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

// Outcome of a saved-game request; the game tests only for SUCCESS.
enum class SavedGameRequestStatus : int32_t {
  SUCCESS = 1,
  TIMEOUT_ERROR = -1,
  INTERNAL_ERROR = -2,
  AUTHENTICATION_ERROR = -3,
  BAD_INPUT_ERROR = -4,
};
std::string_view ToString(SavedGameRequestStatus i_status);
bool Parse(std::string_view i_name, SavedGameRequestStatus& o_status);

// What the service knows of one saved game.
struct SavedGameMetadata {
  std::string filename;
  std::string description;
  double totalTimePlayedSeconds = 0.0;
  int64_t lastModifiedUnixMs = 0;  // 0: never written
  bool isOpen = false;             // opened by this run and not yet committed or read
  bool operator==(const SavedGameMetadata&) const = default;
};

struct LeaderboardScore {
  std::string playerId;
  std::string playerName;
  int64_t value = 0;
  int64_t timestampUnixMs = 0;
};

class GameServices {
 public:
  static constexpr const char* kFileName = "game_services.db";
  // The real service refuses saved games larger than this.
  static constexpr std::size_t kMaxSavedGameBytes = 3 * 1024 * 1024;
  static constexpr std::size_t kMaxSavedGameNameLength = 100;

  struct Config {
    bool enableSavedGames = true;
    bool debugLog = false;
    // Frames between a request and its completion (at least 1).
    int latencyFrames = 1;
  };

  using AuthCallback = std::function<void(bool i_success, const std::string& i_message)>;
  using ScoreCallback = std::function<void(bool i_success)>;
  using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
  using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
  using ReadCallback = std::function<void(SavedGameRequestStatus, const std::vector<uint8_t>&)>;

  // Configures and activates the client. Calling it again replaces the configuration.
  static void Configure(const Config& i_config);
  static bool IsConfigured();
  static const Config& config();

  // --- sign-in --------------------------------------------------------------------------
  // Signs the local player in; the profile (id and name) is created on the first sign-in
  // and kept in the database.
  static void Authenticate(AuthCallback i_callback);
  static bool IsAuthenticated();
  static void SignOut();
  // Empty while not signed in.
  static const std::string& LocalUserId();
  static const std::string& LocalUserName();

  // --- leaderboards ---------------------------------------------------------------------
  // Keeps the best (highest) score of the player on the board.
  static void ReportScore(int64_t i_score, std::string_view i_leaderboardId, ScoreCallback i_callback);
  // Best scores of a board, highest first (what the leaderboard screen lists).
  static std::vector<LeaderboardScore> LoadScores(std::string_view i_leaderboardId, int i_maxCount = 25);
  // Asks for the leaderboard screen; the front end shows it through the handler. Without a
  // handler the request is only logged.
  static void ShowLeaderboardUI(std::string_view i_leaderboardId = {});
  using LeaderboardUIHandler = std::function<void(const std::string& i_leaderboardId)>;
  static void SetLeaderboardUIHandler(LeaderboardUIHandler i_handler);
  static int leaderboardUIRequests();

  // --- saved games ----------------------------------------------------------------------
  // Opens (creating when new) the saved game of that name; a conflict never arises with
  // one local store, so the newest version is the one opened.
  static void OpenSavedGame(std::string_view i_name, OpenCallback i_callback);
  // Writes the bytes into an opened saved game and closes it.
  static void CommitUpdate(const SavedGameMetadata& i_metadata, std::string_view i_description,
                           double i_totalTimePlayedSeconds, std::vector<uint8_t> i_bytes,
                           CommitCallback i_callback);
  // Reads the bytes of an opened saved game (empty for one never written) and closes it.
  static void ReadBinaryData(const SavedGameMetadata& i_metadata, ReadCallback i_callback);
  // The stored bytes of a saved game of the signed-in player, or none (tests, tools).
  static std::optional<std::vector<uint8_t>> PeekSavedGame(std::string_view i_name);

  // --- tests and tools ------------------------------------------------------------------
  // While offline every request fails (sign-in fails, saved games time out).
  static void SetOffline(bool i_offline);
  static bool IsOffline();
  // Requests made and not yet delivered.
  static int PendingCount();
  // Delivers every completion whose frame has come (the dispatcher node calls it each
  // frame); returns how many were delivered.
  static int DeliverDue();
  // Closes the database and forgets the run's state (profile stays in the file).
  static void Reset();
};

}  // namespace rb

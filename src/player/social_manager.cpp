/*
 * Connects the game to GameServices for sign-in, leaderboard scores and cloud saves, and maps
 * board names to configured identifiers. Scores pass through GPGSIds::Resolve, which loads the
 * configuration the first time an identifier is needed. A cloud save or load first opens the saved
 * game by name, then writes or reads in the callback, and the outcome is raised on the events kept
 * in SocialState. That state and the board table are function-local statics, cleared together by
 * the reset registered here.
 */
#include "player/social_manager.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "data/initialize_manager.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/static_resets.hpp"

namespace rb {

namespace {

// The position in this array is the board's index everywhere: in BoardIds::ids, in the BoardId(0)
// to BoardId(3) accessors and in LoadFromText. Reordering it means changing the accessors too.
constexpr std::array<std::string_view, 4> kBoardNames{
    GPGSIds::kLeaderboardLevel, GPGSIds::kLeaderboardRebirthCoin, GPGSIds::kLeaderboardMission,
    GPGSIds::kLeaderboardRelicLevel};

// Each identifier starts out as its board's own name, so a lookup has a usable text before, or
// without, any configuration.
struct BoardIds {
  std::array<std::string, 4> ids;
  bool loaded = false;

  BoardIds() { Defaults(); }
  void Defaults() {
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = std::string(kBoardNames[i]);
  }
};

BoardIds& Boards() {
  static BoardIds s_boards;
  return s_boards;
}

// The configured ids, read from the service configuration on first use.
const std::string& BoardId(std::size_t i_index) {
  BoardIds& boards = Boards();
  if (!boards.loaded) {
    // Set before the attempt, so a missing or malformed resource is tried once and not on every
    // lookup. LoadFromText fills the same static object, which is why boards.ids below already
    // shows its result.
    boards.loaded = true;
    if (std::optional<std::string> text = engine::Resources::TryLoadText(GPGSIds::kResource)) {
      GPGSIds::LoadFromText(*text);
    }
  }
  return boards.ids[i_index];
}

// savedData is the text of the latest save request. The two events hold the listeners, which stay
// subscribed across requests until they are removed or ResetStatics runs.
struct SocialState {
  std::string savedData;
  SocialManager::CallbackToCloud callbackToCloud;
  SocialManager::CallbackFromCloud callbackFromCloud;
};

SocialState& State() {
  static SocialState s_state;
  return s_state;
}

// Registered during static initialization, so the reset is in place before the first request. It
// needs both calls, since ResetStatics leaves the board identifiers alone.
const bool s_reset = engine::StaticResets::Register([] {
  SocialManager::ResetStatics();
  GPGSIds::Reset();
});

// Requests made before the start-up ran (a test, a tool) still reach a configured service.
void EnsureInit() {
  (void)s_reset;
  // The test keeps a configuration that is already in place; Init would configure the services
  // again.
  if (!GameServices::IsConfigured()) SocialManager::Init();
}

// Counts from local midnight: 02:30:15 gives 2 * 3600 + 30 * 60 + 15 = 9015.
double SecondsOfDay() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  localtime_r(&now, &parts);
  return parts.tm_hour * 3600.0 + parts.tm_min * 60.0 + parts.tm_sec;
}

// Copies byte for byte without any text conversion, zero bytes included;
// SocialManager::BytesToString is the reverse.
std::vector<uint8_t> ToBytes(std::string_view i_text) { return std::vector<uint8_t>(i_text.begin(), i_text.end()); }

// Forwards whatever status the write ended with, so listeners must look at it before they treat
// the save as done.
void RaiseSaved(SavedGameRequestStatus i_status, const SavedGameMetadata& i_data) {
  SocialManager::CallbackToCloud& callback = State().callbackToCloud;
  if (callback.HasListeners()) callback.Raise(i_status, i_data);
}

// The counterpart for loads. The bytes are passed on by reference, so a listener that needs them
// later should copy them.
void RaiseLoaded(SavedGameRequestStatus i_status, const std::vector<uint8_t>& i_bytes) {
  SocialManager::CallbackFromCloud& callback = State().callbackFromCloud;
  if (callback.HasListeners()) callback.Raise(i_status, i_bytes);
}

// The record of this request travels with it, so a second save made before the first one
// has opened cannot write its text under the first one's name.
void OpenedToSave(SavedGameRequestStatus i_status, const SavedGameMetadata& i_data, const std::string& i_text) {
  if (i_status != SavedGameRequestStatus::SUCCESS) {
    engine::LogWarning("OnSavedGameOpenedToSave Fail");
    return;
  }
  SocialManager::SaveGame(i_data, ToBytes(i_text), SecondsOfDay(), &RaiseSaved);
}

}  // namespace

// --- GPGSIds ------------------------------------------------------------------------------

const std::string& GPGSIds::leaderboard_level() { return BoardId(0); }
const std::string& GPGSIds::leaderboard_rebirth_coin() { return BoardId(1); }
const std::string& GPGSIds::leaderboard_mission() { return BoardId(2); }
const std::string& GPGSIds::leaderboard_relic_level() { return BoardId(3); }

// Compares with the constant names, not with the configured identifiers. An identifier that equals
// none of the names passes through unchanged, so callers may hand in what leaderboard_level() and
// the others return.
std::string_view GPGSIds::Resolve(std::string_view i_nameOrId) {
  for (std::size_t i = 0; i < kBoardNames.size(); ++i) {
    if (kBoardNames[i] == i_nameOrId) return BoardId(i);
  }
  return i_nameOrId;
}

bool GPGSIds::LoadFromText(std::string_view i_json) {
  // The last argument turns exceptions off: malformed text yields a discarded value, which the
  // next line tests.
  nlohmann::json doc = nlohmann::json::parse(i_json, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    engine::LogWarning("GPGSIds : the service configuration is not a JSON object; the board names are used");
    return false;
  }
  BoardIds& boards = Boards();
  // Marks the table as loaded also when the caller supplies the text itself, so a later lookup
  // does not read the resource over it. Text that is not an object returns before this point.
  boards.loaded = true;
  for (std::size_t i = 0; i < kBoardNames.size(); ++i) {
    auto it = doc.find(std::string(kBoardNames[i]));
    if (it == doc.end()) continue;
    // Each key stands alone: an empty or non-text entry keeps the identifier that board has now,
    // and the remaining boards are still read.
    if (!it->is_string() || it->get<std::string>().empty()) {
      engine::LogWarning("GPGSIds : " + std::string(kBoardNames[i]) + " is not an identifier text, kept");
      continue;
    }
    boards.ids[i] = it->get<std::string>();
  }
  return true;
}

void GPGSIds::Reset() {
  Boards().Defaults();
  // Clearing the flag is what makes the next BoardId call read the resource again.
  Boards().loaded = false;
}

// --- SocialManager ------------------------------------------------------------------------

bool SocialManager::Init() {
  GameServices::Config config;
  config.enableSavedGames = true;
  config.debugLog = true;
  GameServices::Configure(config);
  engine::Log("SocialManager.Init");
  return true;
}

// Only registers the step; nothing is configured until the start-up sequence runs it.
void SocialManager::RegisterStartup() {
  InitializeManager::SetStep(INIT_STEP::SOCIAL_MANAGER, [] { SocialManager::Init(); });
}

void SocialManager::SignIn(std::function<void(bool)> i_callback) {
  EnsureInit();
  if (GameServices::IsAuthenticated()) {
    engine::Log("is authenticated");
    return;
  }
  GameServices::Authenticate([i_callback = std::move(i_callback)](bool i_success, const std::string& i_message) {
    if (i_success) {
      engine::Log("SocialManager.SignIn : signed in as " + GameServices::LocalUserName());
    } else {
      engine::LogWarning("SocialManager.SignIn : failed, " + i_message);
    }
    // An empty std::function throws when called, so a caller that passes no callback is covered by
    // this test.
    if (i_callback) i_callback(i_success);
  });
}

bool SocialManager::IsAuthenticated() { return GameServices::IsAuthenticated(); }
std::string SocialManager::LocalUserId() { return GameServices::LocalUserId(); }
std::string SocialManager::LocalUserName() { return GameServices::LocalUserName(); }

void SocialManager::ReportScore(int64_t i_score, std::string_view i_board) {
  EnsureInit();
  // Resolve runs on this call, so the first report may also load the board configuration.
  GameServices::ReportScore(i_score, GPGSIds::Resolve(i_board), [](bool i_success) {
    engine::Log(i_success ? "Reported score successfully" : "Failed to report score");
  });
}

int64_t SocialManager::RebirthCoinScore(double i_rebirthCoin) {
  constexpr int32_t kTop = std::numeric_limits<int32_t>::max();
  const double total = std::trunc(i_rebirthCoin);
  // Written as a negated comparison so that NaN gives 0 along with zero and negative totals. 0.9
  // also gives 0, since it was truncated first.
  if (!(total > 0.0)) return 0;
  // The cap has to come before the cast, because converting a double that does not fit the integer
  // type is undefined. 1234.9 becomes 1234, and 3e9 becomes 2147483647.
  if (total >= static_cast<double>(kTop)) return kTop;
  return static_cast<int64_t>(total);
}

void SocialManager::ReportLevel(int32_t i_level) { ReportScore(i_level, GPGSIds::leaderboard_level()); }
void SocialManager::ReportRebirthCoin(double i_rebirthCoin) {
  ReportScore(RebirthCoinScore(i_rebirthCoin), GPGSIds::leaderboard_rebirth_coin());
}
void SocialManager::ReportMission(int32_t i_mission) { ReportScore(i_mission, GPGSIds::leaderboard_mission()); }
void SocialManager::ReportRelicLevel(int32_t i_relicLevel) {
  ReportScore(i_relicLevel, GPGSIds::leaderboard_relic_level());
}

void SocialManager::ShowLeaderboardUI() {
  EnsureInit();
  if (!GameServices::IsAuthenticated()) {
    engine::Log("ShowLeaderboardUI - not authenticated");
    GameServices::Authenticate([](bool i_success, const std::string&) {
      if (i_success) {
        GameServices::ShowLeaderboardUI();
        engine::Log("ShowLeaderboardUI - Reauthenticate - ShowLeaderboardUI");
      } else {
        engine::Log("ShowLeaderboardUI - Reauthenticate - Fail");
      }
    });
  }
  engine::Log("ShowLeaderboardUI");
  GameServices::ShowLeaderboardUI();
}

// Saving and loading both build the name here and must keep doing so, or a load would look for a
// different saved game. The user id is read at the time of the call, so each account has its own
// names.
std::string SocialManager::SavedGameName(std::string_view i_fileName) {
  return GameServices::LocalUserId() + "_" + std::string(i_fileName);
}

void SocialManager::SaveToCloud(std::string_view i_fileName, std::string i_data) {
  EnsureInit();
  // savedData holds just the latest text, for savedData() and OnEventSavedGameToSave. The lambda
  // below takes its own copy: after saves of "pow" and then "ach", the "pow" callback still writes
  // the "pow" text.
  State().savedData = std::move(i_data);
  GameServices::OpenSavedGame(SavedGameName(i_fileName),
                              [text = State().savedData](SavedGameRequestStatus i_status,
                                                         const SavedGameMetadata& i_meta) {
                                OpenedToSave(i_status, i_meta, text);
                              });
}

void SocialManager::LoadFromCloud(std::string_view i_fileName) {
  EnsureInit();
  GameServices::OpenSavedGame(SavedGameName(i_fileName), &SocialManager::OnEventSavedGameToLoad);
}

// Unlike the callback built in SaveToCloud, this one writes whatever savedData holds when it runs,
// which is the text of the latest request.
void SocialManager::OnEventSavedGameToSave(SavedGameRequestStatus i_status, const SavedGameMetadata& i_data) {
  OpenedToSave(i_status, i_data, State().savedData);
}

void SocialManager::OnEventSavedGameToLoad(SavedGameRequestStatus i_status, const SavedGameMetadata& i_data) {
  if (i_status != SavedGameRequestStatus::SUCCESS) {
    engine::LogWarning("OnEventSavedGameToLoad Fail");
    return;
  }
  // Once the open has succeeded, the outcome of the read goes to RaiseLoaded with its status, so a
  // read that fails still reaches the listeners.
  LoadGame(i_data, &RaiseLoaded);
}

void SocialManager::SaveGame(const SavedGameMetadata& i_data, std::vector<uint8_t> i_byte, double i_playTime,
                             std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> i_callback) {
  GameServices::CommitUpdate(i_data, "Rockbreaker progress", i_playTime, std::move(i_byte), std::move(i_callback));
}

void SocialManager::LoadGame(const SavedGameMetadata& i_data,
                             std::function<void(SavedGameRequestStatus, const std::vector<uint8_t>&)> i_callback) {
  GameServices::ReadBinaryData(i_data, std::move(i_callback));
}

// Returned by reference, so subscribing and unsubscribing act on the very event that RaiseSaved
// and RaiseLoaded use.
SocialManager::CallbackToCloud& SocialManager::callbackToCloud() { return State().callbackToCloud; }
SocialManager::CallbackFromCloud& SocialManager::callbackFromCloud() { return State().callbackFromCloud; }
const std::string& SocialManager::savedData() { return State().savedData; }

std::string SocialManager::BytesToString(const std::vector<uint8_t>& i_bytes) {
  return std::string(i_bytes.begin(), i_bytes.end());
}

// A save still being opened carries its own text and can go on after this, but its result finds no
// listener unless one has subscribed since.
void SocialManager::ResetStatics() {
  SocialState& state = State();
  state.savedData.clear();
  state.callbackToCloud.Clear();
  state.callbackFromCloud.Clear();
}

}  // namespace rb

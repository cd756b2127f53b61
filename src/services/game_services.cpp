/*
 * Plays the part of an online game service on the local machine: sign-in, leaderboards and named
 * saved games backed by a store in the data folder. A request does its store work at once and
 * queues only the answer; the dispatcher calls DeliverDue each frame, which runs the callbacks at
 * least one frame later. Configure comes first, then Authenticate, whose answer must arrive before
 * scores and saved games are accepted. OpenSavedGame marks a name as open, and CommitUpdate or
 * ReadBinaryData uses that mark up. All of it shares one unlocked State, so calls belong on one
 * thread.
 */
#include "services/game_services.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <exception>
#include <memory>
#include <random>
#include <set>
#include <utility>

#include "engine/behaviour.hpp"
#include "engine/enum_names.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/paths.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "services/game_services_store.hpp"

namespace rb {

namespace {

// Used in both directions, by ToString and by Parse, so each status and each name may appear only
// once.
constexpr auto kStatusNames = std::to_array<std::pair<SavedGameRequestStatus, std::string_view>>({
    {SavedGameRequestStatus::SUCCESS, "SUCCESS"},
    {SavedGameRequestStatus::TIMEOUT_ERROR, "TIMEOUT_ERROR"},
    {SavedGameRequestStatus::INTERNAL_ERROR, "INTERNAL_ERROR"},
    {SavedGameRequestStatus::AUTHENTICATION_ERROR, "AUTHENTICATION_ERROR"},
    {SavedGameRequestStatus::BAD_INPUT_ERROR, "BAD_INPUT_ERROR"},
});
static_assert(engine::enums::Unique(kStatusNames));

// Hands the completions back each frame; lives on a kept node of its own.
class GameServicesDispatcher : public engine::Behaviour {
 public:
  void Update() override { GameServices::DeliverDue(); }
};

// One queued answer. Either call or scoreCallback is set; both are empty for a score reported
// without a callback, which still waits its turn and counts in PendingCount.
struct Pending {
  // An absolute frame number: asked for in frame 100 with a latency of 3, the answer is due in
  // frame 103.
  int dueFrame;
  std::function<void()> call;
  // A score's answer is kept as it is, not wrapped in a call: a level-up reports one.
  GameServices::ScoreCallback scoreCallback;
  bool scoreSuccess = false;
};

// Everything the service remembers between calls, in one object so that Reset can replace it
// whole.
struct State {
  GameServices::Config config;
  bool configured = false;
  // Independent of authenticated: going offline keeps the player signed in, and requests fail
  // until the network is back.
  bool offline = false;
  bool authenticated = false;
  detail::GameServicesStore::Profile profile;
  std::optional<detail::GameServicesStore> store;
  // Names opened and not yet committed or read. This set decides what is open, not the isOpen flag
  // in a caller's metadata.
  std::set<std::string> openGames;
  std::vector<Pending> pending;
  std::vector<Pending> due;  // reused by DeliverDue
  std::string storeDir;      // the data folder the store was opened for
  std::string line;          // reused for the debug lines of a score
  GameServicesDispatcher* dispatcher = nullptr;
  // The node owns the dispatcher, so the raw pointer above can outlive it; this expires when the
  // component goes and tells EnsureDispatcher to make another.
  std::weak_ptr<const void> dispatcherAlive;
  GameServices::LeaderboardUIHandler leaderboardUI;
  int leaderboardUIRequests = 0;
};

// Built on first use, so it does not depend on the order in which statics are initialised.
State& S() {
  static State s_state;
  return s_state;
}

const bool s_reset = engine::StaticResets::Register([] { GameServices::Reset(); });

// LocalUserId and LocalUserName return references, so the signed-out answer needs a string that
// outlives the call.
const std::string& Empty() {
  static const std::string s_empty;
  return s_empty;
}

// Wall-clock time for time stamps. It can jump when the system clock is set, so it is no measure
// of elapsed time.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The caller has built the text before the setting is tested, so it costs the same with logging
// off. ReportScore tests the setting itself for that reason.
void DebugLog(const std::string& i_line) {
  if (S().config.debugLog) engine::Log("GameServices : " + i_line);
}

// The store of the data folder of the moment (tests change it between runs).
detail::GameServicesStore* Store() {
  State& s = S();
  // Compared as text first: building the path each call would allocate at every score.
  const std::filesystem::path& dir = engine::DataDir();
  if (s.store && s.storeDir == dir.native()) return &*s.store;
  const std::filesystem::path path = dir / GameServices::kFileName;
  // Two spellings of a folder can differ as text and still be equal as paths; the open store is
  // then kept and only storeDir is updated. For a different path the old store is released before
  // the new one opens.
  if (s.store && s.store->path() != path) s.store.reset();
  // A failed open leaves the store empty, so the next call tries again.
  if (!s.store) s.store = detail::GameServicesStore::Open(path);
  if (s.store) s.storeDir = dir.native();
  return s.store ? &*s.store : nullptr;
}

// Called before each answer is queued, since without a dispatcher in the world nothing would
// deliver it. The node survives scene loads, and so do the answers waiting on it.
void EnsureDispatcher() {
  State& s = S();
  if (s.dispatcher != nullptr && !s.dispatcherAlive.expired()) return;
  engine::Node* node = engine::World::Current().CreateNode("(services) GameServices");
  engine::World::DontDestroyOnLoad(node);
  s.dispatcher = node->AddComponent<GameServicesDispatcher>();
  s.dispatcherAlive = s.dispatcher->lifetime();
}

// Completions always arrive in a later frame, on the main thread.
void Later(std::function<void()> i_call) {
  (void)s_reset;
  EnsureDispatcher();
  // A latency of 0 or less counts as 1, so a callback never runs inside the request that was given
  // it.
  const int latency = std::max(1, S().config.latencyFrames);
  S().pending.push_back({engine::Time::frameCount() + latency, std::move(i_call), {}, false});
}

// The same timing as Later, but callback and result are stored directly, which spares a second
// std::function around the first.
void LaterScore(GameServices::ScoreCallback i_callback, bool i_success) {
  (void)s_reset;
  EnsureDispatcher();
  const int latency = std::max(1, S().config.latencyFrames);
  S().pending.push_back({engine::Time::frameCount() + latency, {}, std::move(i_callback), i_success});
}

// Names the real service accepts: up to 100 of letters, digits, '-', '.', '_' and '~'.
bool IsValidSavedGameName(std::string_view i_name) {
  // The length is counted in bytes. The ranges below are plain ASCII, so the locale has no say and
  // accented letters are refused.
  if (i_name.empty() || i_name.size() > GameServices::kMaxSavedGameNameLength) return false;
  return std::all_of(i_name.begin(), i_name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
  });
}

detail::GameServicesStore::Profile NewProfile() {
  std::random_device device;
  // random_device may be deterministic on some platforms; mixing in the time still keeps ids from
  // different runs apart.
  std::mt19937_64 generator((static_cast<uint64_t>(device()) << 32) ^ device() ^
                            static_cast<uint64_t>(NowMs()));
  // Digits only, like the service's numeric player ids; never starting with 0.
  std::uniform_int_distribution<uint64_t> digits(100000000000000000ULL, 999999999999999999ULL);
  detail::GameServicesStore::Profile profile;
  profile.id = std::to_string(digits(generator));
  // The id has 18 digits, so taking the last four cannot run past its start. An id ending in 0427
  // gives "Player 0427".
  profile.name = "Player " + profile.id.substr(profile.id.size() - 4);
  return profile;
}

// Why a saved-game request cannot go ahead now, or SUCCESS.
SavedGameRequestStatus SavedGameGate() {
  // The order decides which reason is reported: a player who is both signed out and offline gets
  // AUTHENTICATION_ERROR, not TIMEOUT_ERROR.
  const State& s = S();
  if (!s.configured || !s.config.enableSavedGames) return SavedGameRequestStatus::INTERNAL_ERROR;
  if (!s.authenticated) return SavedGameRequestStatus::AUTHENTICATION_ERROR;
  if (s.offline) return SavedGameRequestStatus::TIMEOUT_ERROR;
  return SavedGameRequestStatus::SUCCESS;
}

}  // namespace

std::string_view ToString(SavedGameRequestStatus i_status) {
  return engine::enums::Name(kStatusNames, i_status);
}
bool Parse(std::string_view i_name, SavedGameRequestStatus& o_status) {
  return engine::enums::Parse(kStatusNames, i_name, o_status);
}

void GameServices::Configure(const Config& i_config) {
  State& s = S();
  // Replaces the settings whole and may be called again; answers already queued keep the due frame
  // they were given.
  s.config = i_config;
  s.configured = true;
  DebugLog(std::string("configured, saved games ") + (i_config.enableSavedGames ? "on" : "off"));
}

bool GameServices::IsConfigured() { return S().configured; }
const GameServices::Config& GameServices::config() { return S().config; }

// The outcome is settled here but takes effect only in the queued answer, so IsAuthenticated does
// not change during this call.
void GameServices::Authenticate(AuthCallback i_callback) {
  State& s = S();
  bool success = false;
  std::string message;
  detail::GameServicesStore::Profile signedIn;
  if (!s.configured) {
    message = "game services are not configured";
  } else if (s.offline) {
    message = "no network";
  } else if (detail::GameServicesStore* store = Store()) {
    std::optional<detail::GameServicesStore::Profile> profile = store->LoadProfile();
    // No stored profile means a first sign-in: one is made and saved, and later sign-ins find the
    // same id.
    if (!profile) {
      profile = NewProfile();
      if (store->SaveProfile(*profile)) {
        engine::Log("GameServices : new local player " + profile->name);
      } else {
        // A profile that could not be saved is not used, because the next sign-in would invent
        // another id and lose what was stored under this one.
        profile.reset();
      }
    }
    if (profile) {
      signedIn = *profile;
      success = true;
    } else {
      message = "the local profile cannot be written";
    }
  } else {
    message = "the services database cannot be opened";
  }
  DebugLog(success ? "signing in as " + signedIn.name : "sign-in failed: " + message);
  // The player counts as signed in once the answer arrives, as with the real service.
  Later([i_callback = std::move(i_callback), success, message, signedIn] {
    // The state is set before the callback runs, so the callback can already report scores or open
    // games. A failed answer leaves an earlier sign-in as it was.
    if (success) {
      S().profile = signedIn;
      S().authenticated = true;
    }
    if (i_callback) i_callback(success, message);
  });
}

bool GameServices::IsAuthenticated() { return S().authenticated; }

void GameServices::SignOut() {
  State& s = S();
  s.authenticated = false;
  s.profile = {};
  // Open names belong to the player who opened them and must not carry over to the next one.
  // Queued answers are not touched and still arrive.
  s.openGames.clear();
}

// The reference is to the live profile, whose text changes on sign-out or another sign-in; copy it
// to keep it.
const std::string& GameServices::LocalUserId() { return S().authenticated ? S().profile.id : Empty(); }
const std::string& GameServices::LocalUserName() { return S().authenticated ? S().profile.name : Empty(); }

// The score goes to the store during the call and only the answer waits. An empty leaderboard id
// fails like a missing sign-in or network.
void GameServices::ReportScore(int64_t i_score, std::string_view i_leaderboardId, ScoreCallback i_callback) {
  State& s = S();
  bool success = false;
  if (s.configured && s.authenticated && !s.offline && !i_leaderboardId.empty()) {
    if (detail::GameServicesStore* store = Store()) {
      success = store->ReportScore(i_leaderboardId, s.profile, i_score, NowMs());
    }
  }
  if (s.config.debugLog) {
    std::string& line = s.line;
    line.assign("GameServices : score ");
    // The longest int64_t, the most negative one, takes 20 characters, so the conversion always
    // fits.
    char number[24];
    const auto written = std::to_chars(number, number + sizeof number, i_score);
    line.append(number, static_cast<std::size_t>(written.ptr - number));
    line.append(" to ").append(i_leaderboardId);
    if (!success) line.append(" not reported");
    engine::Log(line);
  }
  LaterScore(std::move(i_callback), success);
}

// Answers at once from the store and needs neither sign-in nor network. A count of 0 or less, or a
// store that cannot be opened, gives an empty list.
std::vector<LeaderboardScore> GameServices::LoadScores(std::string_view i_leaderboardId, int i_maxCount) {
  if (i_maxCount <= 0) return {};
  detail::GameServicesStore* store = Store();
  return store != nullptr ? store->LoadScores(i_leaderboardId, i_maxCount) : std::vector<LeaderboardScore>{};
}

void GameServices::ShowLeaderboardUI(std::string_view i_leaderboardId) {
  State& s = S();
  if (!s.authenticated) {
    engine::LogWarning("GameServices : the leaderboards need a signed-in player");
    return;
  }
  // Counted even when no handler is set. An empty id reaches the handler as an empty string;
  // "(all)" is only for the log.
  ++s.leaderboardUIRequests;
  DebugLog("leaderboard screen " + std::string(i_leaderboardId.empty() ? "(all)" : i_leaderboardId));
  if (s.leaderboardUI) s.leaderboardUI(std::string(i_leaderboardId));
}

void GameServices::SetLeaderboardUIHandler(LeaderboardUIHandler i_handler) {
  S().leaderboardUI = std::move(i_handler);
}

int GameServices::leaderboardUIRequests() { return S().leaderboardUIRequests; }

// A name with nothing stored opens successfully, with an empty description and zero times, which
// is how a new saved game begins.
void GameServices::OpenSavedGame(std::string_view i_name, OpenCallback i_callback) {
  State& s = S();
  SavedGameMetadata metadata;
  metadata.filename = std::string(i_name);
  SavedGameRequestStatus status = SavedGameGate();
  // The name is judged only after the gate has passed, so a signed-out player gets the sign-in
  // error even for a bad name.
  if (status == SavedGameRequestStatus::SUCCESS && !IsValidSavedGameName(i_name)) {
    // Cut to 100 characters, since a refused name may be of any length.
    engine::LogWarning("GameServices : invalid saved game name '" + std::string(i_name.substr(0, 100)) + "'");
    status = SavedGameRequestStatus::BAD_INPUT_ERROR;
  }
  if (status == SavedGameRequestStatus::SUCCESS) {
    detail::GameServicesStore* store = Store();
    // Starts as true without a store, so a failed open and a failed read end in the same branch. A
    // missing game is not an error.
    bool error = store == nullptr;
    std::optional<detail::GameServicesStore::SavedGame> game;
    if (store != nullptr) game = store->LoadSavedGame(s.profile.id, i_name, error);
    if (error) {
      status = SavedGameRequestStatus::INTERNAL_ERROR;
    } else {
      if (game) {
        metadata.description = game->description;
        metadata.totalTimePlayedSeconds = game->playedSeconds;
        metadata.lastModifiedUnixMs = game->modifiedMs;
      }
      metadata.isOpen = true;
      // Open from this moment, not from the callback. The set holds a name once, so opening it
      // twice still needs only one commit or read to close it.
      s.openGames.insert(metadata.filename);
    }
  }
  DebugLog("open " + metadata.filename + " : " + std::string(ToString(status)));
  Later([i_callback = std::move(i_callback), status, metadata] {
    if (i_callback) i_callback(status, metadata);
  });
}

void GameServices::CommitUpdate(const SavedGameMetadata& i_metadata, std::string_view i_description,
                                double i_totalTimePlayedSeconds, std::vector<uint8_t> i_bytes,
                                CommitCallback i_callback) {
  State& s = S();
  SavedGameMetadata metadata = i_metadata;
  SavedGameRequestStatus status = SavedGameGate();
  // Tested before the bytes are moved into the record below, while their size is still known.
  if (status == SavedGameRequestStatus::SUCCESS && s.openGames.count(metadata.filename) == 0) {
    engine::LogWarning("GameServices : " + metadata.filename + " is not open, nothing written");
    status = SavedGameRequestStatus::BAD_INPUT_ERROR;
  } else if (status == SavedGameRequestStatus::SUCCESS && i_bytes.size() > kMaxSavedGameBytes) {
    engine::LogWarning("GameServices : " + std::to_string(i_bytes.size()) + " bytes are too many for " +
                       metadata.filename + ", nothing written");
    status = SavedGameRequestStatus::BAD_INPUT_ERROR;
  }
  if (status == SavedGameRequestStatus::SUCCESS) {
    // A negative play time is stored as 0: -5.0 becomes 0.0.
    detail::GameServicesStore::SavedGame game{std::move(i_bytes), std::string(i_description),
                                              i_totalTimePlayedSeconds < 0.0 ? 0.0 : i_totalTimePlayedSeconds,
                                              NowMs()};
    detail::GameServicesStore* store = Store();
    if (store != nullptr && store->WriteSavedGame(s.profile.id, metadata.filename, game)) {
      // Updated only after a successful write; on failure the callback gets the caller's own
      // values back, with isOpen off.
      metadata.description = game.description;
      metadata.totalTimePlayedSeconds = game.playedSeconds;
      metadata.lastModifiedUnixMs = game.modifiedMs;
    } else {
      status = SavedGameRequestStatus::INTERNAL_ERROR;
    }
  }
  // A commit closes the saved game whatever came of it.
  s.openGames.erase(metadata.filename);
  metadata.isOpen = false;
  DebugLog("commit " + metadata.filename + " : " + std::string(ToString(status)));
  Later([i_callback = std::move(i_callback), status, metadata] {
    if (i_callback) i_callback(status, metadata);
  });
}

// A game that was opened but never written reads as SUCCESS with no bytes, so callers have to tell
// an empty result from an error by the status.
void GameServices::ReadBinaryData(const SavedGameMetadata& i_metadata, ReadCallback i_callback) {
  State& s = S();
  std::vector<uint8_t> bytes;
  SavedGameRequestStatus status = SavedGameGate();
  if (status == SavedGameRequestStatus::SUCCESS && s.openGames.count(i_metadata.filename) == 0) {
    engine::LogWarning("GameServices : " + i_metadata.filename + " is not open, nothing read");
    status = SavedGameRequestStatus::BAD_INPUT_ERROR;
  }
  if (status == SavedGameRequestStatus::SUCCESS) {
    detail::GameServicesStore* store = Store();
    bool error = store == nullptr;
    std::optional<detail::GameServicesStore::SavedGame> game;
    if (store != nullptr) game = store->LoadSavedGame(s.profile.id, i_metadata.filename, error);
    if (error) {
      status = SavedGameRequestStatus::INTERNAL_ERROR;
    } else if (game) {
      bytes = std::move(game->data);
    }
  }
  // Reading closes the game too, whatever the result: to read and then commit, open it again in
  // between.
  s.openGames.erase(i_metadata.filename);
  DebugLog("read " + i_metadata.filename + " : " + std::string(ToString(status)) + ", " +
           std::to_string(bytes.size()) + " bytes");
  // The bytes move into the queued answer, so their size is logged before this point.
  Later([i_callback = std::move(i_callback), status, bytes = std::move(bytes)] {
    if (i_callback) i_callback(status, bytes);
  });
}

// Reads at once, without opening the game and regardless of the offline and saved-games settings.
// No value stands for signed out, no store, a read error or nothing saved alike.
std::optional<std::vector<uint8_t>> GameServices::PeekSavedGame(std::string_view i_name) {
  const State& s = S();
  if (!s.authenticated) return std::nullopt;
  detail::GameServicesStore* store = Store();
  if (store == nullptr) return std::nullopt;
  bool error = false;
  std::optional<detail::GameServicesStore::SavedGame> game = store->LoadSavedGame(s.profile.id, i_name, error);
  if (!game) return std::nullopt;
  return std::move(game->data);
}

// Affects requests made from now on; queued answers keep the result they were given.
void GameServices::SetOffline(bool i_offline) { S().offline = i_offline; }
bool GameServices::IsOffline() { return S().offline; }
int GameServices::PendingCount() { return static_cast<int>(S().pending.size()); }

int GameServices::DeliverDue() {
  State& s = S();
  if (s.pending.empty()) return 0;  // the dispatcher asks every frame
  const int frame = engine::Time::frameCount();
  // Taken out while its calls run: a call may report again, or deliver.
  std::vector<Pending> due = std::move(s.due);
  due.clear();
  // In frame 120 items due in 119 and 120 leave the queue and one due in 121 stays. A request made
  // by a callback is due in 121 at the earliest, so it cannot prolong this round.
  std::erase_if(s.pending, [&](Pending& i_item) {
    if (i_item.dueFrame > frame) return false;
    due.push_back(std::move(i_item));
    return true;
  });
  // The list is local, so even a callback that calls Reset does not disturb the loop; the
  // remaining answers still run.
  for (Pending& item : due) {
    // One faulty listener must not keep the others from hearing their results.
    try {
      if (item.call) {
        item.call();
      } else if (item.scoreCallback) {
        item.scoreCallback(item.scoreSuccess);
      }
    } catch (const std::exception& e) {
      engine::LogException(e);
    }
  }
  const int delivered = static_cast<int>(due.size());
  due.clear();
  // clear keeps the capacity, and the larger buffer is handed back for the next round. A delivery
  // nested in a callback may already have returned one of its own.
  if (S().due.capacity() < due.capacity()) S().due = std::move(due);
  return delivered;
}

void GameServices::Reset() {
  State& s = S();
  // Queued answers are dropped without being called, and the store, sign-in, settings and
  // leaderboard handler go with them; Configure is needed again.
  s = State{};
}

}  // namespace rb

#include "services/game_services.hpp"

namespace rb {

std::string_view ToString(SavedGameRequestStatus) { return {}; }
bool Parse(std::string_view, SavedGameRequestStatus&) { return false; }
namespace {
GameServices::Config s_config;
const std::string s_empty;
}  // namespace
void GameServices::Configure(const Config& i_config) { s_config = i_config; }
bool GameServices::IsConfigured() { return false; }
const GameServices::Config& GameServices::config() { return s_config; }
void GameServices::Authenticate(AuthCallback) {}
bool GameServices::IsAuthenticated() { return false; }
void GameServices::SignOut() {}
const std::string& GameServices::LocalUserId() { return s_empty; }
const std::string& GameServices::LocalUserName() { return s_empty; }
void GameServices::ReportScore(int64_t, std::string_view, ScoreCallback) {}
std::vector<LeaderboardScore> GameServices::LoadScores(std::string_view, int) { return {}; }
void GameServices::ShowLeaderboardUI(std::string_view) {}
void GameServices::SetLeaderboardUIHandler(LeaderboardUIHandler) {}
int GameServices::leaderboardUIRequests() { return 0; }
void GameServices::OpenSavedGame(std::string_view, OpenCallback) {}
void GameServices::CommitUpdate(const SavedGameMetadata&, std::string_view, double, std::vector<uint8_t>,
                                CommitCallback) {}
void GameServices::ReadBinaryData(const SavedGameMetadata&, ReadCallback) {}
std::optional<std::vector<uint8_t>> GameServices::PeekSavedGame(std::string_view) { return std::nullopt; }
void GameServices::SetOffline(bool) {}
bool GameServices::IsOffline() { return false; }
int GameServices::PendingCount() { return 0; }
int GameServices::DeliverDue() { return 0; }
void GameServices::Reset() {}

}  // namespace rb

#include "player/social_manager.hpp"

namespace rb {

namespace {
const std::string s_empty;
}
const std::string& GPGSIds::leaderboard_level() { return s_empty; }
const std::string& GPGSIds::leaderboard_rebirth_coin() { return s_empty; }
const std::string& GPGSIds::leaderboard_mission() { return s_empty; }
const std::string& GPGSIds::leaderboard_relic_level() { return s_empty; }
std::string GPGSIds::Resolve(std::string_view i_nameOrId) { return std::string(i_nameOrId); }
bool GPGSIds::LoadFromText(std::string_view) { return false; }
void GPGSIds::Reset() {}

bool SocialManager::Init() { return true; }
void SocialManager::RegisterStartup() {}
void SocialManager::SignIn(std::function<void(bool)>) {}
bool SocialManager::IsAuthenticated() { return false; }
std::string SocialManager::LocalUserId() { return {}; }
std::string SocialManager::LocalUserName() { return {}; }
void SocialManager::ReportScore(int64_t, std::string_view) {}
int64_t SocialManager::RebirthCoinScore(double) { return 0; }
void SocialManager::ReportLevel(int32_t) {}
void SocialManager::ReportRebirthCoin(double) {}
void SocialManager::ReportMission(int32_t) {}
void SocialManager::ReportRelicLevel(int32_t) {}
void SocialManager::ShowLeaderboardUI() {}
std::string SocialManager::SavedGameName(std::string_view i_fileName) { return std::string(i_fileName); }
void SocialManager::SaveToCloud(std::string_view, std::string) {}
void SocialManager::LoadFromCloud(std::string_view) {}
void SocialManager::OnEventSavedGameToSave(SavedGameRequestStatus, const SavedGameMetadata&) {}
void SocialManager::OnEventSavedGameToLoad(SavedGameRequestStatus, const SavedGameMetadata&) {}
void SocialManager::SaveGame(const SavedGameMetadata&, std::vector<uint8_t>, double,
                             std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>) {}
void SocialManager::LoadGame(const SavedGameMetadata&,
                             std::function<void(SavedGameRequestStatus, const std::vector<uint8_t>&)>) {}
SocialManager::CallbackToCloud& SocialManager::callbackToCloud() {
  static CallbackToCloud s_event;
  return s_event;
}
SocialManager::CallbackFromCloud& SocialManager::callbackFromCloud() {
  static CallbackFromCloud s_event;
  return s_event;
}
const std::string& SocialManager::savedData() { return s_empty; }
std::string SocialManager::BytesToString(const std::vector<uint8_t>& i_bytes) {
  return std::string(i_bytes.begin(), i_bytes.end());
}
void SocialManager::ResetStatics() {}

}  // namespace rb

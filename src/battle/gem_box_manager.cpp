#include "battle/gem_box_manager.hpp"

namespace rb {
std::string_view ToString(BUGTYPE) { return ""; }
std::optional<BUGTYPE> ParseBugType(std::string_view) { return std::nullopt; }
bool Parse(std::string_view, BUGTYPE&) { return false; }
std::string_view ToString(BUGREWARD) { return ""; }
std::optional<BUGREWARD> ParseBugReward(std::string_view) { return std::nullopt; }
bool Parse(std::string_view, BUGREWARD&) { return false; }
GemBoxManager::GemBoxManager(GameManager* i_gameManager, RockManager* i_rockManager)
    : _gameManager(i_gameManager), _rockManager(i_rockManager) {
  _instance = this;
}
GemBoxManager::~GemBoxManager() {
  if (_instance == this) _instance = nullptr;
}
void GemBoxManager::Process() {}
void GemBoxManager::Process(float) {}
void GemBoxManager::ClickGemBox(BUGTYPE, engine::Node*) {}
void GemBoxManager::SetReward(BUGREWARD, engine::Node*) {}
BUGREWARD GemBoxManager::RewardFor(BUGTYPE, float) { return BUGREWARD::GOLD; }
BUGTYPE GemBoxManager::KindFor(float) { return BUGTYPE::MOSQUITO; }
double GemBoxManager::GetCurRockGold() const { return 0.0; }
void GemBoxManager::CreateTextDamage(const std::string&, engine::Vec3, int) {}
void GemBoxManager::SetTextHandler(TextHandler) {}
engine::Vec3 GemBoxManager::MoneyOffset(int) { return {}; }
}  // namespace rb

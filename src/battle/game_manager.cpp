#include "battle/game_manager.hpp"

namespace rb {

GameManager::GameManager() = default;
GameManager::~GameManager() = default;
float GameManager::BuffPowerRate() const { return 1.f; }
void GameManager::Attack() {}
void GameManager::StartGame() {}
MissionInfo* GameManager::GotoNextArea() { return nullptr; }
MissionInfo* GameManager::GotoPrevArea() { return nullptr; }
void GameManager::BossLand() {}
void GameManager::BossFail() {}
void GameManager::OnStartBattle() {}
void GameManager::OnDamage(Rock*, double, bool) {}
engine::Routine GameManager::Break(Rock*) { co_return; }
void GameManager::ClearStone() {}
void GameManager::ClickGemBox(BUGTYPE, engine::Node*) {}
float GameManager::ExpPotion() { return 0.f; }
void GameManager::InitPowerEffect() {}
void GameManager::Save() {}
EffectCoin* GameManager::CreateCoin() { return nullptr; }
void GameManager::PlayGameBGM() {}
void GameManager::LoadCurrentTime() {}
void GameManager::BossEncounter() {}
void GameManager::OnEventLevelUp(CharData&) {}
void GameManager::Awake() { _instance = this; }
void GameManager::Start() {}
void GameManager::Update() {}
void GameManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}
void GameManager::OnApplicationPause(bool) {}
void GameManager::OnApplicationQuit() {}
void GameManager::StartRockManager() {}
void GameManager::PlayInGameBGM() {}
void GameManager::GotoPrevAreaDelayed() {}
engine::Routine GameManager::ItemDrop(bool, int) { co_return; }
void GameManager::RaiseMessageText(const std::string&, engine::Vec2, int) {}

}  // namespace rb

#include "scenes/save_notices.hpp"

#include "engine/behaviour.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/static_resets.hpp"
#include "engine/world.hpp"
#include "scenes/game_scene.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {
namespace {

std::vector<std::string>& Waiting() {
  static std::vector<std::string> s_waiting;
  static const bool s_reset = engine::StaticResets::Register([] { s_waiting.clear(); });
  (void)s_reset;
  return s_waiting;
}

// Keeps trying to show what waits while the battle scene runs.
class SaveNoticeHost : public engine::Behaviour {
 public:
  void Update() override {
    if (Waiting().empty()) return;
    UIPopupManager::Instance();  // the battle scene is up: a host may be made for it
    SaveNotices::ShowPending();
  }
};

}  // namespace

std::string_view SaveNotices::TermOf(engine::SaveNotice i_notice) {
  switch (i_notice) {
    case engine::SaveNotice::DISK_FULL: return "Alert/TEXT_SAVE_DISK_FULL";
    case engine::SaveNotice::READ_ONLY: return "Alert/TEXT_SAVE_READ_ONLY";
    case engine::SaveNotice::FAILING: return "Alert/TEXT_SAVE_FAILING";
    case engine::SaveNotice::SAVING_AGAIN: return "Alert/TEXT_SAVE_AGAIN";
    case engine::SaveNotice::RESTORED: return "Alert/TEXT_SAVE_RESTORED";
  }
  return "Alert/TEXT_SAVE_FAILING";
}

void SaveNotices::Install() {
  engine::SaveStore::SetNoticeHandler([](engine::SaveNotice i_notice, std::string_view) {
    std::vector<std::string>& waiting = Waiting();
    const std::string term(TermOf(i_notice));
    // One of each at a time: "works again" after "cannot be saved" replaces it.
    if (i_notice == engine::SaveNotice::SAVING_AGAIN) waiting.clear();
    if (waiting.empty() || waiting.back() != term) waiting.push_back(term);
    ShowPending();
  });
  GameScene::AddStep([](engine::World& i_world, GameManager&) {
    i_world.CreateNode("SaveNoticeHost")->AddComponent<SaveNoticeHost>();
  });
}

bool SaveNotices::ShowPending() {
  std::vector<std::string>& waiting = Waiting();
  UIPopupManager* popup = UIPopupManager::InstanceIfExists();
  if (waiting.empty() || popup == nullptr || popup->panelAlert() == nullptr) return false;
  // The newest says how things stand now.
  const std::string term = waiting.back();
  waiting.clear();
  popup->ShowAlert(UIPopupManager::kAlertNotice, UIPanelAlert::TYPE::CLOSE,
                   engine::Localization::Get("Alert/TEXT_ALERT"), engine::Localization::Get(term));
  return true;
}

const std::vector<std::string>& SaveNotices::Pending() { return Waiting(); }

}  // namespace rb

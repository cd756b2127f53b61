/*
 * Connects rule code to the screens by storing functions in the hooks of the battle, progression,
 * cloth and rebirth code. Each function looks up its target when it is called, so Install can run
 * before a scene exists. A call that finds no target does nothing, which lets the rules run
 * without screens.
 */
#include "scenes/rule_links.hpp"

#include <string>

#include "battle/battle_links.hpp"
#include "battle/mission_info_manager.hpp"
#include "battle/mission_manager.hpp"
#include "engine/device.hpp"
#include "engine/node.hpp"
#include "player/cloth_data.hpp"
#include "progression/progression_links.hpp"
#include "progression/rebirth.hpp"
#include "ui/scene_changer.hpp"
#include "ui/ui_panel_alert.hpp"
#include "ui/ui_panel_damage.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {

// A floating text of the battle screen: the point is in pixels from the bottom left.
void FloatTextOnDamagePanel(const std::string& i_text, engine::Color i_color, int i_fontSize,
                            engine::Vec2 i_screenPoint) {
  // A missing panel and a text that could not be created end the same way: nothing is shown.
  UIPanelDamage* panel = UIPanelDamage::Instance();
  UITextDamage* text = panel != nullptr ? panel->CreateText(i_text, i_color, i_fontSize) : nullptr;
  if (text == nullptr) return;
  // The screen point in units of the 720 x 1280 canvas, relative to the panel, which sits
  // centred on the canvas.
  const float r = static_cast<float>(engine::Device::screenWidth()) / 720.f;
  const engine::Vec2 offset = panel->node()->rect().anchoredPosition;
  // On a screen 1080 pixels wide r is 1.5, so the point (540, 960) becomes (360, 640) in canvas
  // units and (0, 0) from the centre, before the panel's own offset is taken off.
  text->node()->SetLocalPosition({i_screenPoint.x / r - 360.f - offset.x, i_screenPoint.y / r - 640.f - offset.y, 0.f});
}

}  // namespace

void RuleLinks::Install() {
  BattleLinks::SetScreenHandlers(&FloatTextOnDamagePanel,
                                 [](int i_id, const std::string& i_title, const std::string& i_message) {
                                   // Without a popup host the alert is dropped, not kept for
                                   // later.
                                   if (UIPopupManager* popup = UIPopupManager::Instance()) {
                                     popup->ShowAlert(i_id, UIPanelAlert::TYPE::CLOSE, i_title, i_message);
                                   }
                                 });
  ProgressionLinks::SetAlertHandler([](int i_id, const std::string& i_title, const std::string& i_message) {
    if (UIPopupManager* popup = UIPopupManager::Instance()) {
      popup->ShowAlert(i_id, UIPanelAlert::TYPE::CLOSE, i_title, i_message, 0.f);
    }
  });
  ClothData::SetAlertHandler([](const std::string& i_title, const std::string& i_message) {
    if (UIPopupManager* popup = UIPopupManager::Instance()) {
      popup->ShowAlert(UIPopupManager::kAlertNotice, UIPanelAlert::TYPE::CLOSE, i_title, i_message, 0.f);
    }
  });
  Rebirth::SetAreaReset([] {
    // Instance() is cast down to reach ClearLevel; a null or an object of another type skips the
    // clearing, and the running mission is still set to 0.
    if (auto* missions = dynamic_cast<MissionInfoManager*>(MissionInfoManager::Instance())) missions->ClearLevel();
    if (MissionManager* current = MissionManager::Instance()) current->SetCurMission(0);
  });
  Rebirth::SetReviveSceneChanger([] {
    if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::REVIVE, 0.f);
  });
}

}  // namespace rb

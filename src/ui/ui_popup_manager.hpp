#pragma once
// UIPopupManager: the popup host. It owns the popup layer with the alert box and the fade
// panel, and is reached from anywhere through Instance().
//
// A caller that wants the answer shows the alert and subscribes in the same step (the
// answer never comes before the caller returns); its handler first unsubscribes, then acts
// only on its own id and the result it waits for:
//
//   auto* popup = UIPopupManager::Instance();
//   popup->_delClickAlert.Add<&UIPanelSetting::OnEventAlert>(this);
//   popup->ShowAlert(200, UIPanelAlert::TYPE::YESNO, "알림", "클라우드에\n저장하겠습니까?", 0.f);
//
//   void UIPanelSetting::OnEventAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result) {
//     UIPopupManager::Instance()->_delClickAlert.Remove<&UIPanelSetting::OnEventAlert>(this);
//     if (i_idAlert == 200 && i_result == UIPanelAlert::RESULT::YES) { ... }
//   }
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/behaviour.hpp"
#include "engine/event.hpp"
#include "ui/ui_panel_alert.hpp"
#include "ui/ui_panel_fade.hpp"

namespace engine {
class Node;
}

namespace rb {

class UIPopupManager : public engine::Behaviour {
 public:
  // void OnEventAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result)
  using DelClickAlertButton = engine::Event<int32_t, UIPanelAlert::RESULT>;
  // void OnEventFade(bool i_isFadeOn)
  using DelEventFade = engine::Event<bool>;

  static constexpr std::string_view kPopupCanvasPrefab = "Prefabs/UI/PopupCanvas";
  // Draws in front of every screen.
  static constexpr int kSortOrder = 1000;

  // Alert ids of the game.
  static constexpr int32_t kAlertNotice = 0;     // nobody listens
  static constexpr int32_t kAlertGeneral = 100;  // also the cloud load and exchange questions
  static constexpr int32_t kAlertCloudSave = 200;
  static constexpr int32_t kAlertExit = 1000;

  // The terms of the exit question of the battle screen.
  static constexpr std::string_view kExitTitle = "Alert/TEXT_ALERT";
  static constexpr std::string_view kExitMessage = "Alert/TEXT_ALERT_EXIT";

  // The host of the scene; one is created (for the current scene) when there is none.
  static UIPopupManager* Instance();
  // The host, or nullptr when none exists (no host is created).
  static UIPopupManager* InstanceIfExists() { return _instance; }

  // Registers the default popup canvas (alert as the first child of the layer, fade as the
  // second) unless the prefab exists already.
  static void RegisterPrefabs();

  // The click of every popup and panel button (one place for the screens' click sound).
  static void PlayClickSound();

  void ShowAlert(int32_t i_idAlert, UIPanelAlert::TYPE i_type, std::string i_strTitle, std::string i_strInfo,
                 float i_delay = 0.f);
  // Raises _delClickAlert when it has listeners.
  void OnClickAlertButton(int32_t i_idAlert, UIPanelAlert::RESULT i_result);
  void ShowFade(bool i_isFadeOn);
  // Raises _delEventFade when it has listeners.
  void OnEventFade(bool i_isFadeOn);

  // The exit question (id 1000, yes/no). With i_quitOnYes the host itself listens and, on
  // YES, asks the device to quit; the caller may instead listen for id 1000 itself.
  void ShowExitQuestion(bool i_quitOnYes = true);
  void OnEventExitAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result);

  // Subscription by object and method; removing a listener made anew for the same object
  // and method removes the one that was added.
  template <auto Member, class C>
  void AddClickAlertListener(C* i_object) { _delClickAlert.Add<Member>(i_object); }
  template <auto Member, class C>
  void RemoveClickAlertListener(C* i_object) { _delClickAlert.Remove<Member>(i_object); }
  template <auto Member, class C>
  void AddEventFadeListener(C* i_object) { _delEventFade.Add<Member>(i_object); }
  template <auto Member, class C>
  void RemoveEventFadeListener(C* i_object) { _delEventFade.Remove<Member>(i_object); }

  UIPanelAlert* panelAlert() const { return _panelAlert; }
  UIPanelFade* panelFade() const { return _panelFade; }
  engine::Node* canvas() const { return _canvas; }

  void Awake() override;
  void OnDestroy() override;

  static inline UIPopupManager* _instance = nullptr;
  engine::Node* _canvas = nullptr;
  UIPanelAlert* _panelAlert = nullptr;
  UIPanelFade* _panelFade = nullptr;
  DelClickAlertButton _delClickAlert;
  DelEventFade _delEventFade;
};

}  // namespace rb

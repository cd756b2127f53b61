/*
 * Hosts the alert box and the fade panel for all screens. Instance returns the current host or
 * creates one, and Awake builds the popup canvas and ties both panels to the host. Requests go
 * down through ShowAlert and ShowFade to the panels; answers come in through OnClickAlertButton
 * and OnEventFade and go out as events to the subscribers. The exit question uses the same path,
 * with the host as its own listener.
 */
#include "ui/ui_popup_manager.hpp"

#include <utility>

#include "audio/sound_manager.hpp"
#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/static_resets.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/world.hpp"

namespace rb {

namespace {

// The static pointer would otherwise outlive the host it points to when statics are reset.
const bool s_reset = engine::StaticResets::Register([] { UIPopupManager::_instance = nullptr; });

engine::Node* BuildPopupCanvas(engine::Node* i_parent) {
  engine::Node* root = engine::World::Current().CreateNode("PopupCanvas", i_parent);
  auto* canvas = root->AddComponent<engine::ui::Canvas>();
  canvas->sortOrder = UIPopupManager::kSortOrder;
  engine::Node* layer = engine::World::Current().CreateNode("PopupLayer", root);
  // Anchors from corner to corner with no extra size make the layer cover the whole canvas.
  layer->rect().anchorMin = {0.f, 0.f};
  layer->rect().anchorMax = {1.f, 1.f};
  layer->rect().sizeDelta = {0.f, 0.f};
  // The order is a contract: Awake takes the layer's child 0 as the alert and child 1 as the fade.
  UIPanelAlert::Build(layer);
  UIPanelFade::Build(layer);
  return root;
}

}  // namespace

// The new component is not assigned here: its Awake sets _instance, and that is what the last line
// returns.
UIPopupManager* UIPopupManager::Instance() {
  (void)s_reset;
  if (_instance != nullptr) return _instance;
  engine::Node* node = engine::World::Current().CreateNode("UIPopupManager");
  node->AddComponent<UIPopupManager>();
  return _instance;
}

void UIPopupManager::RegisterPrefabs() {
  // A canvas registered earlier under this name wins. It must keep the same layout, or Awake won't
  // find its panels.
  if (!engine::Prefabs::Has(kPopupCanvasPrefab)) {
    engine::Prefabs::Register(std::string(kPopupCanvasPrefab), &BuildPopupCanvas);
  }
}

void UIPopupManager::PlayClickSound() {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayClickSound();
}

void UIPopupManager::Awake() {
  // The newest host takes over, even if another one still exists.
  _instance = this;
  if (_canvas == nullptr) {
    RegisterPrefabs();
    _canvas = engine::Prefabs::Instantiate(kPopupCanvasPrefab, node());
  }
  if (_canvas == nullptr) {
    engine::LogError("UIPopupManager : no popup canvas, alerts cannot be shown");
    // Both panels stay null here, so later ShowAlert and ShowFade calls log an error and return.
    return;
  }
  // The layer is the canvas's first child: the alert first, then the fade.
  engine::Node* layer = _canvas->childCount() > 0 ? _canvas->GetChild(0) : nullptr;
  // A panel assigned beforehand is kept; only a missing one is looked up in the layer.
  if (layer != nullptr && layer->childCount() > 0 && _panelAlert == nullptr) {
    _panelAlert = layer->GetChild(0)->GetComponent<UIPanelAlert>();
  }
  if (layer != nullptr && layer->childCount() > 1 && _panelFade == nullptr) {
    _panelFade = layer->GetChild(1)->GetComponent<UIPanelFade>();
  }
  if (_panelAlert != nullptr) {
    // The panel gets its way back to the host before it is hidden to wait for the first alert.
    _panelAlert->_host = this;
    _panelAlert->node()->SetActive(false);
  } else {
    engine::LogError("UIPopupManager : the popup layer has no alert panel");
  }
  if (_panelFade != nullptr) {
    _panelFade->_host = this;
    _panelFade->node()->SetActive(false);
  } else {
    engine::LogError("UIPopupManager : the popup layer has no fade panel");
  }
}

void UIPopupManager::OnDestroy() {
  // An older host that is destroyed after a newer one took over must not clear the newer one's
  // pointer.
  if (_instance == this) _instance = nullptr;
}

void UIPopupManager::ShowAlert(int32_t i_idAlert, UIPanelAlert::TYPE i_type, std::string i_strTitle,
                               std::string i_strInfo, float i_delay) {
  if (_panelAlert == nullptr) {
    engine::LogError("UIPopupManager.ShowAlert : no alert panel for \"" + i_strInfo + "\"");
    return;
  }
  _panelAlert->ShowAlert(i_idAlert, i_type, std::move(i_strTitle), std::move(i_strInfo), i_delay);
}

void UIPopupManager::OnClickAlertButton(int32_t i_idAlert, UIPanelAlert::RESULT i_result) {
  if (_delClickAlert.HasListeners()) _delClickAlert.Raise(i_idAlert, i_result);
}

void UIPopupManager::ShowFade(bool i_isFadeOn) {
  if (_panelFade == nullptr) {
    engine::LogError("UIPopupManager.ShowFade : no fade panel");
    return;
  }
  _panelFade->ShowFade(i_isFadeOn);
}

void UIPopupManager::OnEventFade(bool i_isFadeOn) {
  if (_delEventFade.HasListeners()) _delEventFade.Raise(i_isFadeOn);
}

void UIPopupManager::ShowExitQuestion(bool i_quitOnYes) {
  if (i_quitOnYes) {
    // One listener however often the back key is pressed.
    _delClickAlert.Remove<&UIPopupManager::OnEventExitAlert>(this);
    // Subscribed before the alert is shown, so no answer can be missed.
    _delClickAlert.Add<&UIPopupManager::OnEventExitAlert>(this);
  }
  ShowAlert(kAlertExit, UIPanelAlert::TYPE::YESNO, engine::Localization::Get(kExitTitle),
            engine::Localization::Get(kExitMessage), 0.f);
}

void UIPopupManager::OnEventExitAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result) {
  // Unsubscribes on the first answer, whatever its id. Only YES to id 1000 quits; NO, or an answer
  // to another alert, just ends the listening.
  _delClickAlert.Remove<&UIPopupManager::OnEventExitAlert>(this);
  if (i_idAlert == kAlertExit && i_result == UIPanelAlert::RESULT::YES) {
    engine::Log("UIPopupManager : quit");
    engine::Device::Quit();
  }
}

}  // namespace rb

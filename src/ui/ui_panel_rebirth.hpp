#pragma once
// UIPanelRebirth: the rebirth panel of the battle screen (widget logic only). It previews
// the coins the run gold gives, asks for a rewarded video, fades out and runs the rebirth,
// which ends in the revive scene.
//
// The rewarded video is reached through SetRewardedVideo (the ads facade plugs in there);
// without one no video is ever ready.
#include <functional>
#include <memory>

#include "engine/behaviour.hpp"
#include "ui/ui_panel.hpp"

namespace engine::ui {
class Button;
class Text;
class Slider;
}  // namespace engine::ui

namespace rb {

class UIPanelRebirth : public UIPanel {
 public:
  static constexpr int kAlertId = 0;
  static constexpr float kHideDelay = 0.3f;

  // The rewarded-video facade: whether one is ready, and show it (the callback gets true
  // when it was watched to the end).
  struct RewardedVideo {
    std::function<bool()> hasReward;
    std::function<void(std::function<void(bool)>)> showReward;
  };
  static void SetRewardedVideo(RewardedVideo i_video);

  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

  // Reads the run gold and shows the coins, the rate, the next-coin bar and its percentage.
  void UpdateCoin();
  void OnClickRebirth();
  void OnClickCancel();
  // The rebirth itself (after the fade): every reset, then the revive scene.
  void Rebirth();

  // The popup host's fade event.
  void OnEventFade(bool i_isFadeOn);

  double CurGold() const { return _curGold; }
  double RebirthCoin() const { return _rebirthCoin; }

  double _curGold = 0.0;
  double _rebirthCoin = 0.0;
  engine::ui::Button* _btnRebirth = nullptr;
  engine::ui::Text* _textCoin = nullptr;
  engine::ui::Text* _textRate = nullptr;
  engine::ui::Slider* _sliderNext = nullptr;
  engine::ui::Text* _textNextPercent = nullptr;

 private:
  void OnRewardFinished(bool i_isCompleted);
  void HidePanel();
  static void Alert(const char* i_messageTerm);

  bool _isWaitingFade = false;
  // Dropped with the panel, so a video that ends after it is gone changes nothing.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace rb

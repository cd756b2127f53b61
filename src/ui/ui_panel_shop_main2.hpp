#pragma once
// UIPanelShopMain2: the shop of the game menu. It sells potions, a ruby-for-gold exchange
// and the removal of menu and banner ads for rubies, gives ten rubies for a rewarded video
// every ten minutes, and ruby packs for real money through the store. Its messages are
// alerts titled "TEXT_SHOP".
//
// Also here: UIPanelAds, the house ad entry, with its ADSInfo rows.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "player/buff_data.hpp"
#include "services/test_store.hpp"
#include "ui/ui_panel.hpp"
#include "ui/ui_panel_alert.hpp"
#include "ui/ui_panel_rebirth.hpp"

namespace engine {
class Animator;
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class RockManager;
class UIBuyEnableChekcer;
class UIPanelCoin;

class UIPanelShopMain2 : public UIPanel {
 public:
  static constexpr int kTabCostume = 3;
  static constexpr int kExchangeAlertId = 100;
  static constexpr int32_t kExchangePrice = 10;
  static constexpr double kExchangeGoldFactor = 20.0;
  static constexpr int32_t kRewardRubies = 10;
  static constexpr float kRewardCoolTime = 600.f;
  static constexpr float kPotionTime = 600.f;
  static constexpr float kHideDelay = 0.3f;

  // The ads facade's rewarded video (same shape as the rebirth's).
  using RewardedVideo = UIPanelRebirth::RewardedVideo;
  static void SetRewardedVideo(RewardedVideo i_video);
  // The open shop, if any (the store's answers reach it here).
  static UIPanelShopMain2* Instance() { return _instance; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  // --- buttons ---------------------------------------------------------------------------
  void OnClickTap(int i_index);
  void OnClickRubyChange();
  void OnClickRewardMovie();
  void OnClickPotionBuff();
  void OnClickPotionSpeed();
  void OnClickPotionGold();
  void OnClickPotionExp();
  void OnClickRagePotion();
  void OnClickDeleteMenuAds();
  void OnclickDeleteBannerAds();
  // A ruby pack's buy button: asks the store (one request at a time).
  void OnClickRubyPack(std::string_view i_productId);
  void PanelClose() override;

  // --- store and alerts ------------------------------------------------------------------
  // An approved purchase: credited once (the wallet remembers it), then sound and alert.
  void OnPurchaseComplete(const TestStore::Purchase& i_purchase);
  void OnPurchaseFailed(std::string_view i_product, std::string_view i_reason);
  void DelClickAlertButton(int32_t i_idAlert, UIPanelAlert::RESULT i_result);

  void SelectPanel(int i_index);
  void DrinkPotion(BuffData::BUFFTYPE i_type, int32_t i_price);
  void RewardRuby();

  int SelectedTab() const { return _selected; }
  double ExchangeGold() const { return _gold; }

  // --- fields ----------------------------------------------------------------------------
  std::vector<engine::Node*> _objSubPanel;
  std::vector<engine::Node*> _rtTapButton;
  std::vector<engine::ui::Image*> _imageButtonBack;
  engine::Color _colSelected{1.f, 0.75f, 0.2f, 1.f};
  engine::Color _colReleased{0.45f, 0.45f, 0.5f, 1.f};
  int32_t _pricePotionPow = 1;
  int32_t _pricePotionExp = 10;
  int32_t _pricePotionSpd = 1;
  int32_t _pricePotionGold = 2;
  int32_t _pricePotionRage = 1;
  int32_t _pricePotionAntidote = 2;
  engine::Animator* _anim = nullptr;
  RockManager* _rockManager = nullptr;
  engine::ui::Text* _textGoldInfo = nullptr;
  double _gold = 0.0;
  engine::ui::Text* _coolTimeText = nullptr;
  engine::ui::Button* _btnReward = nullptr;
  UIBuyEnableChekcer* _checkAntidote = nullptr;
  int32_t _priceAdsMenu = 100;
  int32_t _priceAdsBanner = 200;
  UIBuyEnableChekcer* _checkAdsMenu = nullptr;
  UIBuyEnableChekcer* _checkAdsBanner = nullptr;
  // The player's rubies on the panel (none in tests that build no widgets).
  UIPanelCoin* _panelCoin = nullptr;

 private:
  static void Alert(const std::string& i_message, int32_t i_id = 0,
                    UIPanelAlert::TYPE i_type = UIPanelAlert::TYPE::CLOSE);
  // Spends the rubies when there are enough; otherwise the not-enough alert.
  static bool Spend(int32_t i_price);
  void DeleteAds(int32_t i_price, bool& io_flag, UIBuyEnableChekcer* i_check);
  void HidePanel();

  int _selected = 0;
  bool _isListening = false;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
  static inline UIPanelShopMain2* _instance = nullptr;
};

// One house ad: its name and description terms, the address its click opens, its banner.
struct ADSInfo {
  std::string _name;
  std::string _desc;
  std::string _URL;
  bool _isEnable = true;
  std::string _spriteBanner;
};

class UIPanelAds : public engine::Behaviour {
 public:
  void Start() override;
  void OnEnable() override;
  // Draws 0 or 1 until the drawn entry is enabled, then shows it; with both entries
  // switched off the panel hides.
  void ShowRandom();
  void OnClick();

  engine::ui::Text* _textName = nullptr;
  engine::ui::Text* _textDesc = nullptr;
  engine::ui::Image* _imageBanner = nullptr;
  int32_t _indexAds = -1;
  std::vector<ADSInfo> _listADSInfo;
};

}  // namespace rb

/*
 * Runs the ruby shop: tab switching, the gold exchange, potions, ad removal, a rewarded video and
 * ruby packs, plus a small banner that shows one of two house ads. `Update` keeps the gold offer,
 * the ruby counter and the video countdown current, and the click handlers work on what it last
 * computed. Purchases check the ruby balance first, take the price and then report through
 * `Alert`. The exchange, the video and the packs finish in later callbacks, so these check the
 * state again or guard against the panel being gone.
 */
#include "ui/ui_panel_shop_main2.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

#include "battle/game_manager.hpp"
#include "battle/mission_manager.hpp"
#include "battle/rage_manager.hpp"
#include "battle/rock_manager.hpp"
#include "data/util.hpp"
#include "engine/animator.hpp"
#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/static_resets.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/play_data.hpp"
#include "player/store_credit.hpp"
#include "player/user_data.hpp"
#include "progression/progression_links.hpp"
#include "ui/ui_buy_enable_checker.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {

// One slot shared by all panels, created on first use. The static flag registers the reset only
// once, and the reset empties the slot along with the engine's other static state.
UIPanelShopMain2::RewardedVideo& VideoSlot() {
  static UIPanelShopMain2::RewardedVideo s_video;
  static const bool s_reset = engine::StaticResets::Register([] { s_video = {}; });
  (void)s_reset;
  return s_video;
}

std::string Term(std::string_view i_term) { return engine::Localization::Get(std::string(i_term)); }

void PlaySound(SOUND_ID i_id) { ProgressionLinks::PlaySound(i_id); }

// "Failure text prefix" of each pack: its ruby count as the shop writes it.
std::string PackPrefix(std::string_view i_product) {
  const int32_t rubies = StoreCredit::RubiesOf(i_product);
  return numfmt::Format(rubies, "n0") + " ";
}

// Two is the minimum width: 5 gives "05", while 125 stays "125". Sixteen bytes hold any int with
// its sign.
std::string TwoDigits(int i_value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", i_value);
  return buffer;
}

}  // namespace

// Replaces the previous video source. With an empty one, `OnClickRewardMovie` answers that no
// video is ready.
void UIPanelShopMain2::SetRewardedVideo(RewardedVideo i_video) { VideoSlot() = std::move(i_video); }

void UIPanelShopMain2::Awake() { _instance = this; }

void UIPanelShopMain2::OnDestroy() {
  *_alive = false;
  // Cleared only if it still points here, so a newer panel that has registered itself in `Awake`
  // is kept.
  if (_instance == this) _instance = nullptr;
  // The exchange question may still be open, and its answer must not be sent to a destroyed panel.
  if (_isListening) {
    if (UIPopupManager* popup = UIPopupManager::InstanceIfExists()) {
      popup->RemoveClickAlertListener<&UIPanelShopMain2::DelClickAlertButton>(this);
    }
  }
}

// Opens on the first tab each time. The ad flags in the user record are true while the ads are
// still shown, so each removal button stays enabled until it has been bought. Flag and price are
// set before `Check`, which then works on current values.
void UIPanelShopMain2::OnEnable() {
  Init_UIPanel();
  SelectPanel(0);
  const UserData* user = UserData::Instance();
  if (_checkAdsMenu != nullptr) {
    _checkAdsMenu->_isEnableButton = user == nullptr || user->_isAdsMenu;
    _checkAdsMenu->_price = _priceAdsMenu;
    _checkAdsMenu->Check();
  }
  if (_checkAdsBanner != nullptr) {
    _checkAdsBanner->_isEnableButton = user == nullptr || user->_isAdsBanner;
    _checkAdsBanner->_price = _priceAdsBanner;
    _checkAdsBanner->Check();
  }
  // The antidote is on show but never for sale.
  if (_checkAntidote != nullptr) {
    _checkAntidote->_isEnableButton = false;
    _checkAntidote->_price = _pricePotionAntidote;
    _checkAntidote->Check();
  }
  // Fills in the gold, ruby and countdown displays now instead of waiting for the next frame.
  Update();
}

// Shows one sub panel and restyles the tabs. Tabs are 151 apart starting at -219, so the second is
// at -68 and the third at 83. The button and image lists are checked separately, as they may be
// shorter than the panel list.
void UIPanelShopMain2::SelectPanel(int i_index) {
  _selected = i_index;
  for (std::size_t k = 0; k < _objSubPanel.size(); ++k) {
    const bool selected = static_cast<int>(k) == i_index;
    if (_objSubPanel[k] != nullptr) _objSubPanel[k]->SetActive(selected);
    const float x = static_cast<float>(k) * 151.f - 219.f;
    if (k < _rtTapButton.size() && _rtTapButton[k] != nullptr) {
      engine::RectData& rect = _rtTapButton[k]->rect();
      rect.sizeDelta = {146.f, selected ? 78.f : 70.f};
      rect.anchoredPosition = {x, selected ? 4.f : 0.f};
    }
    if (k < _imageButtonBack.size() && _imageButtonBack[k] != nullptr) {
      _imageButtonBack[k]->color = selected ? _colSelected : _colReleased;
    }
  }
}

void UIPanelShopMain2::OnClickTap(int i_index) {
  UIPopupManager::PlayClickSound();
  // The costume tab opens a notice and returns before `SelectPanel`, so the current tab stays
  // selected.
  if (i_index == kTabCostume) {
    if (UIPopupManager* popup = UIPopupManager::Instance()) {
      popup->ShowAlert(0, UIPanelAlert::TYPE::CLOSE, Term("TEXT_COSTUME"), Term("Alert/TEXT_ALERT_READY"));
    }
    return;
  }
  SelectPanel(i_index);
}

// Recomputes the displays on every call. A manager that can't be found gives neutral values: no
// gold on offer, mission 0 and no cool time.
void UIPanelShopMain2::Update() {
  RockManager* rocks = _rockManager;
  if (rocks == nullptr) {
    if (GameManager* game = GameManager::Instance()) rocks = game->GetRockManager();
  }
  const MissionManager* missions = MissionManager::Instance();
  const int mission = missions != nullptr ? missions->CurMission() : 0;
  // The offer is the rock gold of the current mission times a fixed factor. The exchange pays out
  // this member, so it is more than a display value.
  _gold = rocks != nullptr ? rocks->GetGold(mission) * kExchangeGoldFactor : 0.0;
  if (_textGoldInfo != nullptr) _textGoldInfo->SetText("+" + Util::GetMoneyString(_gold) + " " + Term("TEXT_GOLD"));

  const UserData* user = UserData::Instance();
  if (_panelCoin != nullptr && user != nullptr) {
    const double rubies = user->Crystal();
    // Rubies are kept as a double but shown as an int32, and converting a value that doesn't fit
    // is undefined. So 3000000000 shows as 2147483647, 12.9 as 12 and anything below zero as 0.
    _panelCoin->_coin = rubies >= 2147483647.0 ? 2147483647 : rubies > 0.0 ? static_cast<int32_t>(rubies) : 0;
  }
  const float coolTime = user != nullptr ? user->_coolTimeReward : 0.f;
  if (coolTime > 0.f) {
    // A cool time of 125.5 gives 2 minutes and 5 seconds, shown as "02 : 05".
    const int minutes = static_cast<int>(std::floor(coolTime / 60.f));
    const int seconds = static_cast<int>(std::floor(coolTime - static_cast<float>(minutes) * 60.f));
    if (_coolTimeText != nullptr) {
      _coolTimeText->SetText(Term("TEXT_NEXTADS") + " " + TwoDigits(minutes) + " : " + TwoDigits(seconds));
    }
    if (_btnReward != nullptr) _btnReward->interactable = false;
  } else {
    if (_coolTimeText != nullptr) _coolTimeText->SetText(Term("TEXT_VIEWENABLE"));
    if (_btnReward != nullptr) _btnReward->interactable = true;
  }
}

void UIPanelShopMain2::Alert(const std::string& i_message, int32_t i_id, UIPanelAlert::TYPE i_type) {
  if (UIPopupManager* popup = UIPopupManager::Instance()) popup->ShowAlert(i_id, i_type, Term("TEXT_SHOP"), i_message);
}

// Takes the price or shows the "not enough" alert. A balance equal to the price is enough: 50
// rubies for a price of 50 leaves 0. After true the rubies are gone, so callers deliver the goods
// right away; after false they must stop.
bool UIPanelShopMain2::Spend(int32_t i_price) {
  UserData* user = UserData::Instance();
  if (user == nullptr || user->Crystal() < static_cast<double>(i_price)) {
    Alert(Term("Alert/TEXT_ALERT_NOTENOUGH_RUBY"));
    return false;
  }
  // A lower crystal count is written at once: a crash never undoes the spending.
  user->SetCrystal(user->Crystal() - static_cast<double>(i_price));
  return true;
}

// Checks the balance before asking, and takes nothing yet. The exchange itself happens in
// `DelClickAlertButton` once the player says yes.
void UIPanelShopMain2::OnClickRubyChange() {
  UIPopupManager::PlayClickSound();
  const UserData* user = UserData::Instance();
  if (user == nullptr || user->Crystal() < static_cast<double>(kExchangePrice)) {
    Alert(Term("Alert/TEXT_ALERT_NOTENOUGH_RUBY"));
    return;
  }
  UIPopupManager* popup = UIPopupManager::Instance();
  if (popup == nullptr) return;
  // The flag prevents a second registration, which would run the exchange twice for one answer.
  if (!_isListening) popup->AddClickAlertListener<&UIPanelShopMain2::DelClickAlertButton>(this);
  _isListening = true;
  popup->ShowAlert(kExchangeAlertId, UIPanelAlert::TYPE::YESNO, Term("TEXT_SHOP"),
                   numfmt::Substitute(Term("Alert/TEXT_ALERT_EXCHANGE"), {Util::GetMoneyString(_gold)}));
}

void UIPanelShopMain2::DelClickAlertButton(int32_t i_idAlert, UIPanelAlert::RESULT i_result) {
  if (UIPopupManager* popup = UIPopupManager::InstanceIfExists()) {
    popup->RemoveClickAlertListener<&UIPanelShopMain2::DelClickAlertButton>(this);
  }
  _isListening = false;
  // The popup manager reports alerts by id, so an answer to some other alert ends here without an
  // exchange.
  if (i_idAlert != kExchangeAlertId || i_result != UIPanelAlert::RESULT::YES) return;
  UserData* user = UserData::Instance();
  // The rubies may have gone while the question was open.
  if (user == nullptr || user->Crystal() < static_cast<double>(kExchangePrice)) {
    Alert(Term("Alert/TEXT_ALERT_NOTENOUGH_RUBY"));
    return;
  }
  // Copied once, so the amount paid and the amount in the message are the same even if `_gold` is
  // recomputed in between.
  const double gold = _gold;
  user->SetCrystal(user->Crystal() - static_cast<double>(kExchangePrice));
  user->AddGold(gold);
  user->SaveGoldimmediately();
  Alert(numfmt::Substitute(Term("Alert/TEXT_ALERT_GIVE_GOLD"), {Util::GetMoneyString(gold)}));
}

void UIPanelShopMain2::OnClickRewardMovie() {
  UIPopupManager::PlayClickSound();
  const RewardedVideo& video = VideoSlot();
  const UserData* user = UserData::Instance();
  if (user != nullptr && user->_coolTimeReward > 0.f) return;  // the button is off until the cool time ends
  // Both functions have to be present before `hasReward` is called. If any of the three tests
  // fails, the player gets the "not ready" alert.
  if (!video.hasReward || !video.showReward || !video.hasReward()) {
    Alert(Term("Alert/TEXT_ALERT_NOTREADY_MOVIE"));
    return;
  }
  // The video can outlast the panel. The callback holds only a weak reference to the flag and
  // checks it before touching `this`; `OnDestroy` sets the flag to false and thereby cancels the
  // reward.
  std::weak_ptr<bool> alive = _alive;
  video.showReward([this, alive](bool i_isCompleted) {
    if (alive.expired() || !*alive.lock() || !i_isCompleted) return;
    RewardRuby();
  });
}

// Pays the rubies and starts the cool time, which makes `Update` disable the button and
// `OnClickRewardMovie` refuse another video. Both are set before the save.
void UIPanelShopMain2::RewardRuby() {
  UserData* user = UserData::Instance();
  if (user == nullptr) return;
  user->AddCrystal(kRewardRubies);
  user->_coolTimeReward = kRewardCoolTime;
  user->SaveGoldimmediately();
  if (PlayData* play = PlayData::Instance()) play->AddAdsClick();
  Alert(numfmt::Substitute(Term("Alert/TEXT_ALERT_GIVE_RUBY"), {std::to_string(kRewardRubies)}));
}

// The three timed potions share `DrinkPotion` and differ only in buff type and price.
void UIPanelShopMain2::OnClickPotionBuff() { DrinkPotion(BuffData::BUFFTYPE::POWER_POTION, _pricePotionPow); }
void UIPanelShopMain2::OnClickPotionSpeed() { DrinkPotion(BuffData::BUFFTYPE::SPEED_POTION, _pricePotionSpd); }
void UIPanelShopMain2::OnClickPotionGold() { DrinkPotion(BuffData::BUFFTYPE::GOLD_POTION, _pricePotionGold); }

void UIPanelShopMain2::DrinkPotion(BuffData::BUFFTYPE i_type, int32_t i_price) {
  UIPopupManager::PlayClickSound();
  if (!Spend(i_price)) return;
  // The user pointer needs no check here, because `Spend` returns true only when the record
  // exists.
  UserData::Instance()->DrinkPotion(i_type, kPotionTime);
  switch (i_type) {
    case BuffData::BUFFTYPE::GOLD_POTION: Alert(Term("Alert/TEXT_ALERT_GOLDRATEUP")); break;
    case BuffData::BUFFTYPE::SPEED_POTION: Alert(Term("Alert/TEXT_ALERT_SPEEDUP")); break;
    case BuffData::BUFFTYPE::POWER_POTION: Alert(Term("Alert/TEXT_ALERT_POWERUP")); break;
    default: break;
  }
}

void UIPanelShopMain2::OnClickPotionExp() {
  UIPopupManager::PlayClickSound();
  if (!Spend(_pricePotionExp)) return;
  GameManager* game = GameManager::Instance();
  const float amount = game != nullptr ? game->ExpPotion() : 0.f;
  Alert(numfmt::Format(static_cast<double>(amount), "n0") + " " + Term("Alert/TEXT_ALERT_GIVE_EXP"));
}

void UIPanelShopMain2::OnClickRagePotion() {
  UIPopupManager::PlayClickSound();
  if (!Spend(_pricePotionRage)) return;
  if (GameManager* game = GameManager::Instance()) {
    if (RageManager* rage = game->GetRageManager()) rage->SetCoolMax();
  }
  Alert(Term("Alert/TEXT_ALERT_RAGEFULL"));
}

// Passes the record's own flag by reference, so `DeleteAds` changes the stored setting itself. The
// null check here also covers `DeleteAds`, which uses the record without testing it.
void UIPanelShopMain2::OnClickDeleteMenuAds() {
  UserData* user = UserData::Instance();
  if (user == nullptr) return;
  DeleteAds(_priceAdsMenu, user->_isAdsMenu, _checkAdsMenu);
}

void UIPanelShopMain2::OnclickDeleteBannerAds() {
  UserData* user = UserData::Instance();
  if (user == nullptr) return;
  DeleteAds(_priceAdsBanner, user->_isAdsBanner, _checkAdsBanner);
}

void UIPanelShopMain2::DeleteAds(int32_t i_price, bool& io_flag, UIBuyEnableChekcer* i_check) {
  UIPopupManager::PlayClickSound();
  // A false flag means these ads are already removed, so another tap costs nothing.
  if (!io_flag) return;
  UserData* user = UserData::Instance();
  if (user->Crystal() < static_cast<double>(i_price)) {
    Alert(Term("Alert/TEXT_ALERT_NOTENOUGH_RUBY"), 0, UIPanelAlert::TYPE::CLOSE);
    return;
  }
  // The flag and the ruby balance are both changed before the settings are saved.
  io_flag = false;
  user->SetCrystal(user->Crystal() - static_cast<double>(i_price));
  (void)user->SaveSettingES();
  if (i_check != nullptr) {
    i_check->_isEnableButton = false;
    i_check->Check();
  }
  Alert(Term("Alert/TEXT_ALERT_BUYSUCCESS"));
}

void UIPanelShopMain2::OnClickRubyPack(std::string_view i_productId) {
  UIPopupManager::PlayClickSound();
  // A second tap while the store shows its dialog asks nothing more.
  if (TestStore::IsBusy()) return;
  (void)TestStore::Buy(i_productId);
}

// Handles a finished store purchase. An empty product, or one that has no ruby amount, is logged
// and credits nothing.
void UIPanelShopMain2::OnPurchaseComplete(const TestStore::Purchase& i_purchase) {
  if (i_purchase.product.empty()) {
    engine::Log("OnPurchaseComplete : " + i_purchase.product);
    return;
  }
  const int32_t rubies = StoreCredit::RubiesOf(i_purchase.product);
  if (rubies <= 0) {
    engine::Log("OnPurchaseComplete : " + i_purchase.product);
    return;
  }
  // Credits once; a purchase the wallet already holds pays nothing more.
  if (StoreCredit::Credit(i_purchase) <= 0) return;
  // Reached only when `Credit` paid something, so a repeated report of the same purchase makes no
  // sound and shows no alert.
  PlaySound(SOUND_ID::SFX_PURCHASE_COMPLETE);
  Alert(numfmt::Substitute(Term("Alert/TEXT_ALERT_GIVE_RUBY"), {std::to_string(rubies)}));
}

// Logs each failure, but shows an alert only for a known ruby pack, since the message starts with
// the ruby count.
void UIPanelShopMain2::OnPurchaseFailed(std::string_view i_product, std::string_view /*i_reason*/) {
  engine::Log("OnPurchaseFailed : 1");
  if (i_product.empty() || StoreCredit::RubiesOf(i_product) <= 0) {
    engine::Log("OnPurchaseFailed : " + std::string(i_product));
    return;
  }
  PlaySound(SOUND_ID::SFX_PURCHASE_FAIL);
  Alert(PackPrefix(i_product) + Term("TEXT_RUBY") + "\n" + Term("Alert/TEXT_ALERT_BUYFAIL"));
}

// Starts the closing animation, on the assigned animator or else on the one found on this node.
// The node is hidden only after `kHideDelay`, because hiding it at once would cut the animation
// off.
void UIPanelShopMain2::PanelClose() {
  ResetSlowFrame();
  if (_anim != nullptr) {
    _anim->SetTrigger(std::string(kCloseTrigger));
  } else if (engine::Animator* anim = node()->GetComponent<engine::Animator>()) {
    anim->SetTrigger(std::string(kCloseTrigger));
  }
  Invoke(&UIPanelShopMain2::HidePanel, kHideDelay);
}

void UIPanelShopMain2::HidePanel() { node()->SetActive(false); }

// --- house ad ----------------------------------------------------------------------------

void UIPanelAds::Start() { ShowRandom(); }
void UIPanelAds::OnEnable() { ShowRandom(); }

// Picks one of the first two entries at random and shows its texts and picture. With fewer than
// two entries it changes nothing.
void UIPanelAds::ShowRandom() {
  if (_listADSInfo.size() < 2) return;
  // Drawing until an enabled entry comes up would never end with both off.
  if (!_listADSInfo[0]._isEnable && !_listADSInfo[1]._isEnable) {
    // With -1 as the index, `OnClick` has no entry to open and returns.
    _indexAds = -1;
    node()->SetActive(false);
    return;
  }
  // Repeats the draw until it hits an enabled entry. The check above guarantees there is at least
  // one, so the loop can end.
  do {
    _indexAds = engine::Random::Range(0, 2);
  } while (!_listADSInfo[static_cast<std::size_t>(_indexAds)]._isEnable);
  const ADSInfo& info = _listADSInfo[static_cast<std::size_t>(_indexAds)];
  if (_textName != nullptr) _textName->SetText(Term(info._name));
  if (_textDesc != nullptr) _textDesc->SetText(Term(info._desc));
  if (_imageBanner != nullptr) _imageBanner->sprite = info._spriteBanner;
}

void UIPanelAds::OnClick() {
  UIPopupManager::PlayClickSound();
  if (_indexAds < 0 || static_cast<std::size_t>(_indexAds) >= _listADSInfo.size()) return;
  engine::Device::OpenURL(_listADSInfo[static_cast<std::size_t>(_indexAds)]._URL);
}

}  // namespace rb

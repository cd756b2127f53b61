#include "ui/ui_panel_drop_item.hpp"

#include "audio/sound_id.hpp"
#include "audio/sound_manager.hpp"
#include "battle/game_manager.hpp"
#include "data/util.hpp"
#include "engine/animator.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "progression/relic_info.hpp"
#include "progression/relic_info_manager.hpp"
#include "progression/relic_manager.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {

void PlaySound(SOUND_ID i_id) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(i_id);
}

}  // namespace

void UIPanelItem::SetDropItem(const DropItem& i_item) {
  _item = i_item;
  engine::Log("SetDropItem : " + std::string(ToString(i_item._type)) + ", " + Util::GetMoneyString(i_item._value));
  auto set = [this](const char* i_back, const std::string& i_icon, const std::string& i_name) {
    if (_imageBack != nullptr) _imageBack->sprite = i_back;
    if (!i_icon.empty() && _imageIcon != nullptr) _imageIcon->sprite = i_icon;
    if (!i_name.empty() && _textName != nullptr) _textName->SetText(i_name);
  };
  switch (i_item._type) {
    case DropItem::TYPE::POTION:
      if (i_item._id == DropItem::kPotionExp) {
        set("Image/grad03", "Image/Potion/bottle_leaf", "경험치 물약");
      } else if (i_item._id == DropItem::kPotionPower) {
        set("Image/grad03", "Image/Potion/bottle_fire", "파워 물약");
      } else {
        set("Image/grad03", {}, {});
      }
      break;
    case DropItem::TYPE::RELIC: {
      std::string name;
      std::string icon = "Image/RelicNone";
      if (RelicInfoManager* relics = RelicInfoManager::Get()) {
        if (const RelicInfo* relic = relics->Get(i_item._id)) {
          const std::string term = RelicInfoManager::kNameTerm + std::to_string(relic->_id);
          name = engine::Localization::Has(term) ? engine::Localization::Get(term) : relic->Name();
          // A relic without a picture shows the placeholder.
          if (!relic->_iconPath.empty()) icon = relic->_iconPath;
        }
      }
      set("Image/grad02", icon, name);
      break;
    }
    case DropItem::TYPE::GOLD: {
      const std::string amount = Util::GetMoneyString(i_item._value);
      if (i_item._id == DropItem::kGold) {
        set("Image/grad01", "Image/CoinGold", amount + " 골드");
      } else if (i_item._id == DropItem::kRuby) {
        set("Image/grad01", "Image/CoinCrystal", amount + " 루비");
      } else if (i_item._id == DropItem::kRebirthCoin) {
        set("Image/grad01", "Image/CoinRevive", amount + " 환생코인");
      } else {
        set("Image/grad01", {}, {});
      }
      break;
    }
    case DropItem::TYPE::NONE:
      break;
  }
}

engine::Vec2 UIPanelDropItem::BackSize(int i_count) {
  // The title, a row of two boxes per 225, and the OK button below the last row.
  return {580.f, static_cast<float>((i_count + 1) / 2 * 225 + 200)};
}

RelicManager* UIPanelDropItem::Relics() const {
  if (_relicManager != nullptr) return _relicManager;
  GameManager* game = GameManager::Instance();
  return game != nullptr ? game->GetRelicManager() : nullptr;
}

void UIPanelDropItem::OnEnable() {
  PlaySound(SOUND_ID::SFX_ITEM_DROP);
  if (_btnOK != nullptr) {
    _btnOK->node()->SetActive(false);
    _btnOK->interactable = false;
  }
  RelicManager* relics = Relics();
  _countItem = relics != nullptr ? relics->NewDropCount() : 0;
  if (_rtBack != nullptr) _rtBack->rect().sizeDelta = BackSize(_countItem);
  for (int i = 0; i < kSlots; ++i) {
    UIPanelItem* item = _panelItem[static_cast<std::size_t>(i)];
    if (item == nullptr) continue;
    const bool shown = i < _countItem && relics != nullptr;
    item->node()->SetActive(shown);
    if (shown) item->SetDropItem(relics->GetDropItem(i));
  }
  CancelInvoke(&UIPanelDropItem::ShowOK);
  Invoke(&UIPanelDropItem::ShowOK, kOkDelay);
}

void UIPanelDropItem::ShowOK() {
  if (_btnOK != nullptr) {
    _btnOK->node()->SetActive(true);
    _btnOK->interactable = true;
  }
  _animOK = "start";
  if (_btnOK != nullptr) {
    if (engine::Animator* anim = _btnOK->node()->GetComponent<engine::Animator>()) anim->SetTrigger(_animOK);
  }
  PlaySound(SOUND_ID::SFX_PANEL_OPEN);
}

void UIPanelDropItem::OnClickOK() {
  UIPopupManager::PlayClickSound();
  node()->SetActive(false);
  RelicManager* relics = Relics();
  const bool isTest = relics != nullptr && relics->IsTestDrop();
  if (!isTest) {
    if (GameManager* game = GameManager::Instance()) game->GotoNextArea();
  }
}

void UIPanelDropItem::Update() {
  for (std::size_t i = 0; i < _trLight.size(); ++i) {
    if (_trLight[i] == nullptr) continue;
    engine::Quat& r = _trLight[i]->localRotation();
    r = r * engine::Quat::Euler(0.f, 0.f, _lightSpeed[i]);
  }
}

}  // namespace rb

/*
 * Fills the reward panel from the relic manager's latest roll and holds the player there until OK.
 * OnEnable reads the drop count, sizes the plate, hands a drop to each shown box and schedules
 * ShowOK, which unlocks the button. OnClickOK, also reached by the back key, hides the panel and
 * asks for the next area unless the roll was a test. The count taken at opening is reused at OK,
 * so the roll must stay in place meanwhile.
 */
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
#include "ui/ui_back_key.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {

void PlaySound(SOUND_ID i_id) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(i_id);
}

}  // namespace

// Dresses one box by drop type and id. An empty icon or name passed to set leaves the current
// picture or text in place, so an unrecognised potion or gold id changes only the background, and
// NONE changes nothing on screen.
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
        set("Image/grad03", "Image/Potion/bottle_leaf", engine::Localization::Get("TEXT_POTION_EXP"));
      } else if (i_item._id == DropItem::kPotionPower) {
        set("Image/grad03", "Image/Potion/bottle_fire", engine::Localization::Get("TEXT_POTION_POWER"));
      } else {
        set("Image/grad03", {}, {});
      }
      break;
    case DropItem::TYPE::RELIC: {
      // The placeholder picture stays if the manager or the relic's entry is not found; the name
      // then stays empty and the text is left untouched.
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
      // Puts the amount where the translated text has its first {0}; a text without that mark is
      // used as it is.
      auto named = [&amount](const char* i_term) {
        std::string text = engine::Localization::Get(i_term);
        if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, amount);
        return text;
      };
      if (i_item._id == DropItem::kGold) {
        set("Image/grad01", "Image/CoinGold", named("TEXT_DROP_GOLD"));
      } else if (i_item._id == DropItem::kRuby) {
        set("Image/grad01", "Image/CoinCrystal", named("TEXT_DROP_RUBY"));
      } else if (i_item._id == DropItem::kRebirthCoin) {
        set("Image/grad01", "Image/CoinRevive", named("TEXT_DROP_REVIVECOIN"));
      } else {
        set("Image/grad01", {}, {});
      }
      break;
    }
    case DropItem::TYPE::NONE:
      break;
  }
}

// The added 1 rounds an odd count up to a full row: 3 drops give (3 + 1) / 2 = 2 rows, so the
// height is 2 * 225 + 200 = 650.
engine::Vec2 UIPanelDropItem::BackSize(int i_count) {
  // The title, a row of two boxes per 225, and the OK button below the last row.
  return {580.f, static_cast<float>((i_count + 1) / 2 * 225 + 200)};
}

// A manager set on the panel wins over the game's; the result is null when neither exists, so
// callers check it.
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
  // Drops a call still pending from an earlier opening, which would otherwise show OK before this
  // opening's full delay has passed.
  CancelInvoke(&UIPanelDropItem::ShowOK);
  Invoke(&UIPanelDropItem::ShowOK, kOkDelay);
  // The back key acts as OK once OK is shown; before that it is swallowed.
  UIBackKey::Register(this, UIBackKey::LAYER::PANEL, [this] {
    if (_btnOK != nullptr && _btnOK->interactable && _btnOK->node()->activeInHierarchy()) OnClickOK();
  });
}

void UIPanelDropItem::OnDisable() { UIBackKey::Unregister(this); }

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
  // OK is where the player takes the drop: a relic among it is heard being picked up.
  if (relics != nullptr) {
    // One pickup sound is enough however many relics dropped, hence the break.
    for (int i = 0; i < _countItem; ++i) {
      if (relics->GetDropItem(i)._type == DropItem::TYPE::RELIC) {
        PlaySound(SOUND_ID::SFX_RELIC_PICKUP);
        break;
      }
    }
  }
  // Without a relic manager the roll counts as real, so the game still moves on.
  const bool isTest = relics != nullptr && relics->IsTestDrop();
  if (!isTest) {
    if (GameManager* game = GameManager::Instance()) game->GotoNextArea();
  }
}

void UIPanelDropItem::Update() {
  UIBackKey::Dispatch();
  for (std::size_t i = 0; i < _trLight.size(); ++i) {
    if (_trLight[i] == nullptr) continue;
    engine::Quat& r = _trLight[i]->localRotation();
    // Adds a fixed turn about z each frame; the opposite signs of the default speeds make the two
    // lights turn against each other.
    r = r * engine::Quat::Euler(0.f, 0.f, _lightSpeed[i]);
  }
}

}  // namespace rb

#include "ui/ui_cloth_room.hpp"

#include "audio/sound_id.hpp"
#include "audio/sound_manager.hpp"
#include "data/initialize_manager.hpp"
#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "player/cloth_data.hpp"
#include "player/cloth_info.hpp"
#include "player/cloth_info_manager.hpp"
#include "player/user_data.hpp"
#include "ui/scene_changer.hpp"
#include "ui/ui_back_key.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

void UIClothRoom::Start() {
  InitializeManager::Init();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SOUND_ID::BGM_REVIVE);
  BuildRows();
  Refresh();
}

void UIClothRoom::BuildRows() {
  ClothInfoManager* table = ClothInfoManager::Instance();
  if (table == nullptr || _trList == nullptr) return;
  int row = 0;
  for (auto& [id, info] : table->GetDictionary()) {
    if (!info._isOpen && !info._isPurchased) continue;
    engine::Node* node = uiw::Child(_trList, "Cloth" + std::to_string(id), {0.f, 1.f}, {1.f, 1.f},
                                    {0.f, -50.f - 96.f * static_cast<float>(row)}, {-20.f, 88.f});
    engine::ui::Button* button = uiw::AddButton(node, info._iconPath, {0.2f, 0.22f, 0.3f, 1.f});
    const std::string term = info.NameTerm();
    const std::string name = engine::Localization::Has(term) ? engine::Localization::Get(term) : info.Name();
    engine::ui::Text* label =
        uiw::AddText(uiw::Child(node, "Name", {0.f, 0.f}, {0.6f, 1.f}, {20.f, 0.f}, {-20.f, 0.f}), 28, engine::Color::white(), name);
    label->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
    engine::ui::Text* state = uiw::AddText(uiw::Child(node, "State", {0.6f, 0.f}, {1.f, 1.f}, {}, {}), 26,
                                           {1.f, 0.82f, 0.25f, 1.f});
    const int index = static_cast<int>(_rows.size());
    button->onClick.Add(this, [this, index] { OnClickCloth(index); });
    _rows.push_back({&info, button, state});
    ++row;
  }
}

void UIClothRoom::Refresh() {
  UserData* user = UserData::Instance();
  if (user == nullptr) return;
  if (_textCrystal != nullptr) _textCrystal->SetText(Util::GetMoneyString(user->Crystal()));
  for (Row& row : _rows) {
    if (row.state == nullptr) continue;
    if (user->clothData().IsEquipped(*row.info)) {
      row.state->SetText(engine::Localization::Get("TEXT_CLOTH_EQUIPPED"));
    } else if (row.info->_isPurchased) {
      row.state->SetText(engine::Localization::Get("TEXT_CLOTH_EQUIP"));
    } else {
      row.state->SetText(Util::GetMoneyString(row.info->_price) + " " + engine::Localization::Get("TEXT_RUBY"));
    }
  }
}

void UIClothRoom::OnEnable() {
  UIBackKey::Register(this, UIBackKey::LAYER::SCREEN, [this] { OnClickBack(); });
}

void UIClothRoom::OnDisable() { UIBackKey::Unregister(this); }

void UIClothRoom::Update() { UIBackKey::Dispatch(); }

void UIClothRoom::OnClickCloth(int i_row) {
  UserData* user = UserData::Instance();
  if (user == nullptr || i_row < 0 || i_row >= static_cast<int>(_rows.size())) return;
  UIPopupManager::PlayClickSound();
  ClothInfo& info = *_rows[static_cast<std::size_t>(i_row)].info;
  if (!info._isPurchased) {
    user->clothData().Buy(info);
  } else {
    user->clothData().Equip(info);
  }
  Refresh();
}

void UIClothRoom::OnClickBack() {
  UIPopupManager::PlayClickSound();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::GAME, kBackDelay);
}

void UIRevive::Start() {
  InitializeManager::Init();
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SOUND_ID::BGM_REVIVE);
  Invoke(&UIRevive::GoGame, _delay);
}

void UIRevive::GoGame() {
  if (SoundManager* sound = SoundManager::Instance()) {
    sound->FadeOut(SOUND_ID::BGM_REVIVE);
    sound->PlaySound(SOUND_ID::SFX_CLICK_REVIVE);
    sound->PlaySound(SOUND_ID::VOICE_REVIVE);
  }
  // Everything of the new run is on disk before the battle starts again.
  if (UserData* user = UserData::Instance()) user->Save();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::GAME, 0.f);
}

}  // namespace rb

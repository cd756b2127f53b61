/*
 * Runs the costume room's screen, while a small top bar copies the wallet into two labels each
 * frame. A tab click puts the preview back to the worn costume, then rebuilds the card list for
 * that slot. The first tab is chosen by a delayed call from Start, through the same path as a
 * click. OnClickBuy turns the busy indicator on and OnEventCostumeEnd turns it off, so the two
 * must come in pairs. Leaving saves the costumes before the scene change is asked for.
 */
#include "ui/ui_cloth_room.hpp"

#include "audio/sound_id.hpp"
#include "audio/sound_manager.hpp"
#include "data/initialize_manager.hpp"
#include "data/util.hpp"
#include "engine/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/cloth_data.hpp"
#include "player/cloth_info.hpp"
#include "player/cloth_info_manager.hpp"
#include "player/user_data.hpp"
#include "ui/costume_change.hpp"
#include "ui/scene_changer.hpp"
#include "ui/ui_back_key.hpp"
#include "ui/ui_indicator.hpp"
#include "ui/ui_panel_cloth_item.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

void UIClothTopBar::Update() {
  const UserData* user = UserData::Instance();
  if (user == nullptr) return;
  if (_textGold != nullptr) _textGold->SetText(Util::GetMoneyString(user->Gold()));
  if (_textCrystal != nullptr) _textCrystal->SetText(Util::GetMoneyString(user->Crystal()));
}

void UIClothRoom::Start() {
  InitializeManager::Init();
  if (_costume != nullptr) {
    _costume->node()->SetLocalPosition({});
    _costume->Load();
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayBGM(SOUND_ID::BGM_REVIVE);
  if (_objCamNormal != nullptr) _objCamNormal->SetActive(true);
  if (_objReadyText != nullptr) _objReadyText->SetActive(false);
  Invoke(&UIClothRoom::InitBodyView, kFirstListDelay);
}

void UIClothRoom::OnEnable() {
  UIBackKey::Register(this, UIBackKey::LAYER::SCREEN, [this] { OnClickExit(); });
}

void UIClothRoom::OnDisable() { UIBackKey::Unregister(this); }

void UIClothRoom::Update() { UIBackKey::Dispatch(); }

void UIClothRoom::InitBodyView() { OnClickSelectTap(0); }

void UIClothRoom::InitScrollView(PARTTYPE i_partType) {
  _partType = i_partType;
  if (_rtContent == nullptr) return;
  for (engine::Node* child : _rtContent->children()) engine::World::Destroy(child);
  _listItem.clear();
  ClothInfoManager* table = ClothInfoManager::Instance();
  const std::vector<ClothInfo*> list = table != nullptr ? table->GetOpenList(i_partType) : std::vector<ClothInfo*>{};
  // The content is as wide as its cards: 5 costumes give 5 * 210 = 1050, and an empty list or a
  // missing table gives 0.
  _rtContent->rect().sizeDelta = {kItemWidth * static_cast<float>(list.size()), kListHeight};
  _rtContent->rect().anchoredPosition.x = 0.f;
  if (!_prefPanelCloth) return;
  for (std::size_t k = 0; k < list.size(); ++k) {
    UIPanelClothItem* item = _prefPanelCloth(_rtContent);
    if (item == nullptr) continue;
    // Places follow k, half a card in from the left: 105, 315, 525. A card the factory could not
    // make leaves a gap and does not shift the others.
    item->node()->rect().anchoredPosition = {(static_cast<float>(k) + 0.5f) * kItemWidth, _yPos};
    item->node()->SetLocalScale({1.f, 1.f, 1.f});
    // The room and the preview are handed over before SetInfo, so they are already in place when
    // the card takes its costume.
    item->_clothRoom = this;
    item->_costume = _costume;
    item->SetInfo(list[k]);
    _listItem.push_back(item);
  }
}

void UIClothRoom::OnClickSelectTap(int i_index) {
  if (i_index < 0 || i_index >= kTabs) return;
  UIPopupManager::PlayClickSound();
  if (_objReadyText != nullptr) _objReadyText->SetActive(false);
  // What was tried on goes back to what she wears.
  if (_costume != nullptr) _costume->Load();
  if (i_index < 3) {
    // Slot values run one ahead of the tabs: tab 0 lists slot 1, tab 2 lists slot 3.
    InitScrollView(static_cast<PARTTYPE>(i_index + 1));
  } else {
    if (_rtContent != nullptr) {
      for (engine::Node* child : _rtContent->children()) engine::World::Destroy(child);
      _rtContent->rect().sizeDelta = {0.f, kListHeight};
    }
    _listItem.clear();
    if (_objReadyText != nullptr) _objReadyText->SetActive(true);
  }
  for (std::size_t i = 0; i < _imageBack.size(); ++i) {
    if (_imageBack[i] != nullptr) _imageBack[i]->color = _colorButton[static_cast<int>(i) == i_index ? 0 : 1];
  }
}

void UIClothRoom::OnClickBuy() {
  ShowIndicator(true);
  for (UIPanelClothItem* item : _listItem) item->Refresh();
}

void UIClothRoom::OnEventCostumeEnd() { ShowIndicator(false); }

void UIClothRoom::ShowIndicator(bool i_isActive) {
  if (_indicator != nullptr) _indicator->Activate(i_isActive);
}

void UIClothRoom::OnClickExit() {
  // The button and the back key both end up here. The flag is not cleared again, so a second press
  // during the 0.5 s delay neither saves nor changes the scene twice.
  if (_isLeaving) return;
  _isLeaving = true;
  UIPopupManager::PlayClickSound();
  ShowIndicator(true);
  if (UserData* user = UserData::Instance()) user->clothData().Save();
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::GAME, kBackDelay);
}

}  // namespace rb

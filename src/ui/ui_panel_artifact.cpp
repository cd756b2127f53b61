/*
 * Builds the artifact shop page and its rows. Enabling the page calls InitPanel, which throws away
 * the old rows and makes one for each listed artifact through the _prefArtifactPanel factory; each
 * row fills itself in SetInfo. A successful purchase in a row calls InitPanel again through
 * _artifactMain, so the bought artifact drops out and the count goes up. Update then follows the
 * scroll position and activates only the rows near the view.
 */
#include "ui/ui_panel_artifact.hpp"

#include "data/skill_info_manager.hpp"
#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "progression/artifact_info.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc_info.hpp"
#include "progression/merc_info_manager.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;

// Targets other than SKILL are looked up as mercenaries. A missing manager or unknown id gives an
// empty name, so the effect sentence still appears, just without its target.
std::string TargetName(const ArtifactInfo& i_info) {
  if (i_info._targetType == AT_TARGETTYPE::SKILL) {
    const SkillInfoManager* skills = SkillInfoManager::Instance();
    const SkillInfo* skill = skills != nullptr ? skills->Get(i_info._idTarget) : nullptr;
    return skill != nullptr ? skill->Name() : std::string{};
  }
  const auto* mercs = MercInfoManager::Instance();
  const MercInfo* merc = mercs != nullptr ? mercs->Get(i_info._idTarget) : nullptr;
  return merc != nullptr ? merc->Name() : std::string{};
}

// Without user data the gold reads as 0, which makes every artifact with a price above zero
// unaffordable.
double Gold() {
  const UserData* user = UserData::Instance();
  return user != nullptr ? user->Gold() : 0.0;
}

}  // namespace

// --- one row ----------------------------------------------------------------------------

UIPanelArtifact* UIPanelArtifact::Create(engine::Node* i_parent) {
  engine::Node* row = uiw::Child(i_parent, "PanelArtifact", {0.f, 1.f}, {0.f, 1.f}, {}, {600.f, 126.f});
  uiw::AddImage(row, "UI/PanelDark", panelui::kRowBack)->raycastTarget = false;
  auto* panel = row->AddComponent<UIPanelArtifact>();
  panel->_rtRoot = row;
  panel->_objRoot = row;
  panel->_imageIcon = uiw::AddImage(uiw::Child(row, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {62.f, 0.f}, {96.f, 96.f}), {},
                                    Color::white());
  panel->_imageIcon->raycastTarget = false;
  panel->_textName = uiw::AddText(uiw::Child(row, "TextName", {0.f, 1.f}, {0.f, 1.f}, {250.f, -30.f}, {250.f, 36.f}), 28,
                                  Color::white());
  panel->_textName->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  panel->_textInfo = uiw::AddText(uiw::Child(row, "TextInfo", {0.f, 1.f}, {0.f, 1.f}, {250.f, -80.f}, {250.f, 50.f}), 24,
                                  {0.f, 253.f / 255.f, 30.f / 255.f, 1.f});
  panel->_textInfo->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  engine::Node* buy = uiw::Child(row, "BtnBuy", {1.f, 0.5f}, {1.f, 0.5f}, {-88.f, 0.f}, {160.f, 106.f});
  panel->_btnBuy = uiw::AddButton(buy, "UI/Button", Color::white());
  panel->_imageBuy = buy->GetComponent<engine::ui::Image>();
  panel->_textBuy = uiw::AddText(uiw::Child(buy, "TextBuy", {0.f, 1.f}, {1.f, 1.f}, {0.f, -26.f}, {0.f, 34.f}), 26,
                                 Color::white(), engine::Localization::Get("TEXT_BUY"));
  uiw::AddImage(uiw::Child(buy, "Coin", {0.f, 0.f}, {0.f, 0.f}, {24.f, 32.f}, {30.f, 30.f}), "Image/CoinGold",
                Color::white())
      ->raycastTarget = false;
  panel->_textPrice = uiw::AddText(uiw::Child(buy, "TextPrice", {0.f, 0.f}, {1.f, 0.f}, {16.f, 32.f}, {-40.f, 34.f}),
                                   26, Color::white());
  // The handler is bound to this row, so each buy button acts on its own row's _info.
  panel->_btnBuy->onClick.Add<&UIPanelArtifact::OnClickBuy>(panel);
  return panel;
}

std::string UIPanelArtifact::EffectText(const ArtifactInfo& i_info) {
  const std::string target = TargetName(i_info);
  switch (i_info._upgradeType) {
    case AT_UPGRADETYPE::ADD:
      // An additive bonus is stored as a fraction and shown as a percentage: 0.25 becomes "25".
      // The multiplier below is shown as stored, so 2.5 stays "2.5".
      return numfmt::Substitute(engine::Localization::Get("TEXT_ARTIFACT_MERCPOWER_ADD"),
                                {target, numfmt::Plain(i_info._upgradeValue * 100.0)});
    case AT_UPGRADETYPE::MUL:
      return numfmt::Substitute(engine::Localization::Get("TEXT_ARTIFACT_MERCPOWER_MUL"),
                                {target, numfmt::Plain(i_info._upgradeValue)});
    case AT_UPGRADETYPE::NONE: break;
  }
  return {};
}

void UIPanelArtifact::SetInfo(ArtifactInfo* i_info) {
  _info = i_info;
  Refresh();
}

void UIPanelArtifact::Refresh() {
  // A purchased artifact leaves the row's texts as they were; its row disappears when InitPanel
  // rebuilds the list.
  if (_info == nullptr || _info->IsPurchased()) return;
  if (_textName != nullptr) {
    _textName->SetText(engine::Localization::Get("ARTIFACT/ARTIFACTNAME_" + _info->_name) + " " + _info->_nameTag);
  }
  if (_textInfo != nullptr) _textInfo->SetText(EffectText(*_info));
  if (_imageIcon != nullptr) _imageIcon->sprite = _info->_iconPath;
  if (_textPrice != nullptr) _textPrice->SetText(Util::GetMoneyString(_info->_price));
  // Gold exactly equal to the price is enough. The result drives both the button's interactable
  // state and the colour of its image and caption.
  const bool affordable = Gold() >= _info->_price;
  if (_btnBuy != nullptr) _btnBuy->interactable = affordable;
  const Color color = affordable ? Color::white() : numfmt::kGrey;
  if (_imageBuy != nullptr) _imageBuy->color = color;
  if (_textBuy != nullptr) _textBuy->color = color;
}

void UIPanelArtifact::OnClickBuy() {
  UIPopupManager::PlayClickSound();
  // The purchase saves itself (the gold and the artifact in one save point).
  if (_info == nullptr || !_info->Purchase()) return;
  // Has to stay the last step: InitPanel destroys the rows under _trRoot, this one among them, so
  // nothing after it may rely on this row.
  if (_artifactMain != nullptr) _artifactMain->InitPanel();
}

// --- the list ---------------------------------------------------------------------------

engine::Node* UIPanelArtifactMain::BuildPage(engine::Node* i_parent) {
  engine::Node* page = uiw::Fill(i_parent, "PageArtifact");
  auto* main = page->AddComponent<UIPanelArtifactMain>();
  engine::Node* count = uiw::Child(page, "Count", {0.f, 1.f}, {1.f, 1.f}, {0.f, -28.f}, {-40.f, 44.f});
  engine::ui::Text* label =
      uiw::AddText(uiw::Fill(count, "Label"), 26, {0.85f, 0.85f, 0.9f, 1.f}, engine::Localization::Get("TEXT_ARTIFACT_BOUGHT"));
  label->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  main->_textArtifacts = uiw::AddText(uiw::Fill(count, "TextArtifacts"), 30, panelui::kTitle);
  main->_textArtifacts->alignment = engine::ui::TextAnchor::MIDDLE_RIGHT;
  panelui::List list = panelui::MakeList(page, 60.f, 10.f, kContentWidth);
  // Until this is set, InitPanel returns at once, so enabling the component earlier builds no
  // rows.
  main->_trRoot = list.content;
  return page;
}

void UIPanelArtifactMain::OnEnable() {
  // Schedules the drop to the slow frame rate, which PanelClose undoes.
  Init_UIPanel();
  InitPanel();
}

bool UIPanelArtifactMain::IsListed(const ArtifactInfo& i_info) const {
  // _checkAll lifts the enabled and active conditions, but a purchased artifact stays out of the
  // list either way.
  return !i_info.IsPurchased() && (_checkAll || (i_info._isEnable && i_info.IsActive()));
}

void UIPanelArtifactMain::InitPanel() {
  if (_trRoot == nullptr) return;
  for (engine::Node* child : _trRoot->children()) engine::World::Destroy(child);
  _listArtifactPanel.clear();
  ArtifactInfoManager* artifacts = ArtifactInfoManager::Get();
  int bought = 0;
  int index = 0;
  if (artifacts != nullptr) {
    for (auto& [id, info] : artifacts->GetDictionary()) {
      // Counted before the filter below, because purchased artifacts are never listed and would
      // otherwise be missed.
      if (info.IsPurchased()) ++bought;
      // An unset factory yields no rows, yet the purchased count is still completed.
      if (!IsListed(info) || !_prefArtifactPanel) continue;
      UIPanelArtifact* row = _prefArtifactPanel(_trRoot);
      if (row == nullptr) continue;
      // The index advances only for rows really created, so skipped artifacts leave no gaps in the
      // list.
      row->node()->rect().anchoredPosition = {kRowX, RowY(index)};
      // Needed before any click, as the row reaches the list through this pointer after buying.
      row->_artifactMain = this;
      // The row keeps the address of the manager's entry, not a copy, so that entry must stay in
      // place while the row is in use.
      row->SetInfo(&info);
      _listArtifactPanel.push_back(row);
      ++index;
    }
  }
  // The content is as tall as its rows, so an empty list gets height zero.
  _trRoot->rect().sizeDelta = {kContentWidth, kRowHeight * static_cast<float>(index)};
  if (_textArtifacts != nullptr) _textArtifacts->SetText(Util::GetMoneyString(bought));
  // A position no real scroll should equal, so the next Update culls the new rows even if the list
  // has not moved.
  _spos = -1e9f;
}

void UIPanelArtifactMain::Update() {
  const float scroll = panelui::ScrollOf(_trRoot, kScrollOffset);
  // The visibility pass is skipped while the scroll value is unchanged.
  if (scroll == _spos) return;
  _spos = scroll;
  CullRows(scroll);
}

void UIPanelArtifactMain::CullRows(float i_scroll) {
  for (UIPanelArtifact* row : _listArtifactPanel) {
    const float y = row->node()->rect().anchoredPosition.y;
    // Rows lie at negative y, so the scroll is negated to compare. At scroll 500 a row is active
    // while its y is above -(500 + kShowBelow) and below -(500 - kShowAbove). Inactive rows remain
    // in _listArtifactPanel and keep their position, which lets them return when scrolled back.
    row->node()->SetActive(-(i_scroll + kShowBelow) < y && y < -(i_scroll - kShowAbove));
  }
}

void UIPanelArtifactMain::PanelClose() {
  UIPanel::PanelClose();
  // Records the trigger the base class has just sent to the animator.
  _anim = std::string(kCloseTrigger);
}

}  // namespace rb

/*
 * Lists revive skills page by page and keeps the rows up to date. _curPage drives both the rows
 * (InitPanel) and the header with the page number (UpdatePageInfo), so the two are called together
 * whenever the page changes. The rows are redrawn in two ways: about once a second from Update,
 * and shortly after a call to Refresh.
 */
#include "ui/ui_panel_revive_skill.hpp"

#include <limits>

#include "data/skill_info.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "progression/rebirth.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

// --- header -----------------------------------------------------------------------------

std::string UIPanelReviveHeader::IconOf(int i_index) {
  // The icon of the page's first skill, whatever the fighter's level.
  const std::vector<const SkillInfo*> skills = Rebirth::ListPage(i_index, std::numeric_limits<int>::max() / 2);
  // A page without skills gives an empty path, which UpdatePageHeader sets as the sprite as it is.
  return skills.empty() ? std::string() : skills.front()->_iconPath;
}

void UIPanelReviveHeader::UpdatePageHeader(int i_index) {
  const std::string key(Rebirth::PageKey(i_index));
  if (_textName != nullptr) _textName->SetText(engine::Localization::Get("TEXT_" + key));
  if (_textDesc != nullptr) _textDesc->SetText(engine::Localization::Get("TEXT_RTDESC_" + key));
  if (_imageIcon != nullptr) _imageIcon->sprite = IconOf(i_index);
}

// --- the list ---------------------------------------------------------------------------

void UIPanelReviveSkill::Start() {
  // OnEnable lists the rows only once this flag is set, so an enable that comes before Start does
  // not build the first page twice.
  _isStarted = true;
  _curPage = 0;
  InitPanel(_curPage + 1);
  UpdatePageInfo();
}

void UIPanelReviveSkill::OnEnable() {
  _time = 0.f;
  if (_isStarted) InitPanel(_curPage + 1);
  Refresh();
}

void UIPanelReviveSkill::Update() {
  _time += engine::Time::deltaTime();
  if (_time < kCheckTime) return;
  // Reset to zero instead of subtracting the interval, so a long frame causes one redraw, not
  // several in a row.
  _time = 0.f;
  for (UIPanelSkill* row : _listSkillPanel) row->Refresh();
}

// Types count from 1 and pages from 0: callers pass _curPage + 1, and the 1 is taken off again for
// ListPage.
void UIPanelReviveSkill::InitPanel(int i_type) {
  if (_trRoot == nullptr) return;
  for (engine::Node* child : _trRoot->children()) engine::World::Destroy(child);
  _listSkillPanel.clear();
  int index = 0;
  if (_prefSkillPanel) {
    for (const SkillInfo* info : Rebirth::ListPage(i_type - 1)) {
      UIPanelSkill* row = _prefSkillPanel(_trRoot);
      if (row == nullptr) continue;
      row->node()->rect().anchoredPosition = {kRowX, RowY(index)};
      row->_objMainPanel = this;
      row->SetInfo(info);
      _listSkillPanel.push_back(row);
      // Counts only rows that were made, so the positions stay gapless and the height fits: 3 rows
      // sit at -65, -195 and -325 in a content 390 high.
      ++index;
    }
  }
  _trRoot->rect().sizeDelta = {kContentWidth, kRowHeight * static_cast<float>(index)};
  _trRoot->rect().anchoredPosition.y = 0.f;
}

void UIPanelReviveSkill::UpdatePageInfo() {
  if (_textPage != nullptr) _textPage->SetText(std::to_string(_curPage + 1) + " / " + std::to_string(_maxPage));
  if (_header != nullptr) _header->UpdatePageHeader(_curPage);
}

void UIPanelReviveSkill::OnClickPrev() {
  UIPopupManager::PlayClickSound();
  // Wraps around: from page 0 of 6 it goes to page 5, and OnClickNext goes from 5 back to 0.
  _curPage = _curPage <= 0 ? _maxPage - 1 : _curPage - 1;
  _anim = "openLeft";
  InitPanel(_curPage + 1);
  UpdatePageInfo();
}

void UIPanelReviveSkill::OnClickNext() {
  UIPopupManager::PlayClickSound();
  _curPage = _curPage >= _maxPage - 1 ? 0 : _curPage + 1;
  _anim = "openRight";
  InitPanel(_curPage + 1);
  UpdatePageInfo();
}

// Only schedules the redraw; RefreshRows walks the row list as it is when the delay ends, so a
// page change in between is harmless.
void UIPanelReviveSkill::Refresh() { Invoke(&UIPanelReviveSkill::RefreshRows, kRefreshDelay); }

void UIPanelReviveSkill::RefreshRows() {
  for (UIPanelSkill* row : _listSkillPanel) row->Refresh();
}

// Returns true even for a null icon, so the result does not tell whether a material was set.
bool UIPanelReviveSkill::GetDefMaterial(engine::ui::Image* i_icon) {
  if (i_icon != nullptr) i_icon->material = engine::ui::UIMaterial::DEFAULT;
  return true;
}

bool UIPanelReviveSkill::GetGrayMaterial(engine::ui::Image* i_icon) {
  if (i_icon != nullptr) i_icon->material = engine::ui::UIMaterial::GREY;
  return true;
}

}  // namespace rb

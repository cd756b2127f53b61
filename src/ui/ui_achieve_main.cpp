/*
 * Builds the achievement screen and keeps its rows up to date with the progress data. Build lays
 * out the frame and the scroll list; Start then fills the list through InitPanel, which binds each
 * row to its entry in the manager's dictionary. Rows hold pointers to those entries and copy no
 * progress, so a Refresh is enough to show new values. Refreshes come from the timer in Update,
 * from opening the screen and from a claim, which goes from the row to the manager and then back
 * through the whole screen.
 */
#include "ui/ui_achieve_main.hpp"

#include <string>

#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "progression/achieve_info.hpp"
#include "progression/achieve_info_manager.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;

constexpr Color kTextDim{0.9f, 0.9f, 0.9f, 0.9f};
constexpr Color kRewardGrey{0.5f, 0.5f, 0.5f, 1.f};

// The box hangs from the parent's top-left corner, so a negative y in i_pos goes down into the
// row.
engine::ui::Text* LeftText(engine::Node* i_parent, const char* i_name, engine::Vec2 i_pos, engine::Vec2 i_size,
                           int i_fontSize) {
  engine::ui::Text* text =
      uiw::AddText(uiw::Child(i_parent, i_name, {0.f, 1.f}, {0.f, 1.f}, i_pos, i_size), i_fontSize, Color::white());
  text->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  return text;
}

}  // namespace

// --- one row ----------------------------------------------------------------------------

UIPanelAchieve* UIPanelAchieve::Create(engine::Node* i_parent) {
  engine::Node* row = uiw::Child(i_parent, "PanelAchieve", {0.f, 1.f}, {0.f, 1.f}, {}, {600.f, 108.f});
  auto* panel = row->AddComponent<UIPanelAchieve>();
  panel->_imageBack = uiw::AddImage(row, "UI/PanelDark", panelui::kRowBack);
  // The back, the icon and the reward picture take no pointer hits.
  panel->_imageBack->raycastTarget = false;
  panel->_imageIcon = uiw::AddImage(uiw::Child(row, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {56.f, 0.f}, {88.f, 88.f}), {},
                                    Color::white());
  panel->_imageIcon->raycastTarget = false;
  panel->_textName = LeftText(row, "TextName", {250.f, -24.f}, {300.f, 34.f}, 28);
  engine::Node* bar = uiw::Child(row, "SliderProgress", {0.f, 1.f}, {0.f, 1.f}, {250.f, -62.f}, {300.f, 26.f});
  panel->_slider = uiw::AddBar(bar, {0.08f, 0.08f, 0.1f, 1.f}, {0.35f, 0.85f, 0.4f, 1.f});
  panel->_textProgress = uiw::AddText(uiw::Fill(bar, "TextProgress"), 20, Color::white());
  panel->_imageReward =
      uiw::AddImage(uiw::Child(row, "RewardIcon", {0.f, 1.f}, {0.f, 1.f}, {118.f, -92.f}, {26.f, 26.f}), "Image/CoinCrystal",
                    Color::white());
  panel->_imageReward->raycastTarget = false;
  panel->_textReward = LeftText(row, "TextReward", {230.f, -92.f}, {200.f, 26.f}, 22);

  engine::Node* button = uiw::Child(row, "BtnReward", {1.f, 0.5f}, {1.f, 0.5f}, {-76.f, 0.f}, {136.f, 90.f});
  // The off colour is a starting value; Refresh tints the button once the row has its achievement.
  panel->_btnReward = uiw::AddButton(button, "UI/Button", kButtonOff, engine::Localization::Get("TEXT_ACHIEVE_CLAIM"), 28);
  panel->_imageButton = button->GetComponent<engine::ui::Image>();
  // The handler is bound to this panel, so it reads _info and _main at the time of the press;
  // SetInfo may come later.
  panel->_btnReward->onClick.Add<&UIPanelAchieve::OnClickReward>(panel);
  return panel;
}

// Neither pointer is owned: both the entry and the screen must outlive the row's use of them. The
// icon is set here because it depends on the achievement alone, while the rest changes with
// progress and is left to Refresh. With a null i_info the row keeps what it showed before.
void UIPanelAchieve::SetInfo(AchieveInfo* i_info, UIAchieveMain* i_main) {
  _info = i_info;
  _main = i_main;
  if (_info != nullptr && _imageIcon != nullptr) _imageIcon->sprite = _info->_iconPath;
  Refresh();
}

// Derives the whole look of the row from three states: still in progress, complete and claimable,
// or at the last step. Widgets are checked one by one, so a layout may leave some of them out.
void UIPanelAchieve::Refresh() {
  if (_info == nullptr) return;
  const AchieveInfo& info = *_info;
  const bool last = info.IsLevelMax();
  // At the last step IsComplete is false (and logs); it is not asked then.
  const bool complete = !last && info.IsComplete();
  const bool claimable = complete && !last;

  if (_textName != nullptr) _textName->SetText(info.Name() + "  " + std::string(info.StepNumeral()));
  if (_imageReward != nullptr) {
    _imageReward->sprite = info._rewardType == REWARDTYPE::GOLD ? "Image/CoinGold" : "Image/CoinCrystal";
    // The picture's node is hidden for a step without a reward; the amount beside it is still
    // written.
    _imageReward->node()->SetActive(info._rewardType != REWARDTYPE::NONE);
    _imageReward->color = claimable ? Color::white() : kRewardGrey;
  }
  if (_textReward != nullptr) _textReward->SetText(Util::GetMoneyString(info.RewardValue()));
  if (_slider != nullptr) _slider->SetValue(static_cast<float>(info.ProgressRate()));
  if (_textProgress != nullptr) {
    const std::string target = Util::GetMoneyString(info.AchieveValue());
    // At the last step the target stands alone; before it the text reads current/target, such as
    // 30/100 for a count of 30 towards 100.
    _textProgress->SetText(last ? target : Util::GetMoneyString(info._achieveValueCur) + "/" + target);
  }

  const Color text = claimable ? Color::white() : kTextDim;
  for (engine::ui::Text* t : {_textName, _textReward, _textProgress}) {
    if (t != nullptr) t->color = text;
  }
  if (_imageIcon != nullptr) {
    _imageIcon->material = claimable ? engine::ui::UIMaterial::DEFAULT : engine::ui::UIMaterial::GREY;
  }
  // The two back colours belong to the screen, so a row without one keeps the colour given at
  // creation.
  if (_imageBack != nullptr && _main != nullptr) _imageBack->color = complete ? _main->_colComplete : _main->_colNormal;
  if (_imageButton != nullptr) _imageButton->color = claimable ? kButtonOn : kButtonOff;
  // Below the target the button is tinted off but still takes presses, which reach Claim; it is
  // disabled at the last step.
  if (_btnReward != nullptr) _btnReward->interactable = !last;
}

// Claim changes the entry that _info points to, so redrawing afterwards shows the next state.
// Going through the screen also updates the count of finished achievements, which a row cannot
// reach by itself; without a screen the row redraws alone.
void UIPanelAchieve::OnClickReward() {
  AchieveInfoManager* achieves = AchieveInfoManager::Get();
  if (_info == nullptr || achieves == nullptr) return;
  achieves->Claim(*_info);
  if (_main != nullptr) {
    _main->Refresh();
  } else {
    Refresh();
  }
}

// --- the screen -------------------------------------------------------------------------

engine::Node* UIAchieveMain::Build(engine::Node* i_parent) {
  panelui::Frame frame = panelui::MakeFrame(i_parent, "PanelAchieve", engine::Localization::Get("MENU_ACHIEVE"));
  auto* main = frame.panel->AddComponent<UIAchieveMain>();
  main->_textCount = uiw::AddText(uiw::Child(frame.back, "TextCount", {0.f, 1.f}, {1.f, 1.f}, {0.f, -108.f}, {0.f, 36.f}),
                                  26, {0.85f, 0.85f, 0.9f, 1.f});
  panelui::List list = panelui::MakeList(frame.back, 140.f, 20.f, kContentWidth);
  // InitPanel puts the rows under this node and does nothing while it is null, so it has to be set
  // before Start runs.
  main->_trRoot = list.content;
  return frame.panel;
}

void UIAchieveMain::Start() { InitPanel(); }

void UIAchieveMain::OnEnable() {
  Init_UIPanel();
  // An enable that comes before Start finds no rows yet; InitPanel does the first refresh itself.
  if (_isBuilt) Refresh();
}

// Counts frame time and redraws once kRefreshTime is reached. The remainder is dropped, so the
// interval is one second or slightly longer.
void UIAchieveMain::Update() {
  _time += engine::Time::deltaTime();
  if (_time < kRefreshTime) return;
  _time = 0.f;
  Refresh();
}

void UIAchieveMain::InitPanel() {
  if (_trRoot == nullptr) return;
  for (engine::Node* child : _trRoot->children()) engine::World::Destroy(child);
  // The list must not keep pointers to the rows just destroyed.
  _listPanel.clear();
  AchieveInfoManager* achieves = AchieveInfoManager::Get();
  int index = 0;
  if (achieves != nullptr && _prefPanel) {
    // The reference matters: the row stores the address of the dictionary's own entry, so entries
    // must stay in place while the rows exist.
    for (auto& [id, info] : achieves->GetDictionary()) {
      UIPanelAchieve* row = _prefPanel(_trRoot);
      if (row == nullptr) continue;
      // RowY gives the middle of a row: -57 for index 0 and -171 for index 1, with rows 114 high.
      // A row that could not be made does not advance the index, so no gap is left.
      row->node()->rect().anchoredPosition = {kContentWidth * 0.5f, RowY(index)};
      row->SetInfo(&info, this);
      _listPanel.push_back(row);
      ++index;
    }
  }
  // The content is as high as its rows together, 1140 for ten of them, which gives the list its
  // scroll range.
  _trRoot->rect().sizeDelta = {kContentWidth, kRowHeight * static_cast<float>(index)};
  _isBuilt = true;
  Refresh();
}

void UIAchieveMain::Refresh() {
  int finished = 0;
  for (UIPanelAchieve* row : _listPanel) {
    row->Refresh();
    if (row->_info != nullptr && row->_info->IsLevelMax()) ++finished;
  }
  // The achievements whose every step has been claimed, of all of them.
  if (_textCount != nullptr) {
    // The total is the number of rows, not of table entries: 3 finished among 12 rows reads 3/12.
    _textCount->SetText(std::to_string(finished) + "/" + std::to_string(_listPanel.size()));
  }
}

void UIAchieveMain::PanelClose() {
  // The base class closes first; the trigger is recorded after it.
  UIPanel::PanelClose();
  _anim = std::string(kCloseTrigger);
}

}  // namespace rb

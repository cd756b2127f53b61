/*
 * Shows relics as a grid of cells with a detail area for the selected one. BuildPage creates the
 * widgets once; InitPanel then rebuilds the grid from the relic dictionary whenever the page is
 * enabled or the view mode changes, and ends by selecting the first cell. A click on a cell goes
 * to its UIRelicMain, whose Select fills the detail area and moves the shared cursor frame under
 * that cell. Because the cursor is then a child of a cell, it has to be taken back before the
 * cells are destroyed.
 */
#include "ui/ui_panel_relic.hpp"

#include <cmath>

#include "battle/game_manager.hpp"
#include "engine/enum_names.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "progression/relic_info.hpp"
#include "progression/relic_info_manager.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;

// Tint for a relic that has a count but is not collected; one without a count is drawn black.
constexpr Color kDim{0.3f, 0.3f, 0.3f, 1.f};

// A relic without an icon path falls back to the placeholder picture, so the sprite name is not
// empty.
std::string IconOf(const RelicInfo& i_info) {
  return i_info._iconPath.empty() ? std::string(UIRelicInfo::kNoIcon) : i_info._iconPath;
}

}  // namespace

// One table serves both directions, so printing and parsing cannot drift apart. A new mode needs
// an entry here and a larger size argument.
constexpr engine::EnumNames<UIRelicMain::VIEWMODE, 2> kViewModeNames{{
    {UIRelicMain::VIEWMODE::GET, "GET"},
    {UIRelicMain::VIEWMODE::ALL, "ALL"},
}};
static_assert(engine::enums::Unique(kViewModeNames));

std::string_view ToString(UIRelicMain::VIEWMODE i_value) {
  return engine::enums::Name(kViewModeNames, i_value);
}
std::optional<UIRelicMain::VIEWMODE> ParseViewMode(std::string_view i_name) {
  return engine::enums::Parse(kViewModeNames, i_name);
}
bool Parse(std::string_view i_name, UIRelicMain::VIEWMODE& o_value) {
  return engine::enums::Parse(kViewModeNames, i_name, o_value);
}

// --- one cell ---------------------------------------------------------------------------

UIRelicInfo* UIRelicInfo::Create(engine::Node* i_parent) {
  engine::Node* cell = uiw::Child(i_parent, "RelicInfo", {0.f, 1.f}, {0.f, 1.f}, {}, {104.f, 100.f});
  auto* info = cell->AddComponent<UIRelicInfo>();
  info->_btn = uiw::AddButton(cell, "UI/Slot", Color::white());
  // The button's own picture doubles as the cell background, so this lookup has to come after
  // AddButton. Refresh tints it with the grade colour.
  info->_imageBack = cell->GetComponent<engine::ui::Image>();
  info->_imageIcon = uiw::AddImage(uiw::Centred(cell, "Icon", {0.f, 6.f}, {76.f, 76.f}), kNoIcon, Color::white());
  info->_imageIcon->raycastTarget = false;
  info->_textCount = uiw::AddText(uiw::Child(cell, "TextCount", {0.f, 0.f}, {1.f, 0.f}, {0.f, 14.f}, {0.f, 26.f}), 24,
                                  Color::white());
  info->_btn->onClick.Add<&UIRelicInfo::OnClickButton>(info);
  return info;
}

// The pointer is stored, not the relic itself, so the relic must outlive the cell or be replaced
// by another SetInfo.
void UIRelicInfo::SetInfo(const RelicInfo* i_info) {
  _info = i_info;
  Refresh();
}

void UIRelicInfo::Refresh() {
  // Without a relic, or with a negative id, the cell keeps whatever it showed before.
  if (_info == nullptr || _info->_id < 0) return;
  const int count = _info->Count();
  if (_info->IsCollected()) {
    if (_imageBack != nullptr) _imageBack->color = _info->GetGradeColor();
    if (_imageIcon != nullptr) _imageIcon->color = Color::white();
  } else {
    if (_imageBack != nullptr) _imageBack->color = Color::white();
    // Three looks in all: collected is white on the grade colour, counted but not collected is
    // dim, and no count is a black silhouette.
    if (_imageIcon != nullptr) _imageIcon->color = count <= 0 ? Color::black() : kDim;
  }
  if (_imageIcon != nullptr) _imageIcon->sprite = IconOf(*_info);
  if (_textCount != nullptr) {
    _textCount->color = Color::white();
    // The level is the relic's count: a count of 3 shows Lv.3 and a count of 0 shows nothing.
    _textCount->SetText(count <= 0 ? std::string{} : "<size=18>Lv.</size>" + std::to_string(count));
  }
}

void UIRelicInfo::OnClickButton() {
  UIPopupManager::PlayClickSound();
  // A cell used outside the relic screen has no owner and only plays the click sound.
  if (_relicMain != nullptr) _relicMain->Select(this);
}

// --- the screen -------------------------------------------------------------------------

engine::Node* UIRelicMain::BuildPage(engine::Node* i_parent) {
  engine::Node* page = uiw::Fill(i_parent, "PageRelic");
  auto* main = page->AddComponent<UIRelicMain>();

  // Detail area at the top: icon, name, level, description.
  engine::Node* detail = uiw::Child(page, "Detail", {0.f, 1.f}, {1.f, 1.f}, {0.f, -110.f}, {-30.f, 200.f});
  main->_imageBack = uiw::AddImage(detail, "UI/PanelDark", Color::white());
  main->_imageBack->raycastTarget = false;
  main->_imageIcon = uiw::AddImage(uiw::Child(detail, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {90.f, 10.f}, {130.f, 130.f}),
                                   UIRelicInfo::kNoIcon, Color::white());
  main->_imageIcon->raycastTarget = false;
  main->_textCount = uiw::AddText(uiw::Child(detail, "TextCount", {0.f, 0.f}, {0.f, 0.f}, {90.f, 24.f}, {150.f, 30.f}),
                                  26, Color::white());
  main->_textName = uiw::AddText(uiw::Child(detail, "TextName", {0.f, 1.f}, {1.f, 1.f}, {90.f, -34.f}, {-220.f, 40.f}),
                                 32, Color::white());
  main->_textName->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  // Stretched inside the 200 high detail plate with a height delta of -70, which leaves 130 for
  // the description below the name.
  main->_textInfo = uiw::AddText(uiw::Child(detail, "TextInfo", {0.f, 0.f}, {1.f, 1.f}, {90.f, -30.f}, {-220.f, -70.f}),
                                 24, {0.85f, 0.9f, 1.f, 1.f});
  main->_textInfo->alignment = engine::ui::TextAnchor::UPPER_LEFT;
  main->_textInfo->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  main->_textRelicLevel = uiw::AddText(uiw::Child(page, "TextRelicLevel", {0.f, 1.f}, {1.f, 1.f}, {0.f, -236.f},
                                                  {-40.f, 36.f}), 30, panelui::kTitle);
  main->_textRelicLevel->alignment = engine::ui::TextAnchor::MIDDLE_RIGHT;

  // Mode buttons: collected only, or every relic.
  engine::Node* modes = uiw::Child(page, "Modes", {0.f, 1.f}, {0.5f, 1.f}, {0.f, -236.f}, {-20.f, 56.f});
  main->_trModeButton_Cursor = uiw::Child(modes, "Cursor", {0.f, 0.f}, {0.f, 0.f}, {}, {140.f, 6.f});
  uiw::AddImage(main->_trModeButton_Cursor, "UI/BarFill", panelui::kTitle)->raycastTarget = false;
  static constexpr const char* kModeTerms[2] = {"TEXT_RELIC_GET", "TEXT_RELIC_ALL"};
  for (int i = 0; i < 2; ++i) {
    // Each button is centred on its half of the strip: 0.25 for the first and 0.75 for the second.
    // MoveModeCursor reads these anchors back.
    const float x = 0.25f + 0.5f * static_cast<float>(i);
    engine::Node* node = uiw::Child(modes, i == 0 ? "BtnGet" : "BtnAll", {x, 0.5f}, {x, 0.5f}, {}, {140.f, 52.f});
    engine::ui::Button* button =
        uiw::AddButton(node, "UI/Tab", {0.45f, 0.45f, 0.55f, 1.f}, engine::Localization::Get(kModeTerms[i]), 26);
    if (i == 0) {
      button->onClick.Add<&UIRelicMain::OnClickItemGet>(main);
    } else {
      button->onClick.Add<&UIRelicMain::OnClickItemAll>(main);
    }
    // The slot must match the index the click handlers pass to SetViewMode: 0 for GET, 1 for ALL.
    main->_trModeButton[static_cast<std::size_t>(i)] = node;
  }

  panelui::List list = panelui::MakeList(page, 270.f, 10.f, kContentWidth);
  main->_trRoot = list.content;
  main->_objTextNoRelic = uiw::Child(list.view, "TextNoRelic", {0.f, 1.f}, {1.f, 1.f}, {0.f, -90.f}, {-40.f, 80.f});
  // Two lines when one is not enough.
  uiw::AddText(main->_objTextNoRelic, 28, {0.8f, 0.8f, 0.85f, 1.f}, engine::Localization::Get("TEXT_NORELIC"))
      ->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  // Hidden until InitPanel finds that no relic passes the current mode.
  main->_objTextNoRelic->SetActive(false);

  engine::Node* cursor = uiw::Centred(page, "Cursor", {}, {110.f, 106.f});
  // One frame is shared by all cells. At 110 by 106 it stands out 3 on each side of a 104 by 100
  // cell.
  main->_imageCursor = uiw::AddImage(cursor, "UI/Frame", Color::white());
  main->_imageCursor->raycastTarget = false;
  cursor->SetActive(false);
  // Index 0 belongs to GET, the initial value of _viewMode, so marker and list agree from the
  // start.
  main->MoveModeCursor(0);
  return page;
}

// The grid is rebuilt on each enable, so relics gained while the page was hidden appear. The relic
// level reads 0 when there is no user data.
void UIRelicMain::OnEnable() {
  Init_UIPanel();
  InitPanel();
  const UserData* user = UserData::Instance();
  const int level = user != nullptr ? user->charData().RelicLevel() : 0;
  if (_textRelicLevel != nullptr) {
    _textRelicLevel->SetText("<size=24>" + engine::Localization::Get("TEXT_RELICLEVEL") + " : </size>" +
                             std::to_string(level));
  }
}

bool UIRelicMain::Passes(const RelicInfo& i_info) const {
  return _viewMode == VIEWMODE::ALL || i_info.IsCollected();
}

float UIRelicMain::ContentHeight(int i_count) {
  // Rounds up to whole rows. With 5 columns, 12 relics give (12 + 4) / 5 = 3 rows and a height of
  // 3 * 111 + 20 = 353; no relics give 0.
  const int rows = (i_count + kColumns - 1) / kColumns;
  return rows > 0 ? static_cast<float>(rows) * kRowHeight + kMargin : 0.f;
}

void UIRelicMain::InitPanel() {
  // The cursor lives under the cells it marks: take it back before they go.
  if (_imageCursor != nullptr) {
    _imageCursor->node()->SetParent(node());
    _imageCursor->node()->SetActive(false);
  }
  // Both selection pointers are dropped together with the cells, since _selPanel would otherwise
  // point to a destroyed one.
  _selInfo = nullptr;
  _selPanel = nullptr;
  if (_trRoot != nullptr) {
    for (engine::Node* child : _trRoot->children()) engine::World::Destroy(child);
  }
  _listRelicPanel.clear();

  RelicInfoManager* relics = RelicInfoManager::Get();
  int count = 0;
  if (relics != nullptr) {
    // Counted in a pass of its own, because the content height is set before the cells are made.
    for (const auto& [id, info] : relics->GetDictionary()) count += Passes(info) ? 1 : 0;
  }
  if (_trRoot != nullptr) {
    _trRoot->rect().sizeDelta = {kContentWidth, ContentHeight(count)};
    // Scrolls back to the top, as an offset from a longer list could lie past the end of a shorter
    // one.
    _trRoot->rect().anchoredPosition.y = 0.f;
  }
  if (relics != nullptr && _trRoot != nullptr && _prefRelicPanel) {
    int index = 0;
    for (const auto& [id, info] : relics->GetDictionary()) {
      if (!Passes(info)) continue;
      UIRelicInfo* cell = _prefRelicPanel(_trRoot);
      // The index grows only for cells that were made, so a factory that returns null leaves no
      // hole in the grid.
      if (cell == nullptr) continue;
      // Fills row by row: index 7 is column 2 of row 1, at x = 2.5 * 114 + 20 = 305 and y = -20 -
      // 1.5 * 110 = -185.
      cell->node()->rect().anchoredPosition = {CellX(index % kColumns), CellY(index / kColumns)};
      cell->_relicMain = this;
      // The cell points into the manager's dictionary, so that entry has to stay in place while
      // the grid exists.
      cell->SetInfo(&info);
      _listRelicPanel.push_back(cell);
      ++index;
    }
  }

  if (_listRelicPanel.empty()) {
    if (_objTextNoRelic != nullptr) _objTextNoRelic->SetActive(true);
    if (_textName != nullptr) _textName->SetText({});
    if (_textInfo != nullptr) _textInfo->SetText({});
    if (_textCount != nullptr) _textCount->SetText({});
    // There is no selection to draw, so the icon is made transparent. The other branch makes it
    // visible again.
    if (_imageIcon != nullptr) _imageIcon->color = Color::clear();
  } else {
    if (_objTextNoRelic != nullptr) _objTextNoRelic->SetActive(false);
    if (_imageCursor != nullptr) _imageCursor->node()->SetActive(true);
    if (_imageIcon != nullptr) _imageIcon->color = Color::white();
    // The first cell is selected after every rebuild, so an earlier selection does not survive a
    // mode change.
    Select(_listRelicPanel.front());
  }

  // Runs on mode changes as well as on opening, because both go through InitPanel.
  if (GameManager* game = GameManager::Instance()) game->InitPowerEffect();
}

void UIRelicMain::Select(UIRelicInfo* i_cell) {
  if (i_cell == nullptr || i_cell->_info == nullptr) return;
  _selPanel = i_cell;
  _selInfo = i_cell->_info;
  const int count = _selInfo->Count();
  const std::string name = _selInfo->Name();
  const std::string info = _selInfo->GetInfoText();
  if (_textName != nullptr) {
    // An unowned relic can be selected, but its name and description are masked and its icon is
    // blacked out.
    _textName->SetText(count <= 0 ? numfmt::Mask(name) : name);
    _textName->color = Color::white();
  }
  if (_textInfo != nullptr) _textInfo->SetText(count <= 0 ? numfmt::Mask(info) : info);
  if (_imageBack != nullptr) _imageBack->color = Color::white();
  if (_imageIcon != nullptr) {
    _imageIcon->color = count <= 0 ? Color::black() : Color::white();
    _imageIcon->sprite = IconOf(*_selInfo);
  }
  if (_textCount != nullptr) _textCount->SetText(count <= 0 ? std::string{} : "<size=22>Lv.</size>" + std::to_string(count));
  if (_imageCursor != nullptr) {
    _imageCursor->color = Color::white();
    engine::Node* cursor = _imageCursor->node();
    cursor->SetParent(i_cell->node());
    engine::RectData& r = cursor->rect();
    // Anchors, offset and local position are all set again, so the frame is centred on the new
    // cell whatever placement it had under its former parent.
    r.anchorMin = r.anchorMax = {0.5f, 0.5f};
    r.anchoredPosition = {};
    cursor->SetLocalPosition({});
    cursor->SetActive(true);
  }
}

void UIRelicMain::SetViewMode(VIEWMODE i_mode, int i_buttonIndex) {
  UIPopupManager::PlayClickSound();
  _viewMode = i_mode;
  // InitPanel filters through Passes, which reads _viewMode, so the mode has to be stored first.
  InitPanel();
  MoveModeCursor(i_buttonIndex);
}

void UIRelicMain::MoveModeCursor(int i_buttonIndex) {
  if (_trModeButton_Cursor == nullptr || i_buttonIndex < 0 || i_buttonIndex >= 2) return;
  if (engine::Node* button = _trModeButton[static_cast<std::size_t>(i_buttonIndex)]) {
    engine::RectData& cursor = _trModeButton_Cursor->rect();
    // Only the horizontal anchors are copied from the button. The vertical ones stay at 0, which
    // keeps the marker on the lower edge of the strip.
    cursor.anchorMin = {button->rect().anchorMin.x, 0.f};
    cursor.anchorMax = {button->rect().anchorMax.x, 0.f};
  }
}

void UIRelicMain::PanelClose() {
  UIPanel::PanelClose();
  _anim = std::string(kCloseTrigger);
}

}  // namespace rb

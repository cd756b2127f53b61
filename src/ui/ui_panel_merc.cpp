/*
 * Lays out the list and its bundle buttons once in Build, then recreates the rows each time the
 * panel is enabled. Update refreshes them on a timer and, when the scroll position has changed,
 * hides those out of range. The chosen bundle size is held here and handed to the rows by
 * InitPanel and Refresh, so they follow the buttons.
 */
#include "ui/ui_panel_merc.hpp"

#include "engine/animator.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/world.hpp"
#include "progression/merc.hpp"
#include "progression/merc_manager.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

engine::Node* UIPanelMercMain::Build(engine::Node* i_parent) {
  panelui::Frame frame = panelui::MakeFrame(i_parent, "PanelMerc", engine::Localization::Get("MENU_MERC"));
  auto* main = frame.panel->AddComponent<UIPanelMercMain>();
  panelui::List list = panelui::MakeList(frame.back, 90.f, 130.f, kContentWidth);
  main->_trRoot = list.content;

  // Bundle buttons along the bottom: x1, x10, x100.
  static constexpr const char* kCaptions[3] = {"x1", "x10", "x100"};
  for (int i = 0; i < 3; ++i) {
    engine::Node* node = uiw::Child(frame.back, "BtnBundle" + std::to_string(i), {0.5f, 0.f}, {0.5f, 0.f},
                                    {-200.f + 200.f * static_cast<float>(i), 64.f}, {180.f, 96.f});
    // The first button starts with the selected picture, matching the default bundle type ONE.
    engine::ui::Button* button = uiw::AddButton(node, main->_sprBundle[i == 0 ? 0 : 1], {0.95f, 0.6f, 0.18f, 1.f},
                                                kCaptions[i], 34);
    main->_imageBundle[static_cast<std::size_t>(i)] = node->GetComponent<engine::ui::Image>();
    button->onClick.Add(main, [main, i] { main->OnClickBundleType(i); });
  }
  return frame.panel;
}

void UIPanelMercMain::OnEnable() {
  Init_UIPanel();
  _timeRefresh = 0.f;
  InitPanel();
}

void UIPanelMercMain::InitPanel() {
  if (_trRoot == nullptr) return;
  for (engine::Node* child : _trRoot->children()) engine::World::Destroy(child);
  _listMercPanel.clear();
  const MercManager* mercs = MercManager::Instance();
  int index = 0;
  if (mercs != nullptr) {
    for (const Merc* merc : mercs->List()) {
      if (merc == nullptr || merc->Info() == nullptr || !_prefMercPanel) continue;
      UIPanelMerc* row = _prefMercPanel(_trRoot);
      if (row == nullptr) continue;
      // The index counts rows made, not entries read, so a skipped mercenary leaves no gap: the
      // first two rows sit at -70 and -210.
      row->node()->rect().anchoredPosition = {kRowX, RowY(index)};
      row->_mercMain = this;
      row->SetInfo(merc->Info(), _bundleType);
      _listMercPanel.push_back(row);
      ++index;
    }
  }
  _trRoot->rect().sizeDelta = {kContentWidth, kRowHeight * static_cast<float>(index)};
  // The next frame culls against wherever the list now is.
  _spos = -1e9f;
}

void UIPanelMercMain::Refresh() {
  for (UIPanelMerc* row : _listMercPanel) row->Refresh(_bundleType);
}

void UIPanelMercMain::OnClickBundleType(int i_index) {
  UIPopupManager::PlayClickSound();
  // An index outside 0 to 2 keeps the current choice; the pictures and rows are still brought up
  // to date.
  if (i_index >= 0 && i_index <= 2) _bundleType = static_cast<BUNDLE_TYPE>(i_index);
  const auto selected = static_cast<int>(_bundleType);
  for (std::size_t i = 0; i < _imageBundle.size(); ++i) {
    if (_imageBundle[i] != nullptr) _imageBundle[i]->sprite = _sprBundle[static_cast<int>(i) == selected ? 0 : 1];
  }
  Refresh();
}

void UIPanelMercMain::Update() {
  _timeRefresh += engine::Time::deltaTime();
  if (_timeRefresh >= kRefreshTime) {
    Refresh();
    _timeRefresh = 0.f;
  }
  const float scroll = panelui::ScrollOf(_trRoot, kScrollOffset);
  // Culling walks the whole list, so it runs only when the position has moved or InitPanel has
  // reset _spos.
  if (scroll != _spos) {
    _spos = scroll;
    CullRows(scroll);
  }
}

// Rows lie at negative y, further down the list being lower. Unscrolled, i_scroll is 0 + 500, so
// rows with y between -1000 and 0 show: indices 0 to 6 (-70 to -910), while index 7 at -1050 is
// hidden.
void UIPanelMercMain::CullRows(float i_scroll) {
  for (UIPanelMerc* row : _listMercPanel) {
    const float y = row->node()->rect().anchoredPosition.y;
    row->node()->SetActive(-(i_scroll + kShowRange) < y && y < -(i_scroll - kShowRange));
  }
}

void UIPanelMercMain::PanelClose() {
  UIPanel::PanelClose();
  _anim = std::string(kCloseTrigger);
}

}  // namespace rb

#pragma once
// UIPanelMercMain: the mercenary list. Every mercenary of the table gets a row; three
// bundle buttons choose whether a buy press buys 1, 10 or 100 levels. Rows refresh every
// 5 s and after every purchase; rows far outside the view are hidden while scrolling.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ui/ui_merc_item.hpp"
#include "ui/ui_panel.hpp"

namespace engine {
class Node;
namespace ui {
class Image;
}
}  // namespace engine

namespace rb {

class UIPanelMercMain : public UIPanel {
 public:
  static constexpr float kRowHeight = 140.f;
  static constexpr float kRowX = 304.f;
  static constexpr float kContentWidth = 608.f;
  static constexpr float kRefreshTime = 5.f;
  // Rows within this distance of the scroll position stay shown.
  static constexpr float kShowRange = 500.f;
  // The list's scroll position is the content's anchored y plus this.
  static constexpr float kScrollOffset = 500.f;

  // The whole panel under i_parent (hidden by the caller).
  static engine::Node* Build(engine::Node* i_parent);

  void OnEnable() override;
  void Update() override;

  // Rebuilds the rows from the mercenary table.
  void InitPanel();
  void Refresh();
  void OnClickBundleType(int i_index);
  void PanelClose() override;

  // Where the i-th row sits in the content.
  static float RowY(int i_index) { return -kRowHeight * static_cast<float>(i_index) - kRowHeight * 0.5f; }
  // Shows only the rows near the scroll position.
  void CullRows(float i_scroll);

  // Makes one row under the content (the row template).
  std::function<UIPanelMerc*(engine::Node* i_parent)> _prefMercPanel = &UIPanelMerc::Create;
  engine::Node* _trRoot = nullptr;
  std::vector<UIPanelMerc*> _listMercPanel;
  BUNDLE_TYPE _bundleType = BUNDLE_TYPE::ONE;
  // The animator's last trigger ("close").
  std::string _anim;
  float _timeRefresh = 0.f;
  std::array<engine::ui::Image*, 3> _imageBundle{};
  // Selected, not selected.
  std::array<std::string, 2> _sprBundle{"UI/Tab", "UI/Slot"};
  float _spos = -1e9f;
};

}  // namespace rb

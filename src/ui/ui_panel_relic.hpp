#pragma once
// The relic screen: UIRelicMain shows a grid of the collected relics (or of every relic)
// and the selected relic's details; a relic not owned shows dark with its name and
// description masked. UIRelicInfo is one grid cell.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.hpp"
#include "ui/ui_panel.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class RelicInfo;
class UIRelicMain;

class UIRelicInfo : public engine::Behaviour {
 public:
  static constexpr const char* kNoIcon = "Image/RelicNone";

  // A cell of the default layout under i_parent.
  static UIRelicInfo* Create(engine::Node* i_parent);

  void SetInfo(const RelicInfo* i_info);
  void Refresh();
  void OnClickButton();

  UIRelicMain* _relicMain = nullptr;
  const RelicInfo* _info = nullptr;
  engine::ui::Image* _imageBack = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Text* _textCount = nullptr;
  engine::ui::Button* _btn = nullptr;
};

class UIRelicMain : public UIPanel {
 public:
  enum class VIEWMODE : int32_t { GET = 0, ALL = 1 };

  static constexpr int kColumns = 5;
  static constexpr float kCellStepX = 114.f;
  static constexpr float kCellStepY = 110.f;
  static constexpr float kRowHeight = 111.f;
  static constexpr float kMargin = 20.f;
  static constexpr float kContentWidth = 608.f;

  static engine::Node* BuildPage(engine::Node* i_parent);

  void OnEnable() override;

  void InitPanel();
  void Select(UIRelicInfo* i_cell);
  void SetViewMode(VIEWMODE i_mode, int i_buttonIndex);
  void OnClickItemGet() { SetViewMode(VIEWMODE::GET, 0); }
  void OnClickItemAll() { SetViewMode(VIEWMODE::ALL, 1); }
  void PanelClose() override;

  // Where the cell of column c and row r sits in the grid.
  static float CellX(int i_column) { return (static_cast<float>(i_column) + 0.5f) * kCellStepX + kMargin; }
  static float CellY(int i_row) { return -kMargin - (static_cast<float>(i_row) + 0.5f) * kCellStepY; }
  // Every row of the grid fits, the last partial one included.
  static float ContentHeight(int i_count);
  bool Passes(const RelicInfo& i_info) const;

  VIEWMODE _viewMode = VIEWMODE::GET;
  std::function<UIRelicInfo*(engine::Node* i_parent)> _prefRelicPanel = &UIRelicInfo::Create;
  engine::Node* _trRoot = nullptr;
  std::vector<UIRelicInfo*> _listRelicPanel;
  const RelicInfo* _selInfo = nullptr;
  UIRelicInfo* _selPanel = nullptr;
  engine::Node* _objTextNoRelic = nullptr;
  std::array<engine::Node*, 2> _trModeButton{};
  engine::Node* _trModeButton_Cursor = nullptr;
  engine::ui::Text* _textName = nullptr;
  engine::ui::Text* _textInfo = nullptr;
  engine::ui::Text* _textCount = nullptr;
  engine::ui::Image* _imageBack = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  engine::ui::Image* _imageCursor = nullptr;
  engine::ui::Text* _textRelicLevel = nullptr;
  // The animator's last trigger ("close").
  std::string _anim;

 private:
  void MoveModeCursor(int i_buttonIndex);
};

std::string_view ToString(UIRelicMain::VIEWMODE i_value);
std::optional<UIRelicMain::VIEWMODE> ParseViewMode(std::string_view i_name);
bool Parse(std::string_view i_name, UIRelicMain::VIEWMODE& o_value);

}  // namespace rb

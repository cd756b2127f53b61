#pragma once
// UILeaderboard: the game's own leaderboard screen over the game services: for each of the
// four boards, the player's best score and when it was set, and the player's rank among
// the profiles that reported to the board on this machine. Only scores the service holds
// are shown; a board without one says so.
#include <array>
#include <string>

#include "ui/ui_panel.hpp"

namespace engine {
class Node;
namespace ui {
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UILeaderboard : public UIPanel {
 public:
  static constexpr int kBoards = 4;

  struct Row {
    engine::ui::Text* name = nullptr;
    engine::ui::Text* best = nullptr;
    engine::ui::Text* when = nullptr;
    engine::ui::Text* rank = nullptr;
  };

  static engine::Node* Build(engine::Node* i_parent);

  void OnEnable() override;
  void PanelClose() override;

  // Reads the four boards again.
  void Refresh();
  // "2026-12-24 16:05" in local time; empty for 0.
  static std::string WhenText(int64_t i_unixMs);

  std::array<Row, kBoards> _rows{};
  engine::ui::Text* _textNotice = nullptr;
  std::string _anim;
};

}  // namespace rb

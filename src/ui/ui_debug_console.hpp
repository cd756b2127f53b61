#pragma once
// UIDebugConsole: an on-screen log. While enabled it hears every log line and keeps it; its
// panel shows them in a scroll list. The console key (Backspace) shows and hides the panel,
// a 3-second press anywhere opens it, and a shake can too where the device reports one.
// The text is rebuilt only when something changed and only while the console is visible.
#include <cstdint>
#include <memory>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/math.hpp"

namespace engine {
class Node;
namespace ui {
class Text;
}
}  // namespace engine

namespace rb {

class UIDebugConsole : public engine::Behaviour {
 public:
  // The texts are the console's own copies, kept in large blocks (a line costs no
  // allocation of its own); valid for as long as the entry is kept.
  struct Log {
    std::string_view message;
    std::string_view stackTrace;
    engine::LogType type = engine::LogType::LOG;
  };

  static constexpr float kContentWidth = 610.f;
  static constexpr float kLineHeight = 20.f;
  static constexpr float kOpenPressVisible = 1.f;
  static constexpr float kOpenPressHidden = 3.f;
  static constexpr int kSortOrder = 900;  // below the popups, so its alerts show in front

  // A kept console canvas with the panel (hidden) and, when i_withCheats, a button that
  // opens the cheat panel. Returns the console.
  static UIDebugConsole* Build(bool i_withCheats);

  void Clear();
  void ToggleCollapse();
  void ToggleViewStackTrace();
  void HandleLog(std::string_view i_message, std::string_view i_stackTrace, engine::LogType i_type);
  void TrimExcessLogs();
  // The text as it would be rebuilt now; the number of lines it counts.
  std::string BuildText(int& o_lines) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  bool IsPanelShown() const;
  const std::vector<Log>& Logs() const { return logs; }

  engine::Key toggleKey = engine::Key::BACKSPACE;
  engine::Node* _objPanelDebug = nullptr;
  engine::Node* _rtContent = nullptr;
  engine::ui::Text* _text = nullptr;
  bool shakeToOpen = false;
  float shakeAcceleration = 3.f;
  bool restrictLogCount = false;
  int32_t maxLogs = 1000;
  std::vector<Log> logs;
  engine::Vec2 scrollPosition{};
  bool visible = false;
  bool _isRefresh = true;
  bool collapse = false;
  bool _isViewStackTrace = false;
  float _timeTouch = 0.f;
  // The device's acceleration, in g; none on a device without a sensor.
  std::function<engine::Vec3()> _acceleration;

 private:
  void ShowPanel(bool i_show);
  void RebuildText();
  // A copy of i_text in the text blocks.
  std::string_view Keep(std::string_view i_text);
  // Moves the kept entries' texts into fresh blocks once dropped entries hold most of them.
  void CompactTexts();
  int _listener = 0;
  std::vector<std::unique_ptr<char[]>> _textBlocks;
  std::size_t _blockSize = 0;
  std::size_t _blockUsed = 0;
  std::size_t _storedBytes = 0;  // in the blocks, dropped entries' texts included
  std::size_t _liveBytes = 0;    // of the kept entries
};

}  // namespace rb

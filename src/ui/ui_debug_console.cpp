/*
 * Collects log lines into its own storage and shows them as one text in a scrolling panel. A
 * listener, held while the component is enabled, feeds HandleLog, which copies the text, trims old
 * entries and marks the display stale. Update handles the ways to open the panel and rebuilds the
 * text only when it is both stale and visible. Entries hold views into shared text blocks, so
 * entries and blocks must be dropped or moved together. The byte counters decide when the blocks
 * are worth repacking.
 */
#include "ui/ui_debug_console.hpp"

#include <algorithm>

#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "ui/ui_close_button.hpp"
#include "ui/ui_panel_cheat.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;
using engine::Node;

const Color kButtonColor{0.35f, 0.4f, 0.5f, 1.f};

// Places a button from the panel's bottom left corner. Callers step i_x by 165, which is the 150
// width plus a gap of 15.
engine::ui::Button* AddToolButton(Node* i_parent, const std::string& i_name, float i_x, const std::string& i_caption) {
  Node* node = uiw::Child(i_parent, i_name, {0.f, 0.f}, {0.f, 0.f}, {i_x, 60.f}, {150.f, 80.f});
  return uiw::AddButton(node, "UI/Button", kButtonColor, i_caption, 26);
}

}  // namespace

UIDebugConsole* UIDebugConsole::Build(bool i_withCheats) {
  Node* canvas = uiw::NewCanvas("DebugConsoleCanvas", kSortOrder);
  engine::World::DontDestroyOnLoad(canvas);
  auto* console = canvas->AddComponent<UIDebugConsole>();
  // The limit is off by default. Without it the entries and their text blocks would grow for as
  // long as the program logs.
  console->restrictLogCount = true;

  Node* panel = uiw::Fill(canvas, "PanelDebug");
  uiw::AddImage(panel, {}, {0.f, 0.f, 0.f, 0.82f});
  uiw::AddText(uiw::Child(panel, "Title", {0.f, 1.f}, {1.f, 1.f}, {0.f, -46.f}, {-160.f, 60.f}), 36,
               {1.f, 0.82f, 0.25f, 1.f}, "Console");
  Node* close = uiw::Child(panel, "BtnClose", {1.f, 1.f}, {1.f, 1.f}, {-56.f, -46.f}, {80.f, 80.f});
  uiw::AddButton(close, "UI/Close", {0.85f, 0.3f, 0.25f, 1.f});
  close->AddComponent<UICloseButton>()->Setup(nullptr, panel);

  Node* view = uiw::Child(panel, "View", {0.f, 0.f}, {1.f, 1.f}, {0.f, 20.f}, {-40.f, -260.f});
  uiw::AddImage(view, {}, {0.1f, 0.1f, 0.12f, 0.9f});
  Node* content = uiw::Child(view, "Content", {0.5f, 1.f}, {0.5f, 1.f}, {}, {kContentWidth, 0.f});
  content->rect().pivot = {0.5f, 1.f};
  // Content scrolled out of the view is cut at its edges.
  view->AddComponent<engine::ui::RectMask>();
  auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  engine::ui::Text* text = uiw::AddText(uiw::Fill(content, "Text"), 18, Color::white());
  text->alignment = engine::ui::TextAnchor::UPPER_LEFT;
  // Log lines may contain markup characters, which must show as written.
  text->richText = false;
  console->_rtContent = content;
  console->_text = text;
  console->_objPanelDebug = panel;

  AddToolButton(panel, "BtnClear", 100.f, "Clear")->onClick.Add<&UIDebugConsole::Clear>(console);
  AddToolButton(panel, "BtnCollapse", 265.f, "Collapse")->onClick.Add<&UIDebugConsole::ToggleCollapse>(console);
  AddToolButton(panel, "BtnStack", 430.f, "Stack")->onClick.Add<&UIDebugConsole::ToggleViewStackTrace>(console);
  if (i_withCheats) {
    Node* cheat = UIPanelCheat::Build(canvas);
    AddToolButton(panel, "BtnCheat", 595.f, "Cheat")->onClick.Add(console, [cheat] {
      UIPopupManager::PlayClickSound();
      cheat->SetActive(true);
    });
  }
  // Only the panel is hidden. The console sits on the canvas, so it keeps hearing log lines and
  // watching for the opening press meanwhile.
  panel->SetActive(false);
  return console;
}

void UIDebugConsole::OnEnable() {
  // A listener id of 0 means not listening. The check keeps a repeated enable from registering
  // twice and storing each line twice.
  if (_listener != 0) return;
  _listener = engine::LogHub::AddListener(
      [this](engine::LogType i_type, std::string_view i_message) { HandleLog(i_message, {}, i_type); });
}

void UIDebugConsole::OnDisable() {
  if (_listener == 0) return;
  engine::LogHub::RemoveListener(_listener);
  _listener = 0;
}

void UIDebugConsole::HandleLog(std::string_view i_message, std::string_view i_stackTrace, engine::LogType i_type) {
  const std::string_view message = Keep(i_message);
  const std::string_view stackTrace = Keep(i_stackTrace);
  logs.push_back(Log{message, stackTrace, i_type});
  _liveBytes += message.size() + stackTrace.size();
  TrimExcessLogs();
  _isRefresh = true;
}

// Appends a copy to the last block and returns a view of it. A text that does not fit starts a new
// block and the rest of the old one stays unused. A text longer than 64 KB, say 100000 bytes, gets
// a block of exactly its own size. Empty text takes no space.
std::string_view UIDebugConsole::Keep(std::string_view i_text) {
  if (i_text.empty()) return {};
  // Large blocks, never moved: an entry's view stays good while the block lives.
  constexpr std::size_t kBlockBytes = std::size_t{64} * 1024;
  if (_textBlocks.empty() || _blockSize - _blockUsed < i_text.size()) {
    _blockSize = std::max(kBlockBytes, i_text.size());
    _textBlocks.push_back(std::make_unique<char[]>(_blockSize));
    _blockUsed = 0;
  }
  char* at = _textBlocks.back().get() + _blockUsed;
  std::copy(i_text.begin(), i_text.end(), at);
  _blockUsed += i_text.size();
  _storedBytes += i_text.size();
  return {at, i_text.size()};
}

void UIDebugConsole::CompactTexts() {
  // The old blocks must live until the loop ends, because each entry's view still points into them
  // while Keep copies it. They are freed when this local goes out of scope.
  std::vector<std::unique_ptr<char[]>> old = std::move(_textBlocks);
  _textBlocks.clear();
  _blockSize = 0;
  _blockUsed = 0;
  _storedBytes = 0;
  for (Log& entry : logs) {
    entry.message = Keep(entry.message);
    entry.stackTrace = Keep(entry.stackTrace);
  }
}

void UIDebugConsole::TrimExcessLogs() {
  // A negative maxLogs means no limit, just as restrictLogCount being off does.
  if (!restrictLogCount || maxLogs < 0) return;
  if (logs.size() <= static_cast<std::size_t>(maxLogs)) return;
  const auto excess = static_cast<std::ptrdiff_t>(logs.size() - static_cast<std::size_t>(maxLogs));
  // The sizes are taken off before the erase, while the entries can still be read.
  for (auto it = logs.begin(); it != logs.begin() + excess; ++it) _liveBytes -= it->message.size() + it->stackTrace.size();
  logs.erase(logs.begin(), logs.begin() + excess);
  // The dropped texts stay in their blocks until they are most of what the blocks hold.
  if (_storedBytes > 2 * _liveBytes + std::size_t{64} * 1024) CompactTexts();
}

// Entries and blocks go together, since a kept entry would view freed memory. Zero block sizes
// make the next Keep start a new block.
void UIDebugConsole::Clear() {
  logs.clear();
  _textBlocks.clear();
  _blockSize = 0;
  _blockUsed = 0;
  _storedBytes = 0;
  _liveBytes = 0;
  _isRefresh = true;
}

void UIDebugConsole::ToggleCollapse() {
  collapse = !collapse;
  _isRefresh = true;
}

void UIDebugConsole::ToggleViewStackTrace() {
  _isViewStackTrace = !_isViewStackTrace;
  _isRefresh = true;
}

bool UIDebugConsole::IsPanelShown() const { return _objPanelDebug != nullptr && _objPanelDebug->activeSelf(); }

void UIDebugConsole::ShowPanel(bool i_show) {
  if (_objPanelDebug != nullptr) _objPanelDebug->SetActive(i_show);
}

void UIDebugConsole::Update() {
  if (engine::Input::GetKeyDown(toggleKey)) {
    visible = !visible;
    // On a desktop the key is the way in, so it opens and closes the panel too.
    ShowPanel(visible);
  }
  if (shakeToOpen && _acceleration) {
    const engine::Vec3 a = _acceleration();
    if (a.x * a.x + a.y * a.y + a.z * a.z > shakeAcceleration) visible = true;
  }
  // The press is timed in unscaled time, so a paused or slowed game does not change it. It is
  // judged on release: holding for 3 seconds opens nothing until the finger lifts.
  if (engine::Input::pointerDown()) _timeTouch = 0.f;
  if (engine::Input::pointerHeld()) _timeTouch += engine::Time::unscaledDeltaTime();
  if (engine::Input::pointerUp()) {
    const float needed = visible ? kOpenPressVisible : kOpenPressHidden;
    if (_timeTouch >= needed) {
      visible = true;
      ShowPanel(true);
    }
    _timeTouch = 0.f;
  }
  if (visible && _isRefresh) RebuildText();
  // The close button hides the panel without touching this flag. Clearing it here stops the text
  // rebuilds and brings back the longer opening press.
  if (visible && !IsPanelShown()) visible = false;
}

std::string UIDebugConsole::BuildText(int& o_lines) const {
  std::string out;
  o_lines = 0;
  const Log* previous = nullptr;
  for (const Log& entry : logs) {
    // Only neighbours are compared, by message alone: A A B A collapses to A B A. Skipped entries
    // still become the previous one, so a long run leaves just its first line.
    const bool repeated = previous != nullptr && previous->message == entry.message;
    previous = &entry;
    if (collapse && repeated) continue;
    out += engine::ToString(entry.type);
    out += " : ";
    out += entry.message;
    out += '\n';
    if (_isViewStackTrace) {
      out += entry.stackTrace;
      out += '\n';
      o_lines += 2;
    } else {
      o_lines += 1;
    }
  }
  return out;
}

void UIDebugConsole::RebuildText() {
  _isRefresh = false;
  int lines = 0;
  std::string text = BuildText(lines);
  if (_text != nullptr) _text->SetText(std::move(text));
  // The content height sets how far the list scrolls: 50 counted lines give 50 * 20 = 1000.
  if (_rtContent != nullptr) _rtContent->rect().sizeDelta = {kContentWidth, kLineHeight * static_cast<float>(lines)};
}

}  // namespace rb

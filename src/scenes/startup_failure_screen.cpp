#include "scenes/startup_failure_screen.hpp"

#include "data/initialize_manager.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {
// In front of every screen and popup.
constexpr int kSortOrder = 10000;
// When the terms themselves are what is broken.
constexpr const char* kFallback = "The game data is damaged, so the game cannot start. Please reinstall the game.";
}  // namespace

void StartupFailureScreen::Install() {
  InitializeManager::SetFailureHandler([](const std::string& i_message) { Show(i_message); });
}

engine::Node* StartupFailureScreen::Show(const std::string& i_detail) {
  if (engine::Node* shown = engine::World::Find(kNodeName)) return shown;
  // Nothing plays on behind the message.
  engine::Time::SetTimeScale(0.f);
  uiw::EnsureEventSystem();
  engine::Node* canvas = uiw::NewCanvas(kNodeName, kSortOrder);
  engine::World::DontDestroyOnLoad(canvas);
  // A full-screen button with no action: taps stop here.
  uiw::AddButton(uiw::Fill(canvas, "Back"), "UI/Panel", {0.06f, 0.05f, 0.08f, 1.f});

  std::string message = engine::Localization::Has(kTerm) ? engine::Localization::Get(kTerm) : std::string{};
  if (message.empty()) message = kFallback;
  engine::ui::Text* text =
      uiw::AddText(uiw::Centred(canvas, "Message", {0.f, 120.f}, {640.f, 240.f}), 40, {1.f, 0.85f, 0.3f, 1.f}, message);
  text->alignment = engine::ui::TextAnchor::MIDDLE_CENTER;
  text->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;

  engine::ui::Text* detail =
      uiw::AddText(uiw::Centred(canvas, "Detail", {0.f, -160.f}, {660.f, 300.f}), 24, {0.8f, 0.8f, 0.85f, 1.f});
  detail->richText = false;  // a table's text is shown as it stands
  detail->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  detail->alignment = engine::ui::TextAnchor::UPPER_CENTER;
  detail->SetText(i_detail);
  return canvas;
}

}  // namespace rb

/*
 * Adds a scene step that builds the settings panel, the gear that opens it and the debug console.
 * Panel and gear are made anew with each battle scene, while an existing console is kept. The
 * cheat switch is handed over when the console is made.
 */
#include "scenes/settings_setup.hpp"

#include "engine/node.hpp"
#include "engine/static_resets.hpp"
#include "engine/ui/button.hpp"
#include "engine/world.hpp"
#include "scenes/game_scene.hpp"
#include "ui/ui_debug_console.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_game_top_bar.hpp"
#include "ui/ui_panel_setting.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

#ifdef NDEBUG
constexpr bool kCheatsByDefault = false;
#else
constexpr bool kCheatsByDefault = true;
#endif

bool s_registered = false;
bool s_cheats = kCheatsByDefault;
// A reset also takes back a changed cheat switch, not just the registration.
const bool s_reset = engine::StaticResets::Register([] {
  s_registered = false;
  s_cheats = kCheatsByDefault;
});

void BuildSettings(engine::World&, GameManager&) {
  // The battle screen must exist before this step runs; without it, or without its parent canvas,
  // neither panel nor console is made.
  UIGame* ui = UIGame::Instance();
  if (ui == nullptr) return;
  engine::Node* canvas = ui->node()->parent();
  if (canvas == nullptr) return;
  engine::Node* panel = UIPanelSetting::Build(canvas);
  panel->SetActive(false);
  if (auto* setting = panel->GetComponent<UIPanelSetting>()) setting->_panelGameMenu = ui->_gameMenu;

  // The gear hangs from the top bar's lower right corner, clear of the menu column.
  auto* topBar = engine::World::FindObjectOfType<UIGameTopBar>(true);
  // Without a top bar the same anchors put the gear at the canvas's lower right corner.
  engine::Node* holder = topBar != nullptr ? topBar->node() : canvas;
  engine::Node* gear = uiw::Child(holder, "BtnSetting", {1.f, 0.f}, {1.f, 0.f}, {-48.f, -2.f}, {72.f, 72.f});
  engine::ui::Button* button = uiw::AddButton(gear, "Image/Icon/Setting", {0.55f, 0.6f, 0.7f, 1.f});
  button->onClick.Add(gear, [panel] {
    UIPopupManager::PlayClickSound();
    panel->SetActive(true);
  });

  // One console for the whole run, kept across scenes.
  if (engine::World::FindObjectOfType<UIDebugConsole>(true) == nullptr) UIDebugConsole::Build(s_cheats);
}

}  // namespace

void SettingsSetup::Register() {
  (void)s_reset;
  if (s_registered) return;
  s_registered = true;
  GameScene::AddStep(&BuildSettings);
}

// Takes effect on the console only if set before BuildSettings makes it.
void SettingsSetup::SetCheatsEnabled(bool i_enabled) { s_cheats = i_enabled; }
bool SettingsSetup::CheatsEnabled() { return s_cheats; }

}  // namespace rb

#include "scenes/panels_setup.hpp"

#include "engine/static_resets.hpp"
#include "scenes/game_screens.hpp"
#include "ui/ui_panel_merc.hpp"
#include "ui/ui_panel_skill.hpp"

namespace rb {

namespace {

bool s_registered = false;
const bool s_reset = engine::StaticResets::Register([] { s_registered = false; });

}  // namespace

void PanelsSetup::Register() {
  (void)s_reset;
  if (s_registered) return;
  s_registered = true;
  GameScreens::SetPanel(kPanelSkill, [](engine::Node* i_parent) { return UIPanelSkillMain::Build(i_parent); });
  GameScreens::SetPanel(kPanelMerc, [](engine::Node* i_parent) { return UIPanelMercMain::Build(i_parent); });
}

}  // namespace rb

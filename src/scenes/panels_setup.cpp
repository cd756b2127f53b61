#include "scenes/panels_setup.hpp"

#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/static_resets.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_screens.hpp"
#include "ui/ui_panel_merc.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_panel_skill.hpp"
#include "ui/ui_potion_timer.hpp"
#include "ui/ui_skill_bar.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

bool s_registered = false;
const bool s_reset = engine::StaticResets::Register([] { s_registered = false; });

// Under the top bar and the rock line, on the left: the potion timers, and the skill bar
// below them.
void BuildSkillArea(engine::World&, GameManager&) {
  UIGame* ui = UIGame::Instance();
  if (ui == nullptr) {
    engine::LogWarning("PanelsSetup : no battle screen for the skill bar");
    return;
  }
  engine::Node* area = uiw::Child(ui->node(), "PanelSkillArea", {0.f, 1.f}, {0.f, 1.f}, {0.f, -300.f}, {720.f, 420.f});
  area->rect().pivot = {0.f, 1.f};
  UIActiveSkillBar* bar = UIActiveSkillBar::Build(area, UIActiveSkillBar::ActiveSkillIds());
  UIPanelBuffList::Build(area, bar->node());
  ui->_skillBar = bar;
}

}  // namespace

void PanelsSetup::Register() {
  (void)s_reset;
  if (s_registered) return;
  s_registered = true;
  GameScreens::SetPanel(kPanelSkill, [](engine::Node* i_parent) { return UIPanelSkillMain::Build(i_parent); });
  GameScreens::SetPanel(kPanelMerc, [](engine::Node* i_parent) { return UIPanelMercMain::Build(i_parent); });
  GameScene::AddStep(&BuildSkillArea);
}

}  // namespace rb

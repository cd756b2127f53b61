/*
 * Fills the battle menu's panel slots and adds the skill area, by leaving functions with the
 * screen, scene and service registries. Register runs once at start-up and builds no nodes itself;
 * the factories make their panels later, when they are called with a parent. The skill area comes
 * from a scene step, backed by a one-shot behaviour for battle screens that appear after that
 * step. The leaderboard handler works on the finished battle screen and opens the panel stored
 * there.
 */
#include "scenes/panels_setup.hpp"

#include "engine/world.hpp"
#include "engine/node.hpp"
#include "engine/static_resets.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_screens.hpp"
#include "scenes/widget_clips.hpp"
#include "ui/ui_map.hpp"
#include "ui/ui_panel_merc.hpp"
#include "engine/localization.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "services/game_services.hpp"
#include "ui/ui_achieve_main.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_leaderboard.hpp"
#include "ui/ui_panel_artifact.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_panel_rebirth_view.hpp"
#include "ui/ui_panel_relic.hpp"
#include "ui/ui_panel_shop_view.hpp"
#include "ui/ui_panel_skill.hpp"
#include "ui/ui_potion_timer.hpp"
#include "ui/ui_skill_bar.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

bool s_registered = false;
// A static reset clears the flag, so the next Register plugs everything in again instead of
// returning early.
const bool s_reset = engine::StaticResets::Register([] { s_registered = false; });

// Under the top bar and the rock line, on the left: the potion timers, and the skill bar
// below them.
void AttachSkillArea(UIGame& io_ui) {
  // Both the scene step and the installer may reach the same screen; this check keeps the second
  // from building another bar.
  if (io_ui._skillBar != nullptr) return;
  engine::Node* area = uiw::Child(io_ui.node(), "PanelSkillArea", {0.f, 1.f}, {0.f, 1.f}, {0.f, -300.f}, {720.f, 420.f});
  // With the pivot on the top left corner the area reaches from 300 to 720 units below the
  // parent's top edge.
  area->rect().pivot = {0.f, 1.f};
  UIActiveSkillBar* bar = UIActiveSkillBar::Build(area, UIActiveSkillBar::ActiveSkillIds());
  UIPanelBuffList::Build(area, bar->node());
  io_ui._skillBar = bar;
}

// Screens built by steps added after ours get their bar on the scene's first frame.
class SkillAreaInstaller : public engine::Behaviour {
 public:
  // One pass is enough, so the node destroys itself afterwards. Screens that already have a bar
  // pass through AttachSkillArea unchanged.
  void Start() override {
    for (UIGame* ui : engine::World::FindObjectsOfType<UIGame>(true)) AttachSkillArea(*ui);
    engine::World::Destroy(node());
  }
};

// Attaches at once when the battle screen exists and adds the installer in either case, so the
// order of the scene steps does not matter.
void BuildSkillArea(engine::World& i_world, GameManager&) {
  if (UIGame* ui = UIGame::Instance()) AttachSkillArea(*ui);
  i_world.CreateNode("SkillAreaInstaller")->AddComponent<SkillAreaInstaller>();
}

// Artifacts and relics share one menu entry: two tab pages under one frame.
engine::Node* BuildTreasurePanel(engine::Node* i_parent) {
  panelui::Frame frame = panelui::MakeFrame(i_parent, "PanelTreasure", engine::Localization::Get("MENU_ARTIFACT"));
  auto* tabs = frame.panel->AddComponent<UIToolBar>();
  auto* close = frame.panel->AddComponent<panelui::PagesClose>();
  engine::Node* body = uiw::Child(frame.back, "Body", {0.f, 0.f}, {1.f, 1.f}, {0.f, -85.f}, {0.f, -170.f});
  static constexpr const char* kTabTerms[2] = {"TEXT_ARTIFACT", "TEXT_RELIC"};
  // The page order must match kTabTerms and the tab names: 0 is the artifacts, 1 the relics.
  engine::Node* pages[2] = {UIPanelArtifactMain::BuildPage(body), UIRelicMain::BuildPage(body)};
  for (int i = 0; i < 2; ++i) {
    // The tab centres fall at 180 and 520; at 300 wide they leave a gap of 40 units.
    engine::Node* tab = uiw::Child(frame.back, std::string("Tab") + (i == 0 ? "Artifact" : "Relic"), {0.f, 1.f},
                                   {0.f, 1.f}, {180.f + 340.f * static_cast<float>(i), -125.f}, {300.f, 70.f});
    engine::ui::Button* button = uiw::AddButton(tab, "UI/Tab", engine::Color::white(), engine::Localization::Get(kTabTerms[i]), 30);
    // The image, the page and the index sent by the click share one position, so the pushes must
    // stay in step.
    tabs->_imgButton.push_back(tab->GetComponent<engine::ui::Image>());
    tabs->_objPanel.push_back(pages[i]);
    close->_pages.push_back(pages[i]);
    button->onClick.Add(tabs, [tabs, i] { tabs->OnClickButton(i); });
  }
  tabs->_colPressed = {1.f, 0.75f, 0.2f, 1.f};
  tabs->_colReleased = {0.45f, 0.45f, 0.5f, 1.f};
  // No click has happened yet, so the opening state is set by hand: the first tab in the pressed
  // colour, the second page hidden.
  tabs->_imgButton[0]->color = tabs->_colPressed;
  tabs->_imgButton[1]->color = tabs->_colReleased;
  pages[1]->SetActive(false);
  return frame.panel;
}

// The service's leaderboard screen is ours: the battle screen's panel of the ranking entry.
void ShowLeaderboardPanel(const std::string&) {
  UIGame* ui = UIGame::Instance();
  const auto index = static_cast<std::size_t>(UIGame::kPanelLeaderboard);
  // The index is checked before the slot is read, and the slot itself may be null. In each of
  // these cases the request is dropped without a message.
  if (ui == nullptr || index >= ui->_objPanel.size() || ui->_objPanel[index] == nullptr) return;
  ui->_objPanel[index]->SetActive(true);
}

}  // namespace

void PanelsSetup::Register() {
  (void)s_reset;
  if (s_registered) return;
  s_registered = true;
  GameScreens::SetPanel(kPanelSkill, [](engine::Node* i_parent) { return UIPanelSkillMain::Build(i_parent); });
  GameScreens::SetPanel(kPanelMerc, [](engine::Node* i_parent) { return UIPanelMercMain::Build(i_parent); });
  GameScreens::SetPanel(kPanelArtifact, &BuildTreasurePanel);
  GameScreens::SetPanel(kPanelAchieve, [](engine::Node* i_parent) { return UIAchieveMain::Build(i_parent); });
  GameScreens::SetPanel(UIGame::kPanelLeaderboard, [](engine::Node* i_parent) { return UILeaderboard::Build(i_parent); });
  GameServices::SetLeaderboardUIHandler(&ShowLeaderboardPanel);
  GameScreens::SetPanel(kPanelRebirth, [](engine::Node* i_parent) { return UIPanelRebirthView::Build(i_parent); });
  // The shop takes index 10, the last of the menu's 11 entries.
  GameScreens::SetPanel(GameScreens::kPanelShop, [](engine::Node* i_parent) { return UIPanelShopView::Build(i_parent); });
  GameScene::AddStep(&BuildSkillArea);
  SetMapButtonHook([](engine::Node* i_button) { WidgetClips::AddSelectedMotion(i_button); });
  panelui::SetFrameHook([](const panelui::Frame& i_frame) { WidgetClips::AddPanelMotion(i_frame.panel, i_frame.back); });
}

}  // namespace rb

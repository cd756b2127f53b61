// The game's own scenes drawn through the front end: the title, the battle with its rock and
// fighter, a boss fight and the drop panel.
#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect.hpp"
#include "engine/world.hpp"
#include "render_fixture.hpp"
#include "scenes/game_setup.hpp"
#include "ui/ui_panel_start.hpp"
#include "battle/game_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "battle/char_main.hpp"
#include "battle/mission_manager.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/image.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_panel_drop_item.hpp"

namespace {

using rbtest::Picture;

class ScenePictures : public rbtest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    rb::GameSetup::RegisterAll();
    engine::Node* events = engine::World::Current().CreateNode("EventSystem");
    events->AddComponent<engine::ui::EventSystem>();
    engine::World::DontDestroyOnLoad(events);
  }

  // Taps a button where it is drawn.
  static void TapOn(engine::ui::Button* i_button) {
    ASSERT_NE(i_button, nullptr);
    const engine::Vec2 c = engine::ui::RectOf(i_button->node()).center();
    engine::Input::Tap({c.x, 1280.f - c.y});
  }
};

// A text shows in its own colour inside its rect.
bool TextDrawn(const Picture& i_picture, const engine::ui::Text* i_text) {
  if (i_text == nullptr || i_text->text().empty()) return false;
  const rb::look::Rgba color = rb::look::Rgba::FromColor(i_text->color);
  return i_picture.Count(engine::ui::RectOf(i_text->node()),
                         [&](rb::look::Rgba c) { return rbtest::Near(c, color, 40); }) > 20;
}

// Pixels that differ between two pictures of the same size.
int Differences(const Picture& i_a, const Picture& i_b) {
  int n = 0;
  for (int y = 0; y < i_a.height(); y += 2) {
    for (int x = 0; x < i_a.width(); x += 2) n += rbtest::Near(i_a.At(x, y), i_b.At(x, y), 24) ? 0 : 1;
  }
  return n * 4;
}

TEST_F(ScenePictures, Title) {
  engine::SceneManager::LoadScene("Title");
  const Picture p = Shoot(1.f);
  p.Save("title");
  EXPECT_GT(p.Colours({0, 0, 720, 1280}), 4);
}

TEST_F(ScenePictures, Battle) {
  engine::SceneManager::LoadScene("Game10");
  const Picture start = Shoot(1.f);
  start.Save("battle_start_panel");
  const Picture p = Shoot(3.f, 720, 1280, [](int i_frame) {
    if (i_frame == 0) TapOn(engine::World::FindObjectOfType<rb::UIPanelStart>()->_btnStart);
  });
  p.Save("battle");
  rb::GameManager* game = rb::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->GetRockManager()->GetRock(), nullptr);
  engine::Node* rock = game->GetRockManager()->GetRock()->node();
  rock->SetActive(false);
  const Picture noRock = Shoot();
  rock->SetActive(true);
  game->Player()->node()->SetActive(false);
  const Picture noFighter = Shoot();
  // The rock and the fighter are each a good part of the picture.
  EXPECT_GT(Differences(p, noRock), 15000);
  EXPECT_GT(Differences(p, noFighter), 15000);
  // The rock's hit points read where the bar is.
  EXPECT_TRUE(TextDrawn(p, engine::World::FindObjectOfType<rb::UIGame>()->_textHP));
}

TEST_F(ScenePictures, BossFightAndDropPanel) {
  engine::SceneManager::LoadScene("Game10");
  Shoot(1.f);
  Shoot(1.5f, 720, 1280, [](int i_frame) {
    if (i_frame == 0) TapOn(engine::World::FindObjectOfType<rb::UIPanelStart>()->_btnStart);
  });
  rb::GameManager* game = rb::GameManager::Instance();
  ASSERT_NE(game, nullptr);
  // The area before the first boss, then on to the boss.
  rb::MissionManager::Instance()->SetCurMission(3);
  ASSERT_NE(game->GotoNextArea(), nullptr);
  const Picture boss = Shoot(7.f);
  boss.Save("boss_fight");
  rb::Rock* rock = game->GetRockManager()->GetRock();
  ASSERT_NE(rock, nullptr);
  ASSERT_TRUE(rock->IsBoss());
  rock->node()->SetActive(false);
  const Picture noBoss = Shoot();
  rock->node()->SetActive(true);
  EXPECT_GT(Differences(boss, noBoss), 40000);  // the boss is big
  rb::UIGame* ui = rb::UIGame::Instance();
  ASSERT_TRUE(ui->_objCountPanel->activeInHierarchy());
  EXPECT_GT(boss.Colours(engine::ui::RectOf(ui->_objCountPanel)), 3);

  ui->OnClickItemDrop();
  const Picture drop = Shoot(2.f);
  drop.Save("drop_panel");
  ASSERT_TRUE(ui->_objPanelDropItem->activeInHierarchy());
  const auto items = ui->_objPanelDropItem->GetComponentsInChildren<rb::UIPanelItem>();
  ASSERT_FALSE(items.empty());
  for (const rb::UIPanelItem* item : items) {
    EXPECT_TRUE(TextDrawn(drop, item->_textName)) << item->_textName->text();
    EXPECT_GT(drop.Colours(engine::ui::RectOf(item->_imageIcon->node())), 6) << item->_imageIcon->sprite;
  }
}

}  // namespace

// The intro's dialog and the costume room's busy spinner drawn through the front end: the
// fighter and her coach stand under the story, the coach's mouth is drawn in the shape the
// coach's face shows, beetles are drawn where they crawl, and the spinner is a ring that turns.
#include <gtest/gtest.h>

#include <string>

#include "battle/actor.hpp"
#include "battle/bug.hpp"
#include "battle/face_controller.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/rect.hpp"
#include "engine/world.hpp"
#include "render_fixture.hpp"
#include "scenes/game_setup.hpp"
#include "ui/ui_cloth_room.hpp"
#include "ui/ui_figure.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_indicator.hpp"

namespace {

using rbtest::Picture;

class PlacedPictures : public rbtest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    rb::GameSetup::RegisterAll();
  }
  void TearDown() override {
    RenderFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
};

// Pixels of a rect that differ between two pictures.
int Differences(const Picture& i_a, const Picture& i_b, const engine::ui::Rect& i_rect) {
  int n = 0;
  for (int y = static_cast<int>(i_rect.y); y < static_cast<int>(i_rect.y + i_rect.h); ++y) {
    for (int x = static_cast<int>(i_rect.x); x < static_cast<int>(i_rect.x + i_rect.w); ++x) {
      const engine::Vec2 p{static_cast<float>(x), static_cast<float>(y)};
      n += rbtest::Near(i_a.AtCanvas(p), i_b.AtCanvas(p), 24) ? 0 : 1;
    }
  }
  return n;
}

engine::ui::Rect Box(engine::Vec2 i_centre, float i_half) {
  return {i_centre.x - i_half, i_centre.y - i_half, 2.f * i_half, 2.f * i_half};
}

TEST_F(PlacedPictures, TheIntroShowsTheFighterHerTalkingCoachAndTheBeetles) {
  engine::SceneManager::LoadScene("Intro");
  const Picture p = Shoot(2.f);
  p.Save("intro_dialog");
  auto* actor = engine::World::FindObjectOfType<rb::Actor>();
  auto* figure = engine::World::FindObjectOfType<rb::Figure>();
  ASSERT_NE(actor, nullptr);
  ASSERT_NE(figure, nullptr);
  // Both are drawn where they stand: skin, hair, clothes, ink.
  EXPECT_GT(p.Colours(engine::ui::RectOf(actor->node())), 6);
  EXPECT_GT(p.Colours(engine::ui::RectOf(figure->node())), 6);

  // Only the face changes between an open and a rounded mouth, on the coach's head.
  actor->_isTalking = false;
  const engine::ui::Rect stand = engine::ui::RectOf(actor->node());
  actor->_face->SetFace(rb::FACE_TYPE::MOUTH_A);
  const Picture a = Shoot();
  actor->_face->SetFace(rb::FACE_TYPE::MOUTH_U);
  const Picture u = Shoot();
  const engine::ui::Rect head{stand.x, stand.y, stand.w, stand.h * 0.3f};
  const engine::ui::Rect body{stand.x, stand.y + stand.h * 0.35f, stand.w, stand.h * 0.65f};
  EXPECT_GT(Differences(a, u, head), 8);
  EXPECT_EQ(Differences(a, u, body), 0);

  // A beetle in the clear is drawn at its place: a dark shell on the light sky.
  int seen = 0;
  for (const rb::Bug* bug : engine::World::FindObjectsOfType<rb::Bug>()) {
    const engine::Vec3 at = bug->node()->position();
    const engine::Vec2 c{360.f + at.x * rb::Bug::kCanvasUnitsPerUnit, 640.f - at.y * rb::Bug::kCanvasUnitsPerUnit};
    if (c.x < 40.f || c.x > 680.f || c.y < 620.f || c.y > 1240.f) continue;
    const int dark = u.Count(Box(c, 14.f), [](rb::look::Rgba i_c) { return i_c.r + i_c.g + i_c.b < 360; });
    EXPECT_GT(dark, 150) << c.x << "," << c.y;
    ++seen;
  }
  EXPECT_GT(seen, 0);

  // A squashed beetle is drawn darker, with a pale crack across its shell.
  rb::Bug* squashed = nullptr;
  engine::Vec2 at{};
  for (rb::Bug* bug : engine::World::FindObjectsOfType<rb::Bug>()) {
    const engine::Vec3 w = bug->node()->position();
    const engine::Vec2 c{360.f + w.x * rb::Bug::kCanvasUnitsPerUnit, 640.f - w.y * rb::Bug::kCanvasUnitsPerUnit};
    if (c.x > 60.f && c.x < 660.f && c.y > 620.f && c.y < 1120.f) {
      squashed = bug;
      at = c;
    }
  }
  ASSERT_NE(squashed, nullptr);
  const auto crack = [](rb::look::Rgba i_c) { return i_c.r > 200 && i_c.g > 210 && i_c.b > 180 && i_c.b < 230; };
  const int before = Shoot().Count(Box(at, 30.f), crack);
  squashed->OnTap();
  const Picture flat = Shoot();
  flat.Save("intro_squashed");
  EXPECT_GT(flat.Count(Box(at, 30.f), crack), before + 10);
}

TEST_F(PlacedPictures, TheCostumeRoomSpinsARingWhileItIsLeft) {
  engine::SceneManager::LoadScene("Game10");
  Shoot(0.5f);
  rb::UIGame::Instance()->OnClickToolBar(rb::UIGame::kPanelCloth);
  Shoot(1.f);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Cloth2");
  auto* room = engine::World::FindObjectOfType<rb::UIClothRoom>();
  ASSERT_NE(room, nullptr);
  room->OnClickExit();
  const Picture first = Shoot(0.05f);
  first.Save("costume_room_leaving");
  const Picture later = Shoot(0.2f);
  const engine::ui::Rect ring = engine::ui::RectOf(room->_indicator->_trIndicator);
  const engine::Vec2 c = ring.center();
  const auto white = [](rb::look::Rgba i_c) { return i_c.r > 235 && i_c.g > 235 && i_c.b > 235; };
  // Spokes round an open middle, turned between the two frames.
  EXPECT_GT(first.Count(ring, white), 40);
  EXPECT_EQ(first.Count(Box(c, ring.w * 0.12f), white), 0);
  EXPECT_GT(Differences(first, later, ring), 20);
}

}  // namespace

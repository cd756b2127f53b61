// Small pieces as the scenes place them: the battle's bottom bar above the banner, the
// intro's dialog (the fighter in her saved costume, her coach talking, beetles crawling by
// to squash) and the costume room's busy indicator while the room is left.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/actor.hpp"
#include "battle/bug.hpp"
#include "battle/face_controller.hpp"
#include "data/initialize_manager.hpp"
#include "engine/animator.hpp"
#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect.hpp"
#include "engine/world.hpp"
#include "player/cloth_data.hpp"
#include "player/cloth_info.hpp"
#include "player/user_data.hpp"
#include "scenes/game_setup.hpp"
#include "support/world_fixture.hpp"
#include "ui/costume_change.hpp"
#include "ui/ui_cloth_room.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_indicator.hpp"
#include "ui/ui_panel_dialog.hpp"

namespace {

class PlacedPiecesTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    rb::GameSetup::RegisterAll();
    engine::Node* events = world().CreateNode("EventSystem");
    events->AddComponent<engine::ui::EventSystem>();
    engine::World::DontDestroyOnLoad(events);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  // Scene loads happen between frames: the scene is built by the next step.
  void LoadScene(const char* i_name) {
    engine::SceneManager::LoadScene(i_name);
    Step();
  }
  // A tap at a canvas point given from the top left, y down, as a screenshot shows it.
  void TapAt(engine::Vec2 i_topLeft) {
    engine::Input::Tap({i_topLeft.x, 1280.f - i_topLeft.y});
    Step();
  }
  // A beetle's centre in canvas units from the top left.
  static engine::Vec2 CanvasPointOf(const rb::Bug& i_bug) {
    const engine::Vec3 at = i_bug.node()->position();
    return {360.f + at.x * rb::Bug::kCanvasUnitsPerUnit, 640.f - at.y * rb::Bug::kCanvasUnitsPerUnit};
  }
};

TEST_F(PlacedPiecesTest, TheBottomBarSitsAboveTheBannerOnlyWhileBannersShow) {
  engine::Device::SetScreen(1080, 1920, 320.f);
  const struct {
    bool banner;
    float y;
  } cases[] = {{true, 150.f + 20.f * 1920.f / 1080.f}, {false, 30.f * 1920.f / 1080.f}};
  for (const auto& c : cases) {
    LoadScene("Title");
    rb::UserData::Instance()->_isAdsBanner = c.banner;
    LoadScene("Game10");
    // The game panel waits hidden behind the start panel.
    engine::Node* canvas = engine::World::Find("GameCanvas");
    ASSERT_NE(canvas, nullptr);
    engine::Node* bar = canvas->Find("PanelGame/BottomBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->rect().anchoredPosition.y, c.y, 0.01f) << c.banner;
    // The rage gauge and the area buttons ride on it.
    engine::Node* rage = bar->Find("RageBar");
    ASSERT_NE(rage, nullptr);
    ASSERT_NE(bar->Find("BtnNextArea"), nullptr);
    const engine::ui::Rect gauge = engine::ui::RectOf(rage);
    const engine::ui::Rect base = engine::ui::RectOf(bar);
    EXPECT_NEAR(base.y + base.h, 1280.f - c.y, 0.5f) << c.banner;
    // A smart banner is 100 units tall at the bottom: the gauge stays clear of it.
    if (c.banner) {
      EXPECT_LT(gauge.y + gauge.h, 1280.f - 100.f);
    }
  }
}

TEST_F(PlacedPiecesTest, TheIntroDialogRunsTheStartUpAndDressesTheFighterInHerSavedCostume) {
  LoadScene("Title");
  rb::ClothData& cloth = rb::UserData::Instance()->clothData();
  cloth.SetParts(rb::PARTTYPE::HAIR, 103);
  cloth.SetParts(rb::PARTTYPE::ACCESSORY, 201);
  LoadScene("Intro");
  Run(0.2f);
  auto* dialog = engine::World::FindObjectOfType<rb::UIPanelDialog>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(rb::InitializeManager::IsInit());
  const rb::CostumeChange* costume = dialog->node()->Find("Fighter")->GetComponent<rb::CostumeChange>();
  ASSERT_NE(costume, nullptr);
  EXPECT_EQ(costume->GetPartsID(rb::PARTTYPE::BODY), 0);
  EXPECT_EQ(costume->GetPartsID(rb::PARTTYPE::HAIR), 103);
  EXPECT_EQ(costume->GetPartsID(rb::PARTTYPE::ACCESSORY), 201);
}

TEST_F(PlacedPiecesTest, TheCoachTalksThroughTheIntroInChangingMouthShapes) {
  LoadScene("Intro");
  Step();
  auto* actor = engine::World::FindObjectOfType<rb::Actor>();
  ASSERT_NE(actor, nullptr);
  ASSERT_NE(actor->_face, nullptr);
  std::set<rb::FACE_TYPE> shapes;
  int changes = 0;
  // It starts with a smile.
  rb::FACE_TYPE last = actor->_face->Face();
  EXPECT_EQ(last, rb::FACE_TYPE::SMILE);
  for (int i = 0; i < 60; ++i) {
    Step();
    const rb::FACE_TYPE face = actor->_face->Face();
    if (face == last) continue;
    ++changes;
    last = face;
    shapes.insert(face);
  }
  // A new shape every 0.03 to 0.11 s, each one of the five mouths.
  EXPECT_GE(changes, 6);
  EXPECT_GE(shapes.size(), 3u);
  for (rb::FACE_TYPE face : shapes) {
    EXPECT_GE(static_cast<int>(face), static_cast<int>(rb::FACE_TYPE::MOUTH_A));
    EXPECT_LE(static_cast<int>(face), static_cast<int>(rb::FACE_TYPE::MOUTH_O));
  }
}

TEST_F(PlacedPiecesTest, BeetlesCrawlAcrossTheIntroAndATapSquashesTheOneUnderIt) {
  LoadScene("Intro");
  Run(1.f);
  EXPECT_GE(engine::World::FindObjectsOfType<rb::Bug>().size(), 2u);
  // Wait for one in the clear, under the story and away from the skip button.
  rb::Bug* target = nullptr;
  for (int frame = 0; frame < 600 && target == nullptr; ++frame) {
    // Those made this frame enter at their edge in the next.
    const std::vector<rb::Bug*> bugs = engine::World::FindObjectsOfType<rb::Bug>();
    Step();
    for (rb::Bug* bug : bugs) {
      const engine::Vec2 p = CanvasPointOf(*bug);
      if (!bug->IsDead() && p.x > 60.f && p.x < 480.f && p.y > 620.f && p.y < 1100.f) target = bug;
    }
  }
  ASSERT_NE(target, nullptr);
  const float x = target->node()->position().x;
  Step();
  EXPECT_NE(target->node()->position().x, x);
  EXPECT_EQ(target->node()->position().x > x, target->Direction() > 0.f);

  // A tap beside every beetle squashes none.
  const std::size_t living = engine::World::FindObjectsOfType<rb::Bug>().size();
  TapAt({360.f, 140.f});
  for (rb::Bug* bug : engine::World::FindObjectsOfType<rb::Bug>()) EXPECT_FALSE(bug->IsDead());

  const float speed = target->Speed();
  TapAt(CanvasPointOf(*target));
  EXPECT_TRUE(target->IsDead());
  ASSERT_NE(target->_anim, nullptr);
  EXPECT_TRUE(target->_anim->GetBool(rb::Bug::kDeadFlag));
  EXPECT_FLOAT_EQ(target->Speed(), speed * 0.5f);
  EXPECT_GE(engine::World::FindObjectsOfType<rb::Bug>().size(), living);
  // A second later the squashed one is gone (the others were not touched).
  Run(1.1f);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Intro");
  for (rb::Bug* bug : engine::World::FindObjectsOfType<rb::Bug>()) EXPECT_FALSE(bug->IsDead());
}

TEST_F(PlacedPiecesTest, TheCostumeRoomsIndicatorSpinsClockwiseWhileTheRoomIsLeft) {
  LoadScene("Game10");
  Run(0.5f);
  rb::UIGame::Instance()->OnClickToolBar(rb::UIGame::kPanelCloth);
  Run(1.f);
  ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "Cloth2");
  auto* room = engine::World::FindObjectOfType<rb::UIClothRoom>();
  ASSERT_NE(room, nullptr);
  ASSERT_NE(room->_indicator, nullptr);
  EXPECT_FALSE(room->_indicator->IsActive());
  room->OnClickExit();
  EXPECT_TRUE(room->_indicator->IsActive());
  engine::Node* picture = room->_indicator->_trIndicator;
  const auto degrees = [picture] {
    float z = picture->rotation().EulerAngles().z;
    return z > 180.f ? z - 360.f : z;
  };
  const float before = degrees();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_NEAR(degrees() - before, 10.f * -1.5f, 0.05f);
  Run(1.f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game10");
}

}  // namespace

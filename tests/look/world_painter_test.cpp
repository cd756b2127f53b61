#include "look/world_painter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "battle/cam_manager.hpp"
#include "battle/char_main.hpp"
#include "battle/face_controller.hpp"
#include "battle/game_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "engine/animator.hpp"
#include "engine/camera_rig.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "look/raster.hpp"
#include "look/stage_view.hpp"
#include "player/user_data.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"
#include "support/world_fixture.hpp"

namespace rb::look {
namespace {

using engine::Vec3;

class WorldPainterTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    GameSetup::RegisterCore();
  }
  // The battle running with a rock in place.
  void StartBattle() {
    engine::SceneManager::LoadScene(GameScene::kName);
    Step();
    game = GameManager::Instance();
    ASSERT_NE(game, nullptr);
    game->StartGame();
    Run(2.f);
    ASSERT_NE(game->GetRockManager()->GetRock(), nullptr);
  }
  DrawList Paint() {
    DrawList list;
    painter.Paint(world(), list);
    return list;
  }
  static Raster Render(const DrawList& i_list) {
    Raster raster(360, 640);
    raster.Clear(i_list.clearColor());
    raster.Draw(i_list, 0.5f);
    return raster;
  }
  // Smashes the rock with one blow and lets the holder go, painting every frame as the
  // window does.
  void Smash() {
    Rock* rock = game->GetRockManager()->GetRock();
    ASSERT_NE(rock, nullptr);
    game->GetRockManager()->Hit(game->Player(), rock->HP().Max() * 2.0, false);
    for (int frame = 0; frame < 27; ++frame) {
      Step();
      Paint();
    }
  }

  GameManager* game = nullptr;
  WorldPainter painter;
};

TEST_F(WorldPainterTest, NoBattleOnlySky) {
  const DrawList list = Paint();
  EXPECT_GT(list.triangleCount(), 0u);
  EXPECT_LE(list.triangleCount(), 4u);
  EXPECT_EQ(list.clearColor().a, 255);
}

TEST_F(WorldPainterTest, TheRockDrawsRightOfTheFighter) {
  StartBattle();
  const Raster withRock = Render(Paint());
  game->GetRockManager()->ClearStone();
  game->GetRockManager()->_isStart = false;  // no next rock for this frame
  Step();
  const Raster without = Render(Paint());
  int changedLeft = 0, changedRight = 0;
  for (int y = 0; y < 640; ++y) {
    for (int x = 0; x < 360; ++x) {
      if (withRock.At(x, y) == without.At(x, y)) continue;
      (x < 180 ? changedLeft : changedRight)++;
    }
  }
  EXPECT_GT(changedRight, 3000);  // a rock of a fair size
  EXPECT_GT(changedRight, changedLeft * 3);
}

// The quake moves the whole picture on screen: the scenery comes as the still camera sees
// it with the move beside it, everything in front carries the move, and a canvas point maps
// to the world point drawn there.
TEST_F(WorldPainterTest, AQuakeMovesThePictureAndLeavesTheSceneryAsItWas) {
  StartBattle();
  CamManager* cams = game->GetCamManager();
  cams->Quake(2.f, 0.5f);
  DrawList shaken;
  for (int frame = 0; frame < 60 && shaken.backdropShift() == engine::Vec2{}; ++frame) {
    Step();
    shaken = Paint();
  }
  const engine::Vec2 shift = shaken.backdropShift();
  ASSERT_NE(shift, engine::Vec2{}) << "the quake moves the picture";
  EXPECT_EQ(shift.x, std::round(shift.x));
  EXPECT_EQ(shift.y, std::round(shift.y));
  EXPECT_LE(std::max(std::fabs(shift.x), std::fabs(shift.y)), 20.f);
  const Vec3 ground{0.f, 0.f, 2.f};
  const auto seen = WorldPainter::WorldToCanvas(ground);
  ASSERT_TRUE(seen.has_value());
  const auto back = WorldPainter::CanvasToWorld(*seen, ground.z);
  ASSERT_TRUE(back.has_value());
  EXPECT_NEAR(back->x, ground.x, 1e-3f);
  EXPECT_NEAR(back->y, ground.y, 1e-3f);

  // The same moment without the noise.
  engine::CameraRig* rig = engine::CameraRig::current();
  ASSERT_NE(rig, nullptr);
  auto* noise = rig->liveCamera()->node()->GetComponent<engine::CameraNoise>();
  ASSERT_NE(noise, nullptr);
  noise->amplitudeGain = 0.f;
  rig->Tick(0.f);
  const DrawList still = Paint();
  EXPECT_EQ(still.backdropShift(), engine::Vec2{});
  ASSERT_EQ(still.backdropVertices(), shaken.backdropVertices());
  ASSERT_EQ(still.vertices().size(), shaken.vertices().size());
  for (std::size_t i = 0; i < still.vertices().size(); ++i) {
    const Vertex& a = still.vertices()[i];
    const Vertex& b = shaken.vertices()[i];
    const engine::Vec2 moved = i < still.backdropVertices() ? engine::Vec2{} : shift;
    ASSERT_NEAR(b.x, a.x + moved.x, 1e-3f) << "vertex " << i;
    ASSERT_NEAR(b.y, a.y + moved.y, 1e-3f) << "vertex " << i;
  }
  const auto stillSeen = WorldPainter::WorldToCanvas(ground);
  ASSERT_TRUE(stillSeen.has_value());
  EXPECT_NEAR(seen->x, stillSeen->x + shift.x, 1e-3f);
  EXPECT_NEAR(seen->y, stillSeen->y + shift.y, 1e-3f);
}

TEST_F(WorldPainterTest, DebrisKeepsFlyingAfterTheRockIsGone) {
  auto smashed = [&](FRAGMENT i_setting) {
    UserData::Instance()->SetValueFragment(i_setting);
    Smash();
    return Paint().triangleCount();
  };
  StartBattle();
  const std::size_t none = smashed(FRAGMENT::NONE);
  Run(2.f);  // the next rock comes
  const std::size_t high = smashed(FRAGMENT::HIGH);
  // By now the holder is destroyed; the painter still draws every piece.
  EXPECT_GE(high, none + 800);
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    Paint();
  }
  EXPECT_LT(Paint().triangleCount(), none + 400);  // and then they are gone
}

TEST_F(WorldPainterTest, CostumeChangesShowOnTheFighter) {
  StartBattle();
  game->GetRockManager()->_isStart = false;
  const DrawList before = Paint();
  UserData::Instance()->clothData().SetParts(PARTTYPE::BODY, 5);
  const DrawList after = Paint();
  EXPECT_NE(before.vertices().size(), after.vertices().size());
}

// Her look-at target (the rock, an insect ...) turns the drawn head and eyes; the rest of
// the picture stays.
TEST_F(WorldPainterTest, HerHeadAndEyesFollowTheLookTarget) {
  StartBattle();
  game->GetRockManager()->_isStart = false;
  engine::Animator* anim = game->Player()->_anim;
  ASSERT_NE(anim, nullptr);
  ASSERT_GT(anim->lookAt().weight, 0.f);
  const Vec3 her = game->Player()->Model()->position();
  anim->SetLookAtPosition(her + Vec3{0.f, 30.f, -2.f});
  const Raster up = Render(Paint());
  anim->SetLookAtPosition(her + Vec3{0.f, -3.f, -6.f});
  const Raster down = Render(Paint());
  int changed = 0, minY = 640, maxY = 0, maxX = 0;
  for (int y = 0; y < 640; ++y) {
    for (int x = 0; x < 360; ++x) {
      if (up.At(x, y) == down.At(x, y)) continue;
      ++changed;
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
      maxX = std::max(maxX, x);
    }
  }
  EXPECT_GT(changed, 40);
  // Only her upper body, on the left of the screen.
  EXPECT_LT(maxX, 200);
  EXPECT_LT(maxY - minY, 200);
}

// On the walk to the next area ("GoNextScene" on the camera rig) the floor slides under her;
// at rest it stays.
TEST_F(WorldPainterTest, TheWalkToTheNextAreaSlidesTheFloor) {
  StartBattle();
  engine::Animator* rig = game->GetCamManager()->_animGameCam;
  ASSERT_NE(rig, nullptr);
  // Rows near the bottom of the picture show only the floor.
  auto floorChanged = [&](float i_seconds) {
    const Raster before = Render(Paint());
    for (float t = 0.f; t < i_seconds; t += 1.f / 60.f) {
      Step();
      Paint();
    }
    const Raster after = Render(Paint());
    int changed = 0;
    for (int y = 580; y < 640; ++y) {
      for (int x = 0; x < 360; ++x) changed += before.At(x, y) == after.At(x, y) ? 0 : 1;
    }
    return changed;
  };
  EXPECT_EQ(floorChanged(0.2f), 0);
  rig->SetTrigger(CamManager::kNextSceneTrigger);
  Step();
  EXPECT_GT(floorChanged(0.2f), 500);
  EXPECT_GT(floorChanged(0.2f), 500);
  Run(1.5f);
  Paint();
  EXPECT_EQ(floorChanged(0.2f), 0);
}

// While she talks her mouth changes shape (MOUTH_A to MOUTH_O), and each shape is drawn.
TEST_F(WorldPainterTest, HerTalkingMouthShapesAreDrawn) {
  StartBattle();
  game->GetRockManager()->_isStart = false;
  CharMain* her = game->Player();
  ASSERT_NE(her->_face, nullptr);
  her->_isTalking = true;
  std::set<FACE_TYPE> shown;
  for (int frame = 0; frame < 120; ++frame) {
    Step();
    shown.insert(her->_face->Face());
  }
  EXPECT_GE(shown.size(), 3u);
  for (const FACE_TYPE mouth : shown) {
    EXPECT_GE(static_cast<int>(mouth), static_cast<int>(FACE_TYPE::MOUTH_A));
    EXPECT_LE(static_cast<int>(mouth), static_cast<int>(FACE_TYPE::MOUTH_O));
  }
  her->_isTalking = false;
  her->_face->SetFace(FACE_TYPE::MOUTH_A);
  const std::size_t a = Paint().vertices().size();
  her->_face->SetFace(FACE_TYPE::MOUTH_O);
  const std::size_t o = Paint().vertices().size();
  her->_face->SetFace(FACE_TYPE::DEFAULT);
  const std::size_t rest = Paint().vertices().size();
  EXPECT_NE(a, rest);
  EXPECT_NE(a, o);
}

TEST(StageView, FighterLeftOfTheRockOnTheBattleCamera) {
  engine::CameraPose pose;
  pose.position = {0.f, 5.f, 17.f};
  const StageView view = StageView::FromPose(pose, {0.f, 3.f, 2.6f}, Viewport{});
  const auto rock = view.Project({0.f, 1.5f, 0.f});
  const auto fighter = view.Project({0.f, 2.f, 5.2f});
  ASSERT_TRUE(rock && fighter);
  EXPECT_LT(fighter->point.x, rock->point.x - 150.f);
  for (const auto& p : {*rock, *fighter}) {
    EXPECT_GT(p.point.x, 0.f);
    EXPECT_LT(p.point.x, 720.f);
    EXPECT_GT(p.point.y, 300.f);
    EXPECT_LT(p.point.y, 1100.f);
  }
  EXPECT_GT(fighter->scale, rock->scale);  // she stands nearer
  EXPECT_FALSE(view.Project({0.f, 5.f, 40.f}).has_value());  // behind the eye
}

TEST(StageView, CameraNoiseShakesThePicture) {
  engine::CameraPose still;
  still.position = {0.f, 5.f, 17.f};
  engine::CameraPose shaken = still;
  shaken.rotation = engine::Quat::Euler(0.4f, -0.5f, 0.2f);
  shaken.position += Vec3{0.03f, -0.02f, 0.f};
  const Vec3 focus{0.f, 3.f, 2.6f};
  const auto a = StageView::FromPose(still, focus, Viewport{}).Project({0.f, 1.5f, 0.f});
  const auto b = StageView::FromPose(shaken, focus, Viewport{}).Project({0.f, 1.5f, 0.f});
  ASSERT_TRUE(a && b);
  EXPECT_GT(engine::Vec2::Distance(a->point, b->point), 5.f);
  EXPECT_LT(engine::Vec2::Distance(a->point, b->point), 80.f);
}

TEST(StageView, ViewportScalesThePicture) {
  engine::CameraPose pose;
  pose.position = {0.f, 5.f, 17.f};
  const Vec3 focus{0.f, 3.f, 2.6f};
  const auto full = StageView::FromPose(pose, focus, Viewport{}).Project({1.f, 1.f, 1.f});
  const auto half = StageView::FromPose(pose, focus, Viewport{100.f, 0.f, 360.f, 640.f}).Project({1.f, 1.f, 1.f});
  ASSERT_TRUE(full && half);
  EXPECT_NEAR(half->point.x, 100.f + full->point.x * 0.5f, 0.01f);
  EXPECT_NEAR(half->point.y, full->point.y * 0.5f, 0.01f);
}

}  // namespace
}  // namespace rb::look

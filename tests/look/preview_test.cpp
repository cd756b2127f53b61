// Contact sheets of the look, for a person to inspect. Disabled: run with
//   rb_tests_look --gtest_also_run_disabled_tests --gtest_filter='*Preview*'
// and find the PNGs in the build folder.
#include <gtest/gtest.h>

#include <string>

#include "look/draw_list.hpp"
#include "look/raster.hpp"
#include "look/rock_painter.hpp"
#include "look/rock_shape.hpp"
#include "look/face_painter.hpp"

namespace rb::look {
namespace {

// RB_BINARY_DIR has to be a string macro supplied by the build; the name follows one slash, so
// callers pass a bare file name with its extension.
std::string OutPath(const std::string& i_name) { return std::string(RB_BINARY_DIR) + "/" + i_name; }

// Lays the known rock models out in rows of six, 120 pixels apart across and 130 down, in one draw
// list that is rasterised once at the end. The row count rounds up: 40 models give (40 + 5) / 6 =
// 7 rows, so an unfinished last row still has its space.
TEST(LookPreview, DISABLED_RockSheet) {
  DrawList list;
  const int columns = 6;
  const auto models = KnownRockModels();
  const int rows = static_cast<int>((models.size() + columns - 1) / columns);
  const int materials[] = {1, 2, 3, 4, 5, 0};
  for (std::size_t i = 0; i < models.size(); ++i) {
    const RockShape& shape = RockShapeFor(models[i]);
    RockPose pose;
    pose.base = {60.f + 120.f * static_cast<float>(i % columns), 130.f + 130.f * static_cast<float>(i / columns)};
    pose.scale = 26.f;
    // The materials repeat every six models, the same as the columns, so each column shows a
    // single material and the sixth one shows 0.
    const RockPalette palette = RockPalette::For(shape, materials[i % 6], "");
    PaintRock(list, shape, palette, pose);
  }
  // The last row's bases sit at y = 130 * rows; the extra 40 leave a margin below them.
  Raster raster(720, 130 * rows + 40);
  raster.Clear(Rgba::Hex(0x8FD3FF));
  raster.Draw(list);
  EXPECT_TRUE(raster.WritePng(OutPath("look_rocks.png")));
}

}  // namespace
}  // namespace rb::look

#include "battle/face_type.hpp"
#include "engine/animator.hpp"
#include "look/fighter_clips.hpp"
#include "look/fighter_painter.hpp"
#include "scenes/game_scene.hpp"
#include "support/world_fixture.hpp"

namespace rb::look {
namespace {

// Her poses and costumes come from the shipped look tables.
class LookFighterPreview : public rbtest::WorldFixture {};

// The upper part shows eight animator states in two rows of four, the lower part the faces 0 to 18
// by themselves in rows of ten.
TEST_F(LookFighterPreview, DISABLED_FighterSheet) {
  DrawList list;
  const auto controller = GameScene::FighterController();
  const char* states[] = {"idle", "punchNormal", "punchDouble", "kick", "buttStrike", "kneeldown", "salute", "dance"};
  for (int i = 0; i < 8; ++i) {
    const engine::AnimatorState* state = controller->FindState(states[i]);
    // Picks the moment to freeze: the first hit time if the clip has one, otherwise the clip's
    // end, or 1 when the controller has no such state. In that last case PoseAt gets a null clip
    // beside the name.
    const float t = state && !FighterClips::HitTimes(state->clip).empty() ? FighterClips::HitTimes(state->clip).front()
                                                                          : (state ? state->clip.length : 1.f);
    FighterLook look;
    // The three slots move together, so i = 3 gives 3, 103 and 203; the last two figures pass -1
    // for the third slot.
    look.outfit = FighterOutfit::FromSlots(i, 100 + i, i < 6 ? 200 + i : -1);
    look.pose = FighterClips::PoseAt(states[i], state ? &state->clip : nullptr, t, 0);
    look.face = static_cast<FACE_TYPE>(i * 2);
    look.rage = i == 3;
    look.time = 0.4f;
    PaintFighter(list, look, {90.f + 180.f * static_cast<float>(i % 4), 300.f + 330.f * static_cast<float>(i / 4)}, 2.6f);
  }
  for (int f = 0; f < 19; ++f) {
    FighterLook look;
    look.face = static_cast<FACE_TYPE>(f);
    list.PushTransform(Transform2D::Translate({40.f + 70.f * static_cast<float>(f % 10), 720.f + 80.f * static_cast<float>(f / 10)}));
    // The negative y factor mirrors the face vertically, and the head's radius of 11 becomes 28.6
    // pixels, which fits the 70 pixel spacing. Both transforms are popped before the next face, or
    // they would pile up.
    list.PushTransform(Transform2D::ScaleBy({2.6f, -2.6f}));
    list.AddCircle({0.f, 0.f}, 11.f, look.outfit.skin);
    PaintFace(list, look.face, false, {});
    list.PopTransform();
    list.PopTransform();
  }
  Raster raster(720, 900);
  raster.Clear(Rgba::Hex(0x8FD3FF));
  raster.Draw(list);
  EXPECT_TRUE(raster.WritePng(OutPath("look_fighter.png")));
}

// Her head and eyes turned toward targets around her (ahead, up, down, behind), close up.
TEST_F(LookFighterPreview, DISABLED_LookSheet) {
  DrawList list;
  const engine::Vec2 directions[] = {{1.f, 0.f}, {1.f, 1.f}, {0.f, 1.f}, {1.f, -0.7f}, {-1.f, 0.3f}};
  for (int i = 0; i < 5; ++i) {
    FighterLook look;
    look.pose = FighterClips::Guard(0.f);
    // The gaze is worked out from the pose, so the pose has to be set first.
    look.gaze = ApplyLookAt(look.pose, directions[i], {1.f, 0.5f, 1.f, 0.5f, 0.5f});
    PaintFighter(list, look, {70.f + 145.f * static_cast<float>(i), 560.f}, 3.f);
  }
  Raster raster(720, 600);
  raster.Clear(Rgba::Hex(0x8FD3FF));
  raster.Draw(list);
  EXPECT_TRUE(raster.WritePng(OutPath("look_directions.png")));
}

}  // namespace
}  // namespace rb::look

#include "battle/game_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "engine/scene_manager.hpp"
#include "look/world_painter.hpp"
#include "scenes/game_setup.hpp"
#include "support/world_fixture.hpp"

namespace rb::look {
namespace {

class LookBattlePreview : public rbtest::WorldFixture {
 protected:
  // The base fixture comes first, then the core registration, both before a test loads the game
  // scene.
  void SetUp() override {
    WorldFixture::SetUp();
    GameSetup::RegisterCore();
  }
  // Paints the world afresh into its own list, so a caller that has just painted this frame runs
  // the painter twice for it. Game time does not advance here; only Step and Run do that.
  void Shot(WorldPainter& i_painter, const std::string& i_name) {
    DrawList list;
    i_painter.Paint(world(), list);
    Raster raster(720, 1280);
    raster.Clear(list.clearColor());
    raster.Draw(list);
    EXPECT_TRUE(raster.WritePng(OutPath(i_name)));
    std::printf("%s: %zu triangles\n", i_name.c_str(), list.triangleCount());
  }
};

// The walk to the next area: its start, middle and end.
TEST_F(LookBattlePreview, DISABLED_WalkFrames) {
  engine::SceneManager::LoadScene(GameScene::kName);
  Step();
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  WorldPainter painter;
  game->StartGame();
  Run(2.5f);
  game->GotoNextArea();
  // The loop includes frame 80, so frames 0, 20, 40, 60 and 80 give look_walk_0 to look_walk_4.
  // The frames between are painted too, because the painter carries state from one paint to the
  // next.
  for (int frame = 0; frame <= 80; ++frame) {
    Step();
    DrawList list;
    painter.Paint(world(), list);
    if (frame % 20 == 0) Shot(painter, "look_walk_" + std::to_string(frame / 20) + ".png");
  }
}

TEST_F(LookBattlePreview, DISABLED_BattleFrames) {
  engine::SceneManager::LoadScene(GameScene::kName);
  Step();
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  WorldPainter painter;
  Run(1.f);
  Shot(painter, "look_battle_idle.png");
  game->StartGame();
  Run(2.5f);
  Shot(painter, "look_battle_rock.png");
  // Attacks on every sixth frame until a rock dies, for at most 600 frames. The hit picture at
  // frame 20 comes three steps after the attack of frame 18. The rock is fetched anew each frame
  // and may be null between rocks.
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 6 == 0) game->Attack();
    Step();
    DrawList list;
    painter.Paint(world(), list);
    Rock* rock = game->GetRockManager()->GetRock();
    if (frame == 20) Shot(painter, "look_battle_hit.png");
    if (rock != nullptr && rock->IsDie()) {
      Run(0.12f);
      Shot(painter, "look_battle_burst.png");
      break;
    }
  }
}

}  // namespace
}  // namespace rb::look

#include "battle/char_main.hpp"
#include "battle/floor_manager.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"

namespace rb::look {
namespace {

TEST_F(LookBattlePreview, DISABLED_BossAndAreas) {
  engine::SceneManager::LoadScene(GameScene::kName);
  Step();
  GameManager* game = GameManager::Instance();
  ASSERT_NE(game, nullptr);
  WorldPainter painter;
  game->StartGame();
  Run(2.f);
  RockManager* rocks = game->GetRockManager();
  rocks->ClearStone();
  // The standing rock is cleared and the flag set before any further step, so the boss pictures
  // start from an empty place.
  rocks->_isBossCreate = true;
  // Unlike Run, this paints after every step, which keeps the painter in time with the game. The
  // three calls below add up, so the pictures are taken about 0.45, 0.9 and 2.4 seconds in.
  auto run = [&](float seconds) {
    for (float t = 0.f; t < seconds; t += 1.f / 60.f) {
      Step();
      DrawList list;
      painter.Paint(world(), list);
    }
  };
  run(0.45f);
  Shot(painter, "look_boss_fall.png");
  run(0.45f);
  Shot(painter, "look_boss_land.png");
  run(1.5f);
  Shot(painter, "look_boss_fight.png");

  // Other areas, another costume and her dances.
  UserData::Instance()->clothData().SetParts(PARTTYPE::BODY, 3);
  UserData::Instance()->clothData().SetParts(PARTTYPE::HAIR, 101);
  UserData::Instance()->clothData().SetParts(PARTTYPE::ACCESSORY, 202);
  const char* backs[][3] = {{"back_city", "Asphalt", "1F2A4D"}, {"back_volcano", "Lava", "7A2418"}, {"back_snow", "Snow", "CFE8F7"}};
  int n = 0;
  // Each pass overwrites sprite, floor and colour on the same live objects, so the last area, the
  // snow, is still there for the dance picture.
  for (const auto& b : backs) {
    world().FindObjectOfType<BackdropRenderer>()->_sprite = std::string("Image/Back/") + b[0];
    world().FindObjectOfType<FloorRenderer>()->_material = std::string("Image/Floor/Material/") + b[1];
    game->GetFloorManager()->ChangeBackColor(b[2], 0.5f);
    game->Attack();
    run(0.2f);
    Shot(painter, "look_area_" + std::to_string(n++) + ".png");
  }
  game->Player()->ActionDance(2);
  run(0.7f);
  Shot(painter, "look_dance.png");
}

}  // namespace
}  // namespace rb::look

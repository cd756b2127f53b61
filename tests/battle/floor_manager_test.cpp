/*
 * Checks how the floor, the backdrop picture and the sky colour follow a change of area. The
 * fixture builds three bare nodes, hands them to the manager and fills one area record and one
 * backdrop record, which the tests pass in or leave out. Immediate effects are read straight after
 * a call, while fades need frames, so those tests step the world until the fading flag drops. The
 * sky fade and the backdrop's fade-in are separate, each with its own flag.
 */
#include "battle/floor_manager.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "battle/mission_info.hpp"
#include "data/back_info.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "support/world_fixture.hpp"

namespace {

class Host : public engine::Behaviour {};

class FloorManagerTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    host = world().CreateNode("GameManager")->AddComponent<Host>();
    engine::Node* back = world().CreateNode("Back");
    // The depth of 30 differs from anything in the backdrop record, so a later check can tell that
    // a change of area moves x and y but keeps z.
    back->SetLocalPosition({1.f, 2.f, 30.f});
    sprite = back->AddComponent<rb::BackdropRenderer>();
    sprite->_sprite = "Image/Back/old";
    floor = world().CreateNode("Floor")->AddComponent<rb::FloorRenderer>();
    scenery = std::make_unique<rb::FloorManager>(host, sprite, floor);

    area._id = 7;
    area._name = "Cactus Flats I";
    area._floorMaterial = "DesertSand";
    backInfo._backcolor = "F2C57C";
    backInfo._backSprite = "back_desert";
    backInfo._tx = 0.5f;
    backInfo._ty = 4.4f;
    backInfo._width = 1.3f;
    backInfo._height = 1.2f;
  }

  // Frames until the colour fade ends; their count.
  int FadeFrames() {
    // The cap of 10000 turns a fade that never ends into a failed expectation instead of a hanging
    // test.
    int frames = 0;
    while (scenery->IsColorFading() && frames < 10000) {
      Step();
      ++frames;
    }
    return frames;
  }

  Host* host = nullptr;
  rb::BackdropRenderer* sprite = nullptr;
  rb::FloorRenderer* floor = nullptr;
  std::unique_ptr<rb::FloorManager> scenery;
  rb::MissionInfo area;
  rb::BackInfo backInfo;
};

TEST_F(FloorManagerTest, AnAreaWithABackdropChangesFloorPictureAndSky) {
  engine::LogCapture log;
  scenery->ChangeMission(&area, &backInfo);
  EXPECT_TRUE(log.Contains("ChangeMission : 7"));
  EXPECT_TRUE(log.Contains("GameManager.SetBackColor Start : F2C57C"));
  EXPECT_EQ(floor->_material, "Image/Floor/Material/DesertSand");
  EXPECT_EQ(floor->_tiling, (engine::Vec2{14.f, 14.f}));
  EXPECT_EQ(floor->_color, (engine::Color{1.f, 1.f, 1.f, 0.5f}));
  EXPECT_EQ(sprite->_sprite, "Image/Back/back_desert");
  EXPECT_EQ(sprite->node()->localScale(), (engine::Vec3{1.3f, 1.2f, 1.f}));
  EXPECT_EQ(sprite->node()->localPosition(), (engine::Vec3{0.5f, 4.4f, 30.f}));
  EXPECT_TRUE(scenery->IsColorFading());
}

TEST_F(FloorManagerTest, WithoutABackdropOnlyTheFloorChanges) {
  scenery->ChangeMission(&area, nullptr);
  EXPECT_EQ(floor->_material, "Image/Floor/Material/DesertSand");
  EXPECT_EQ(sprite->_sprite, "Image/Back/old");
  EXPECT_EQ(sprite->node()->localPosition(), (engine::Vec3{1.f, 2.f, 30.f}));
  // With a null backdrop record no fade starts, so the sky keeps its initial black.
  EXPECT_FALSE(scenery->IsColorFading());
  EXPECT_EQ(scenery->BackColor(), engine::Color::black());
}

TEST_F(FloorManagerTest, TheSkyFadesByItsRateAndEndsExactlyOnTheTarget) {
  // The fade starts from black, so blue goes from 0 towards 1 and must read 0.5 after one step at
  // rate 0.5.
  const engine::Color target = *engine::Color::FromHex("0B8CFF");
  scenery->ChangeBackColor("0B8CFF", 0.5f);
  Step();
  // One step closes half the gap.
  EXPECT_NEAR(scenery->BackColor().b, target.b * 0.5f, 1e-6f);
  EXPECT_EQ(scenery->FogColor(), scenery->BackColor());
  // Closing a fixed share of the gap never reaches the target by itself, so the exact comparison
  // below holds only if the fade ends by setting the target colour.
  const int fast = FadeFrames();
  EXPECT_EQ(scenery->BackColor(), target);
  EXPECT_EQ(scenery->FogColor(), target);
  EXPECT_LT(fast, 20);

  scenery->ChangeBackColor("000000", 0.04f);
  const int slow = FadeFrames();
  EXPECT_EQ(scenery->BackColor(), engine::Color::black());
  EXPECT_GT(slow, fast * 5);
}

TEST_F(FloorManagerTest, ANewerFadeReplacesTheOlderOne) {
  scenery->ChangeBackColor("FF0000", 0.04f);
  // The red fade is still under way after 0.2 s, so the green one really interrupts it.
  Run(0.2f);
  scenery->ChangeBackColor("00FF00", 0.5f);
  FadeFrames();
  EXPECT_EQ(scenery->BackColor(), (engine::Color{0.f, 1.f, 0.f, 1.f}));
  // An older fade that was still alive would pull the colour back towards red during this second.
  Run(1.f);
  EXPECT_EQ(scenery->BackColor(), (engine::Color{0.f, 1.f, 0.f, 1.f}));
}

TEST_F(FloorManagerTest, ATextThatIsNoColourKeepsTheSky) {
  engine::LogCapture log;
  scenery->ChangeBackColor("blue", 0.5f);
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "blue"));
  EXPECT_FALSE(scenery->IsColorFading());
  EXPECT_EQ(scenery->BackColor(), engine::Color::black());
}

TEST_F(FloorManagerTest, TheBackdropHidesAtOnceAndFadesIn) {
  scenery->ActiveBackSprite(false);
  EXPECT_EQ(sprite->_color, (engine::Color{1.f, 1.f, 1.f, 0.f}));

  scenery->ActiveBackSprite(true);
  // The first step of the fade-in happens inside the call, so alpha is 0.02 before a frame has
  // run.
  EXPECT_FLOAT_EQ(sprite->_color.a, 0.02f);
  float last = sprite->_color.a;
  int frames = 0;
  while (scenery->IsBackFading() && frames < 2000) {
    Step();
    EXPECT_GE(sprite->_color.a, last);
    last = sprite->_color.a;
    ++frames;
  }
  EXPECT_GT(frames, 100);
  EXPECT_FALSE(scenery->IsBackFading());
  EXPECT_GE(sprite->_color.a, 0.999f);
  EXPECT_LE(sprite->_color.a, 1.f);
  EXPECT_EQ(sprite->_color.r, 1.f);

  // Hiding during a fade-in stops it.
  scenery->ActiveBackSprite(true);
  Run(0.1f);
  scenery->ActiveBackSprite(false);
  // Half a second is long enough for a surviving fade-in to lift alpha above 0 again.
  Run(0.5f);
  EXPECT_EQ(sprite->_color.a, 0.f);
}

}  // namespace

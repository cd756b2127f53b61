/*
 * Checks that a hit swaps all materials of a model to the flash shader and that a timer puts the
 * normal shader back. The fixture builds a model with a chosen number of materials.
 */
#include "battle/obj_hit_effect.hpp"

#include <gtest/gtest.h>

#include "engine/node.hpp"
#include "support/world_fixture.hpp"

namespace {

class ObjHitEffectTest : public rbtest::WorldFixture {
 protected:
  rb::ObjHitEffect* Model(int i_materials) {
    auto* effect = world().CreateNode("Model")->AddComponent<rb::ObjHitEffect>();
    effect->_shader = "Standard";
    effect->_materialCount = i_materials;
    return effect;
  }
};

TEST_F(ObjHitEffectTest, AHitFlashesEveryMaterialForATenthOfASecond) {
  rb::ObjHitEffect* model = Model(2);
  EXPECT_TRUE(model->Materials().empty());
  model->Hit("Kestrin/HitUnlitShader");
  EXPECT_EQ(model->Materials(), (std::vector<std::string>{"Kestrin/HitUnlitShader", "Kestrin/HitUnlitShader"}));
  EXPECT_TRUE(model->IsFlashing());
  Run(0.05f);
  EXPECT_TRUE(model->IsFlashing());
  // The first run ends at 0.05 s, before the 0.1 s are over; this one reaches 0.15 s, well past
  // them.
  Run(0.1f);
  EXPECT_EQ(model->Materials(), (std::vector<std::string>{"Standard", "Standard"}));
  EXPECT_FALSE(model->IsFlashing());
}

TEST_F(ObjHitEffectTest, AModelWithoutRendererIsLeftAlone) {
  rb::ObjHitEffect* model = Model(0);
  model->Hit("Kestrin/HitUnlitShader");
  EXPECT_TRUE(model->Materials().empty());
  // Without materials no timer may be started either.
  EXPECT_FALSE(model->IsInvoking());
}

}  // namespace

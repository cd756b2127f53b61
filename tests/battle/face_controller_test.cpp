/*
 * Checks how a face is shown, held or timed, and that face names convert both ways. A face set
 * with a time goes back to the default afterwards; one set without a time stays. At most one
 * return is pending, and a change of face decides what becomes of it.
 */
#include "battle/face_controller.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace {

using rb::FACE_TYPE;

class FaceControllerTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    _face = world().CreateNode("Face")->AddComponent<rb::FaceController>();
  }
  rb::FaceController* _face = nullptr;
};

TEST_F(FaceControllerTest, TimedFaceReturnsToDefault) {
  _face->SetFace(FACE_TYPE::SMILE, 0.6f);
  Run(0.5f);
  EXPECT_EQ(_face->Face(), FACE_TYPE::SMILE);
  Run(0.2f);
  EXPECT_EQ(_face->Face(), FACE_TYPE::DEFAULT);
}

TEST_F(FaceControllerTest, HeldFaceStaysUntilChanged) {
  _face->SetFace(FACE_TYPE::DAMAGED);
  Run(10.f);
  EXPECT_EQ(_face->Face(), FACE_TYPE::DAMAGED);
  EXPECT_FALSE(_face->IsReturnPending());
}

TEST_F(FaceControllerTest, SameFaceAgainKeepsItsPendingReturn) {
  _face->SetFace(FACE_TYPE::ANGRY, 0.2f);
  Run(0.1f);
  _face->SetFace(FACE_TYPE::ANGRY, 5.f);  // already shown: nothing happens
  // This is 0.25 s after the first call, so the old 0.2 s ran out; a restart would have kept the
  // face for 5 s.
  Run(0.15f);
  EXPECT_EQ(_face->Face(), FACE_TYPE::DEFAULT);
}

TEST_F(FaceControllerTest, NewFaceReplacesThePendingReturn) {
  _face->SetFace(FACE_TYPE::ANGRY, 0.2f);
  _face->SetFace(FACE_TYPE::MOUTH_A);  // held until changed
  // 0.5 s is well past the dropped return at 0.2 s.
  Run(0.5f);
  EXPECT_EQ(_face->Face(), FACE_TYPE::MOUTH_A);
}

TEST(FaceTypeTest, NamesRoundTrip) {
  // Each value from 0 to 18 must have a name that parses back to it.
  for (int v = 0; v <= 18; ++v) {
    const auto type = static_cast<FACE_TYPE>(v);
    const auto name = rb::ToString(type);
    ASSERT_FALSE(name.empty()) << v;
    EXPECT_EQ(rb::ParseFaceType(name), type);
  }
  EXPECT_EQ(rb::ToString(FACE_TYPE::SURPRISE), "SURPRISE");
  // Parsing is case-sensitive.
  EXPECT_FALSE(rb::ParseFaceType("smile").has_value());
  EXPECT_EQ(rb::ToString(static_cast<FACE_TYPE>(99)), "");
}

}  // namespace

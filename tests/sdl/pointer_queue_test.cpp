/*
 * Feeds raw pointer events to a PointerQueue and checks what engine::Input then reports, frame by
 * frame. A test queues events and calls NextFrame, which applies the queue to Input, takes a
 * snapshot and ends the frame. Queue and Input state carry over between those calls, so waiting
 * taps, holds and drags show up as a sequence of frames.
 */
#include "sdl/pointer_queue.hpp"

#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::Input;
using engine::Vec2;
using rb::sdl::PointerQueue;

// What engine::Input showed in one frame.
struct Frame {
  bool down;
  bool held;
  bool up;
  Vec2 position;
};

class PointerQueueTest : public rbtest::WorldFixture {
 protected:
  Frame NextFrame() {
    queue.ApplyFrame();
    const Frame f{Input::pointerDown(), Input::pointerHeld(), Input::pointerUp(), Input::pointerPosition()};
    // Must come after the snapshot: the tests expect a down or up to show in one frame only.
    Input::EndFrame();
    return f;
  }
  PointerQueue queue;
};

TEST_F(PointerQueueTest, TapWithinOneFrameIsADownAndAnUpTogether) {
  queue.Down(PointerQueue::kMouse, {10.f, 20.f});
  queue.Up(PointerQueue::kMouse, {10.f, 20.f});
  const Frame f = NextFrame();
  EXPECT_TRUE(f.down);
  EXPECT_TRUE(f.up);
  // The tap is already over when the frame is read, so only the two edges remain.
  EXPECT_FALSE(f.held);
  EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(PointerQueueTest, SecondTapInTheSameFrameWaitsForTheNextFrame) {
  queue.Down(PointerQueue::kMouse, {1.f, 1.f});
  queue.Up(PointerQueue::kMouse, {1.f, 1.f});
  queue.Down(PointerQueue::kMouse, {2.f, 2.f});
  queue.Up(PointerQueue::kMouse, {2.f, 2.f});
  // Four events take two frames: the first must stop before the second Down, or its position would
  // read 2,2 and one tap would be lost.
  const Frame first = NextFrame();
  EXPECT_TRUE(first.down && first.up);
  EXPECT_EQ(first.position, (Vec2{1.f, 1.f}));
  const Frame second = NextFrame();
  EXPECT_TRUE(second.down && second.up);
  EXPECT_EQ(second.position, (Vec2{2.f, 2.f}));
  const Frame third = NextFrame();
  EXPECT_FALSE(third.down || third.up);
}

TEST_F(PointerQueueTest, HoldAndDragAcrossFrames) {
  queue.Down(PointerQueue::kMouse, {0.f, 0.f});
  EXPECT_TRUE(NextFrame().down);
  queue.Move(PointerQueue::kMouse, {5.f, 0.f});
  queue.Move(PointerQueue::kMouse, {9.f, 3.f});
  const Frame moved = NextFrame();
  EXPECT_TRUE(moved.held);
  EXPECT_FALSE(moved.down);
  EXPECT_EQ(moved.position, (Vec2{9.f, 3.f}));
  queue.Up(PointerQueue::kMouse, {9.f, 3.f});
  const Frame up = NextFrame();
  EXPECT_TRUE(up.up);
  EXPECT_FALSE(up.held);
}

TEST_F(PointerQueueTest, MovesAreCoalesced) {
  for (int i = 0; i < 50; ++i) queue.Move(PointerQueue::kMouse, {static_cast<float>(i), 0.f});
  EXPECT_EQ(queue.pending(), 1u);
  // The one entry left carries the newest position, from i = 49.
  EXPECT_EQ(NextFrame().position, (Vec2{49.f, 0.f}));
}

TEST_F(PointerQueueTest, ASecondFingerReleasesTheFirstSoBothTapsCount) {
  queue.Down(1, {100.f, 100.f});
  EXPECT_TRUE(NextFrame().down);
  queue.Down(2, {300.f, 300.f});  // the first finger is still on the glass
  // One Down from finger 2 costs two frames: a release at finger 1's position, 100,100, then the
  // press at 300,300.
  const Frame released = NextFrame();
  EXPECT_TRUE(released.up);
  EXPECT_EQ(released.position, (Vec2{100.f, 100.f}));
  const Frame pressed = NextFrame();
  EXPECT_TRUE(pressed.down);
  EXPECT_EQ(pressed.position, (Vec2{300.f, 300.f}));
  // The first finger lifting later changes nothing; the second one's lift is the release.
  queue.Up(1, {100.f, 100.f});
  queue.Move(1, {120.f, 100.f});
  EXPECT_FALSE(NextFrame().up);
  queue.Up(2, {300.f, 300.f});
  EXPECT_TRUE(NextFrame().up);
}

TEST_F(PointerQueueTest, ReleaseLetsGoOfAHeldPointerOnce) {
  queue.Down(PointerQueue::kMouse, {4.f, 4.f});
  NextFrame();
  queue.Release();
  queue.Release();
  EXPECT_TRUE(NextFrame().up);
  EXPECT_FALSE(queue.held());
  // The second Release found nothing left to let go, so one frame empties the queue.
  EXPECT_EQ(queue.pending(), 0u);
}

TEST_F(PointerQueueTest, AStrayReleaseIsIgnored) {
  queue.Up(PointerQueue::kMouse, {1.f, 1.f});
  EXPECT_FALSE(NextFrame().up);
}

TEST_F(PointerQueueTest, TooManyWaitingTapsDropWholeTapsNotHalves) {
  // Each round queues two events, so the loop offers twice kMaxPending and some must be dropped.
  for (std::size_t i = 0; i < PointerQueue::kMaxPending; ++i) {
    queue.Down(PointerQueue::kMouse, {1.f, 1.f});
    queue.Up(PointerQueue::kMouse, {1.f, 1.f});
  }
  EXPECT_LE(queue.pending(), PointerQueue::kMaxPending);
  int downs = 0, ups = 0;
  while (queue.pending() > 0) {
    const Frame f = NextFrame();
    downs += f.down;
    ups += f.up;
  }
  // A lost Up would leave more downs than ups and the pointer held; a lost Down would tip the
  // count the other way.
  EXPECT_EQ(downs, ups);
  EXPECT_FALSE(Input::pointerHeld());
}

}  // namespace

/*
 * Checks that log listeners can leave while being called, and that a capture keeps type and text
 * together.
 */
#include <gtest/gtest.h>

#include "engine/log.hpp"

TEST(Log, ListenerMayRemoveItselfWhileCalled) {
  int calls = 0;
  // Captured by reference, because the lambda is built before AddListener returns the handle.
  int handle = 0;
  handle = engine::LogHub::AddListener([&](engine::LogType, std::string_view) {
    ++calls;
    engine::LogHub::RemoveListener(handle);
  });
  engine::Log("one");
  engine::Log("two");
  EXPECT_EQ(calls, 1);
}

TEST(Log, CaptureSeesTypesAndText) {
  engine::LogCapture capture;
  engine::LogWarning("careful");
  engine::LogError("broken table");
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "broken"));
  EXPECT_FALSE(capture.Contains(engine::LogType::ERROR, "careful"));
  EXPECT_EQ(capture.Count(engine::LogType::WARNING), 1u);
}

#include <gtest/gtest.h>

#include "engine/log.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests check log lines through engine::LogCapture; stderr stays quiet.
  engine::LogHub::SetStderrEnabled(false);
  return RUN_ALL_TESTS();
}

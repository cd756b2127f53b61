#pragma once
// The screen shown when the start-up finds broken game data (a rock or area table that
// loaded no row): one message in front of everything, kept across scene changes, taking
// every tap, with game time stopped so that no empty game runs behind it.
#include <string>

namespace engine {
class Node;
}

namespace rb {

class StartupFailureScreen {
 public:
  static constexpr const char* kNodeName = "StartupFailure";
  static constexpr const char* kTerm = "TEXT_DATA_BROKEN";

  // Makes InitializeManager show this screen when it stops on broken data.
  static void Install();
  // The screen with i_detail (the table's error line) under the player's message.
  static engine::Node* Show(const std::string& i_detail);
};

}  // namespace rb

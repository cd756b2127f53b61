#pragma once
// SaveNotices: tells the player when saving starts failing, when it works again and when a
// damaged save came back from its backup. The save store (engine/) only raises the notice;
// this installs the handler and shows it through the popup host's alert as soon as a scene
// with one is up (a restore at start-up is shown on the battle screen).
#include <string>
#include <string_view>
#include <vector>

#include "engine/save_store.hpp"

namespace rb {

class SaveNotices {
 public:
  // Sets the save store's notice handler and adds the battle scene's showing step.
  static void Install();
  // The term of a notice ("Alert/TEXT_SAVE_DISK_FULL" ...).
  static std::string_view TermOf(engine::SaveNotice i_notice);
  // Shows what waits, when a popup host is there; true when something was shown.
  static bool ShowPending();
  // Terms waiting to be shown (tests).
  static const std::vector<std::string>& Pending();
};

}  // namespace rb

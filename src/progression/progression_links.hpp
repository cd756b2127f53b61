#pragma once
// ProgressionLinks: the mercenary and skill rules' calls out to sound and the alert popup,
// kept in one place. Each call is also reported to an optional observer (tests and tools
// read what was asked for).
#include <functional>
#include <string>

#include "audio/sound_id.hpp"

namespace rb {

class ProgressionLinks {
 public:
  enum class KIND { SOUND, ALERT };

  struct Call {
    KIND kind;
    SOUND_ID sound = SOUND_ID::NONE;
    int alertId = 0;
    std::string title;    // localized
    std::string message;  // localized
  };
  using Observer = std::function<void(const Call&)>;
  static void SetObserver(Observer i_observer);

  static void PlaySound(SOUND_ID i_id);
  // A close-type alert with texts already localized.
  static void ShowAlert(int i_id, const std::string& i_title, const std::string& i_message);
};

}  // namespace rb

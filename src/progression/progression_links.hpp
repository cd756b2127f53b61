#pragma once
// ProgressionLinks: the progression rules' calls out to sound, the alert popup and the
// leaderboards, kept in one place. The popup belongs to the screens above: they install the
// handler that shows the alert. Each call is also reported to an optional observer (tests and tools
// read what was asked for).
#include <functional>
#include <string>
#include <string_view>

#include "audio/sound_id.hpp"

namespace rb {

class ProgressionLinks {
 public:
  enum class KIND { SOUND, ALERT, SCORE };

  struct Call {
    KIND kind;
    SOUND_ID sound = SOUND_ID::NONE;
    int alertId = 0;
    std::string title;    // localized
    std::string message;  // localized
    long long score = 0;  // SCORE: the value, title holds the leaderboard
  };
  using Observer = std::function<void(const Call&)>;
  static void SetObserver(Observer i_observer);

  static void PlaySound(SOUND_ID i_id);
  // A close-type alert with texts already localized.
  static void ShowAlert(int i_id, const std::string& i_title, const std::string& i_message);
  static void ReportScore(long long i_value, std::string_view i_leaderboard);

  // Shows a close-type alert (id, title, message); installed by the screens.
  using AlertHandler = std::function<void(int, const std::string&, const std::string&)>;
  static void SetAlertHandler(AlertHandler i_handler);
};

}  // namespace rb

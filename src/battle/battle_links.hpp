#pragma once
// BattleLinks: the battle's calls out to sound, effects, floating texts, alerts, the
// leaderboards, analytics and the banner, kept in one place. Each call is also reported to
// an optional observer (tests and tools read what the battle asked for).
#include <functional>
#include <string>
#include <string_view>

#include "audio/sound_id.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"

namespace engine {
class Node;
class Behaviour;
}  // namespace engine

namespace rb {

class BattleLinks {
 public:
  enum class KIND { SOUND, BGM, FADE_OUT, EFFECT, FLOAT_TEXT, ALERT, SCORE, ANALYTICS, BANNER };

  struct Call {
    KIND kind;
    std::string name;     // sound name, effect path, text, leaderboard or event name
    double value = 0.0;   // delay of a sound, score, font size, parameter value
    engine::Vec3 position{};
    engine::Color color{};
  };
  using Observer = std::function<void(const Call&)>;
  static void SetObserver(Observer i_observer);

  static void PlaySound(SOUND_ID i_id, float i_delay = 0.f);
  static void PlayBGM(SOUND_ID i_id);
  static void FadeOut(SOUND_ID i_id);

  // A one-shot effect at a world point, from the pool when i_isSpawn. None when the
  // template is missing (the sequence that asked goes on without it).
  static engine::Node* SpawnEffect(std::string_view i_path, engine::Vec3 i_position, bool i_isSpawn);
  // The same after i_delay seconds (when above 0), as a routine of the caller. The path must
  // outlive the routine (a literal): a tap starts one, and a copy would allocate.
  static engine::Routine SpawnEffectDelay(const char* i_path, engine::Vec3 i_position, float i_delay,
                                          bool i_isSpawn);

  // A floating text of the battle screen at a screen point (pixels from the bottom left),
  // shown by the screen's damage panel unless a handler takes it.
  static void FloatText(const std::string& i_text, engine::Color i_color, int i_fontSize,
                        engine::Vec2 i_screenPoint);
  // Another way to show them (a tool, a different screen).
  using FloatTextHandler =
      std::function<void(const std::string&, engine::Color, int, engine::Vec2)>;
  static void SetFloatTextHandler(FloatTextHandler i_handler);

  // The screens' own ways to show a floating text (the damage panel) and a close-type alert
  // (id, title, message), installed by the screens; the handler above takes precedence.
  using AlertHandler = std::function<void(int, const std::string&, const std::string&)>;
  static void SetScreenHandlers(FloatTextHandler i_floatText, AlertHandler i_alert);

  // A close-type alert.
  static void ShowAlert(int i_id, const std::string& i_title, const std::string& i_message);

  // The gold paid for the time the game was closed, with what else the time away gave.
  struct AbsencePay {
    double seconds = 0.0;    // how long the game was away
    double gold = 0.0;       // gold paid (for at most the capped time)
    double paidSeconds = 0.0;
    float rageBefore = 0.f;  // rage charge before and after, and its full charge
    float rageAfter = 0.f;
    float rageMax = 0.f;
  };
  // Shown by the installed handler (a panel of the battle screen), else as the alert
  // i_message; reported to the observer as that alert either way.
  using AbsencePayHandler = std::function<void(const AbsencePay&, const std::string& i_title, const std::string& i_message)>;
  static void SetAbsencePayHandler(AbsencePayHandler i_handler);
  static void ShowAbsencePay(int i_id, const std::string& i_title, const std::string& i_message,
                             const AbsencePay& i_pay);
  static void ReportScore(long long i_value, std::string_view i_leaderboard);
  // The analytics event "LevelUp" with its one parameter "level".
  static void SendLevelUp(int i_level);
  static void ShowBanner();

 private:
  static void Notify(Call i_call);
};

}  // namespace rb

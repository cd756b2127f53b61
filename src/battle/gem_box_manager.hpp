#pragma once
// GemBoxManager: now and then a flying insect (the gem box) crosses the battle screen. The
// manager decides when one shows up and which kind, and pays the reward when it is tapped:
// rubies or a multiple of the current rock's gold, shown as floating texts and coins.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.hpp"

namespace engine {
class Node;
}

namespace rb {

class GameManager;
class RockManager;

// The insect kinds; each sets the odds of the rewards.
enum class BUGTYPE : int { MOSQUITO = 0, BUMBLEBEE = 1, LADYBUG = 2, GADFLY = 3 };
std::string_view ToString(BUGTYPE i_type);
std::optional<BUGTYPE> ParseBugType(std::string_view i_name);
bool Parse(std::string_view i_name, BUGTYPE& o_type);

// What a tapped insect pays. Only CRYSTAL and the GOLD kinds are paid by insects.
enum class BUGREWARD : int {
  CRYSTAL = 1,
  GOLD = 2,
  GOLD_7 = 3,
  GOLD_77 = 4,
  GOLD_777 = 5,
  GOLDRATE = 10,
  BUGSTORM = 11,
  BUFDMG_DPS = 20,
  BUFDMG_HIT = 21,
  BUFDMG_MERC = 22,
};
std::string_view ToString(BUGREWARD i_reward);
std::optional<BUGREWARD> ParseBugReward(std::string_view i_name);
bool Parse(std::string_view i_name, BUGREWARD& o_reward);

class GemBoxManager {
 public:
  static constexpr const char* kMagicHitEffect = "Prefabs/Effect/EffMagicHit";
  static constexpr int kTextFontSize = 70;

  GemBoxManager(GameManager* i_gameManager, RockManager* i_rockManager);
  ~GemBoxManager();
  GemBoxManager(const GemBoxManager&) = delete;
  GemBoxManager& operator=(const GemBoxManager&) = delete;

  // The manager of the running battle scene; none outside it.
  static GemBoxManager* Instance() { return _instance; }

  // Every frame while the battle runs: counts toward the next check, rolls for an insect.
  void Process();
  void Process(float i_deltaTime);
  // The tapped insect (forwarded by the controller): rolls and pays the reward, coins,
  // effect and sounds.
  void ClickGemBox(BUGTYPE i_bugType, engine::Node* i_trBug);
  // Pays one reward kind with its floating texts at the insect's position.
  void SetReward(BUGREWARD i_reward, engine::Node* i_trBug);
  // The reward roll of a kind for a roll r in [0, 100].
  static BUGREWARD RewardFor(BUGTYPE i_bugType, float i_roll);
  // The kind of an appearing insect for a roll k in [0, 100].
  static BUGTYPE KindFor(float i_roll);
  // The gold of an ordinary rock of the current area times the controller's gold rate.
  double GetCurRockGold() const;
  // A white floating text at a screen point (pixels from the bottom left; the battle
  // screen's damage panel shows it unless a handler takes it).
  void CreateTextDamage(const std::string& i_strMsg, engine::Vec3 i_pos, int i_fontSize);

  // The insect left the screen without being tapped: checks resume.
  void OnGemBoxEscaped() { _isGemBox = false; }

  bool IsGemBox() const { return _isGemBox; }

  // Another way to show the floating texts (tests).
  using TextHandler = std::function<void(const std::string& i_msg, engine::Vec3 i_pos, int i_fontSize)>;
  static void SetTextHandler(TextHandler i_handler);

  // The amount text's offset for a screen height in pixels: (-10, (h / 1920) x -140, 0).
  static engine::Vec3 MoneyOffset(int i_screenHeight);

  // --- fields in declared order ----------------------------------------------------------
  GameManager* _gameManager = nullptr;
  RockManager* _rockManager = nullptr;
  // Percent chance that a check makes an insect appear (a skill may replace it).
  float _rateGemBox = 5.f;
  float _timeGemBox = 0.f;
  float _timeCheck = 30.f;
  int _checkFailCount = 0;
  bool _isGemBox = false;
  engine::Vec3 _vGemBoxPos{};
  // The insect's screen point (pixels from the bottom left), where its reward texts float.
  engine::Vec3 _vGemBoxScreenPt{};
  engine::Vec3 _vMoneyPos{};

 private:
  static inline GemBoxManager* _instance = nullptr;
};

}  // namespace rb

#pragma once
// InitializeManager: the one-time start-up of a run. The first screen of every scene
// calls Init(); only the first call does anything:
//
//   CONFIG          GameConfig::Instance().CheckInstance()
//   SCENE_CHANGER   hook: SceneChanger::Instance()->CheckInstance()
//   USER_DATA       hook: UserData::Instance()->CheckInstance()
//   PLAY_DATA       hook: PlayData::Instance()->CheckInstance()
//   INFO_MANAGER    "Prefabs/InfoManager" created, kept across scenes, named "InfoManager"
//                   (its registries load their tables and saved state)
//   SKILL_MANAGER   "Prefabs/SkillManager" created, kept across scenes, named "SkillManager"
//   USER_DATA_INIT  hook: UserData::Instance()->Init()
//   (the run is marked initialised)
//   SOCIAL_MANAGER  hook: SocialManager::Init()
//   GAME_STARTED    hook: the user record's game-started flag set to false
//   "InitializeManager Init Complete" logged
//
// The subsystems that own the hooked classes fill their slot with SetStep() from their
// start-up wiring, before the first Init(). An empty slot is skipped. If either prefab
// cannot be created, Init() stops with an error and the run is not marked initialised,
// so the next call tries again.
//
// A table the game cannot play without (the rocks, the areas) that loads no row makes the
// run unplayable: ReportBrokenData() keeps the first such error, and Init() still reads the
// player's records (so nothing can write defaults over them) but then calls the failure
// handler once instead of logging the completion (the scenes show the message on screen and
// stop game time). The headless run exits with the message.
#include <functional>
#include <string>
#include <string_view>

namespace rb {

enum class INIT_STEP {
  SCENE_CHANGER = 0,
  USER_DATA = 1,
  PLAY_DATA = 2,
  USER_DATA_INIT = 3,
  SOCIAL_MANAGER = 4,
  GAME_STARTED = 5,
};

std::string_view ToString(INIT_STEP i_step);

class InitializeManager {
 public:
  static constexpr std::string_view kInfoManagerPrefab = "Prefabs/InfoManager";
  static constexpr std::string_view kSkillManagerPrefab = "Prefabs/SkillManager";

  static bool IsInit();
  static void Init();

  // Fills (or, with an empty function, clears) a hooked step.
  static void SetStep(INIT_STEP i_step, std::function<void()> i_fn);
  static bool HasStep(INIT_STEP i_step);

  // A table the game cannot play without is broken; i_detail is the table's error line.
  // The first report wins.
  static void ReportBrokenData(std::string_view i_detail);
  // The message for the player and the headless run; empty while the data is sound.
  static const std::string& FailureMessage();
  static bool HasFailed() { return !FailureMessage().empty(); }
  // Called once, with the table's error line, when Init() finds broken data.
  static void SetFailureHandler(std::function<void(const std::string&)> i_handler);

  // A fresh run: not initialised. The hooks stay (they are wiring, not run state).
  static void ResetForTests();
};

}  // namespace rb

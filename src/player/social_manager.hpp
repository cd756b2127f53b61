#pragma once
// SocialManager: the game's facade over the game services (services/game_services.hpp):
// sign-in, the four leaderboards and the manual cloud backup in saved games.
//
// Cloud save and load are two-step requests whose results arrive on a later frame:
//   SaveToCloud("pow", text)  -> open "<userId>_pow" -> write -> _callbackToCloud(status, meta)
//   LoadFromCloud("pow")      -> open "<userId>_pow" -> read  -> _callbackFromCloud(status, bytes)
// A failed open is only logged; no listener is told. The settings screen subscribes before
// each request and unsubscribes when its sequence ends.
//
// GPGSIds names the leaderboards; their identifiers are settings read from the service
// configuration "Config/GameServices" (a missing file or key keeps the constant's name).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/event.hpp"
#include "services/game_services.hpp"

namespace rb {

class GPGSIds {
 public:
  static constexpr std::string_view kResource = "Config/GameServices";
  static constexpr std::string_view kLeaderboardLevel = "leaderboard_level";
  static constexpr std::string_view kLeaderboardRebirthCoin = "leaderboard_rebirth_coin";
  static constexpr std::string_view kLeaderboardMission = "leaderboard_mission";
  static constexpr std::string_view kLeaderboardRelicLevel = "leaderboard_relic_level";

  // The configured identifiers of the four boards.
  static const std::string& leaderboard_level();
  static const std::string& leaderboard_rebirth_coin();
  static const std::string& leaderboard_mission();
  static const std::string& leaderboard_relic_level();

  // A board's constant name to its identifier; any other text is taken as an identifier. A
  // view of the configured identifier or of the argument, good until the next LoadFromText.
  static std::string_view Resolve(std::string_view i_nameOrId);

  // Reads the configuration text ({"leaderboard_level": "<id>", ...}); false (and a
  // warning) when it is not a JSON object. Keys that are missing or not texts are kept.
  static bool LoadFromText(std::string_view i_json);
  // Back to the constants' names; the resource is read again on next use.
  static void Reset();
};

class SocialManager {
 public:
  using Status = SavedGameRequestStatus;
  // void OnEventSaveComplete(SavedGameRequestStatus, const SavedGameMetadata&)
  using CallbackToCloud = engine::Event<SavedGameRequestStatus, const SavedGameMetadata&>;
  // void OnEventLoadComplete(SavedGameRequestStatus, const std::vector<uint8_t>&)
  using CallbackFromCloud = engine::Event<SavedGameRequestStatus, const std::vector<uint8_t>&>;

  // Cloud file names of the settings screen.
  static constexpr std::string_view kFileUserData = "pow";
  static constexpr std::string_view kFileAchieve = "ach";

  // Configures the services with saved games and the debug log on. Returns true. Called
  // once by the start-up sequence.
  static bool Init();
  // Fills the start-up step SOCIAL_MANAGER with Init.
  static void RegisterStartup();

  // Already signed in: logs "is authenticated" and returns without calling back.
  // Otherwise signs in and calls i_callback(success) on a later frame.
  static void SignIn(std::function<void(bool)> i_callback);
  static bool IsAuthenticated();
  static std::string LocalUserId();
  static std::string LocalUserName();

  // Reports the score to a board (its identifier, or one of the GPGSIds names); the
  // result is only logged.
  static void ReportScore(int64_t i_score, std::string_view i_board);
  // A rebirth-coin total as its score: truncated toward zero into 0..2,147,483,647.
  static int64_t RebirthCoinScore(double i_rebirthCoin);
  // The four reports of the game.
  static void ReportLevel(int32_t i_level);
  static void ReportRebirthCoin(double i_rebirthCoin);
  static void ReportMission(int32_t i_mission);
  static void ReportRelicLevel(int32_t i_relicLevel);

  static void ShowLeaderboardUI();

  // "<local user id>_<i_fileName>".
  static std::string SavedGameName(std::string_view i_fileName);
  static void SaveToCloud(std::string_view i_fileName, std::string i_data);
  static void LoadFromCloud(std::string_view i_fileName);

  // Results of opening the saved game for a save and for a load.
  static void OnEventSavedGameToSave(SavedGameRequestStatus i_status, const SavedGameMetadata& i_data);
  static void OnEventSavedGameToLoad(SavedGameRequestStatus i_status, const SavedGameMetadata& i_data);
  // Writes the bytes into the opened saved game with the played time in seconds.
  static void SaveGame(const SavedGameMetadata& i_data, std::vector<uint8_t> i_byte, double i_playTime,
                       std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)> i_callback);
  static void LoadGame(const SavedGameMetadata& i_data,
                       std::function<void(SavedGameRequestStatus, const std::vector<uint8_t>&)> i_callback);

  // Told once per finished save and per finished load.
  static CallbackToCloud& callbackToCloud();
  static CallbackFromCloud& callbackFromCloud();
  // The record waiting to be written (the last one handed to SaveToCloud).
  static const std::string& savedData();

  // Bytes of a load as text; empty when there are none.
  static std::string BytesToString(const std::vector<uint8_t>& i_bytes);

  // Forgets the waiting record and every listener (tests; a new run).
  static void ResetStatics();
};

}  // namespace rb

/*
 * Builds a hidden panel with a number field, a keypad and two actions, one adding the typed gold
 * and one wiping the player's records. The keys write into UIDigitInput, whose string OnClickGold
 * parses when its button is pressed. The wipe deletes the stored data first and then has the live
 * managers reset or reload, since they hold their state in memory. Managers are looked up at the
 * time of the click and skipped when absent. Both actions report through ShowDone.
 */
#include "ui/ui_panel_cheat.hpp"

#include <charconv>
#include <cstdlib>

#include "audio/sound_manager.hpp"
#include "battle/game_manager.hpp"
#include "battle/mission_info_manager.hpp"
#include "battle/mission_manager.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/cloth_data.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc_manager.hpp"
#include "progression/relic_manager.hpp"
#include "progression/skill_manager.hpp"
#include "ui/ui_close_button.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;
using engine::Node;

const Color kKeyColor{0.3f, 0.34f, 0.45f, 1.f};
const Color kActionColor{0.95f, 0.6f, 0.18f, 1.f};

// Every save file of the player's records.
constexpr const char* kSaveFiles[] = {UserData::kFileName,          UserData::kBuffFileName,
                                      ClothData::kFileName,         MercManager::kFileName,
                                      MissionInfoManager::kFileName, AchieveInfoManager::kFileName,
                                      ArtifactInfoManager::kFileName};

// Without a popup manager the action has still taken place; just the alert is left out.
void ShowDone(const std::string& i_message) {
  if (UIPopupManager* popup = UIPopupManager::Instance()) {
    popup->ShowAlert(UIPanelCheat::kAlertId, UIPanelAlert::TYPE::CLOSE, engine::Localization::Get("Alert/TEXT_ALERT"),
                     i_message, 0.f);
  }
}

}  // namespace

// --- digit input -------------------------------------------------------------------------

void UIDigitInput::SetText(std::string i_text) {
  // Stored as given: the digit filter and length limit of Append do not apply here, so
  // ParseWholeNumber must still cope with other text.
  _value = std::move(i_text);
  Show();
}

void UIDigitInput::Append(char i_digit) {
  // With kMaxLength at 18, a typed number always fits in int64_t, whose largest value has 19
  // digits. Raising the limit would let typed amounts fail in ParseWholeNumber.
  if (i_digit < '0' || i_digit > '9' || _value.size() >= kMaxLength) return;
  _value += i_digit;
  Show();
}

void UIDigitInput::Backspace() {
  // The check is needed because pop_back on an empty string is undefined behaviour.
  if (!_value.empty()) _value.pop_back();
  Show();
}

void UIDigitInput::Show() {
  if (_textValue != nullptr) _textValue->SetText(_value);
}

// --- panel -------------------------------------------------------------------------------

engine::Node* UIPanelCheat::Build(engine::Node* i_parent) {
  panelui::Frame frame = panelui::MakeFrame(i_parent, "PanelCheat", "Cheat");
  auto* cheat = frame.panel->AddComponent<UIPanelCheat>();

  Node* field = uiw::Child(frame.back, "InputGold", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -170.f}, {520.f, 90.f});
  uiw::AddImage(field, "UI/Slot", {0.05f, 0.05f, 0.08f, 1.f});
  auto* input = field->AddComponent<UIDigitInput>();
  input->_textValue = uiw::AddText(uiw::Fill(field, "Text"), 40, Color::white());
  cheat->_inputGold = input;

  // Keypad: 1-9, then backspace, 0 and the x1000 key.
  static constexpr const char* kKeys[12] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "<", "0", "000"};
  // Three keys to a row: index 10, the "0" key, falls in column 1 of row 3, at x = 0 and y = -645.
  for (int i = 0; i < 12; ++i) {
    const float x = -170.f + 170.f * static_cast<float>(i % 3);
    const float y = -300.f - 115.f * static_cast<float>(i / 3);
    Node* key = uiw::Child(frame.back, std::string("Key") + kKeys[i], {0.5f, 1.f}, {0.5f, 1.f}, {x, y}, {150.f, 100.f});
    engine::ui::Button* button = uiw::AddButton(key, "UI/Button", kKeyColor, kKeys[i], 40);
    // A std::string, so that the test in the handler compares characters; comparing two const char
    // pointers would compare addresses. The handler keeps its own copy.
    const std::string label = kKeys[i];
    button->onClick.Add(cheat, [input, label] {
      if (label == "<") {
        input->Backspace();
        return;
      }
      // The "000" key goes in digit by digit, so a field holding 17 digits takes one zero and
      // drops the other two.
      for (char c : label) input->Append(c);
    });
  }

  Node* gold = uiw::Child(frame.back, "BtnGold", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 250.f}, {520.f, 96.f});
  uiw::AddButton(gold, "UI/Button", kActionColor, engine::Localization::Get("TEXT_CHEAT_GOLD"), 32)
      ->onClick.Add<&UIPanelCheat::OnClickGold>(cheat);
  Node* clear = uiw::Child(frame.back, "BtnDataClear", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 120.f}, {520.f, 96.f});
  uiw::AddButton(clear, "UI/Button", {0.8f, 0.2f, 0.2f, 1.f}, engine::Localization::Get("TEXT_CHEAT_CLEAR"), 32)
      ->onClick.Add<&UIPanelCheat::OnClickDataClear>(cheat);

  frame.panel->SetActive(false);
  return frame.panel;
}

// The order matters: preferences and files go first, then the records are read again, then the
// screen is redrawn. Reloading before the deletion would bring the old progress back into memory.
void UIPanelCheat::OnClickDataClear() {
  UIPopupManager::PlayClickSound();
  engine::Log("UIPanelCheat : clearing every saved record");

  engine::PlayerPrefs::DeleteAll();
  engine::PlayerPrefs::Save();
  // The records keep their progress in save files beside the preferences; without them
  // each record below reloads its defaults, so the wipe is complete.
  for (const char* file : kSaveFiles) {
    // A failed deletion is logged and the loop goes on, so the remaining files are still deleted.
    if (!engine::SaveStore::DeleteFile(file)) engine::LogError(std::string("UIPanelCheat : could not delete ") + file);
  }

  if (UserData* user = UserData::Instance()) {
    user->charData().ClearSkillData();
    // Every key read with its default (Load keeps what is in memory when the file is gone).
    user->LoadES();
    user->LoadBuff();
    user->SetValueBGM(0.f);
    user->SetValueSFX(50.f);
    // Saved after both volume values are set, so the fresh record includes them.
    user->Save();
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->ResetVolume();
  if (PlayData* play = PlayData::Instance()) play->Load();

  if (MercManager* mercs = MercManager::Instance()) mercs->LoadLevel();
  // The cast gives null for a missing instance and for one of another type, and both cases skip
  // the reload.
  if (auto* missions = dynamic_cast<MissionInfoManager*>(MissionInfoManager::Instance())) missions->LoadData();
  if (AchieveInfoManager* achieve = AchieveInfoManager::Get()) achieve->LoadData();
  if (ArtifactInfoManager* artifacts = ArtifactInfoManager::Get()) artifacts->LoadData();
  if (SkillManager* skills = SkillManager::Instance()) skills->ClearLevel();
  if (MissionManager* current = MissionManager::Instance()) current->SetCurMission(0);
  if (GameManager* game = GameManager::Instance()) {
    // The relic manager is reached through the game manager, so without a running game the relics
    // are not touched here.
    if (RelicManager* relics = game->GetRelicManager()) relics->ClearAllRelic();
    game->ClearStone();
    game->InitPowerEffect();
  }
  // Comes after the resets above, so that the screen is drawn from the new values.
  if (UIGame* ui = UIGame::Instance()) ui->Refresh();

  ShowDone(engine::Localization::Get(kClearedMessage));
}

void UIPanelCheat::OnClickGold() {
  UIPopupManager::PlayClickSound();
  const std::optional<int64_t> amount = ParseWholeNumber(_inputGold != nullptr ? _inputGold->text() : std::string());
  // An empty field, or no field at all, ends here with no gold added and no alert.
  if (!amount) return;
  UserData* user = UserData::Instance();
  if (user == nullptr) return;
  user->AddGold(static_cast<double>(*amount));
  // A cheat is a reward: nothing is left to a later write.
  user->SaveGoldimmediately();
  std::string message = engine::Localization::Get(kGoldMessage);
  // Replaces the three characters of the first "{0}"; a translation without the placeholder is
  // shown unchanged.
  if (const std::size_t at = message.find("{0}"); at != std::string::npos) message.replace(at, 3, GroupThousands(*amount));
  ShowDone(message);
}

// from_chars takes a leading minus but no plus sign and no leading spaces, and it does not depend
// on the locale.
std::optional<int64_t> UIPanelCheat::ParseWholeNumber(std::string_view i_text) {
  if (i_text.empty()) return std::nullopt;
  int64_t value = 0;
  const char* begin = i_text.data();
  const char* end = begin + i_text.size();
  const auto [ptr, error] = std::from_chars(begin, end, value);
  // Both tests are needed: "12a" parses as 12 without an error but stops before the end, while
  // "9223372036854775808" is read to the end and reports overflow.
  if (error != std::errc{} || ptr != end) return std::nullopt;
  return value;
}

// Copies the digits from the left and puts a comma wherever the number of digits still to come is
// a multiple of three.
std::string UIPanelCheat::GroupThousands(int64_t i_value) {
  const bool negative = i_value < 0;
  // Through the unsigned magnitude, so the lowest value has a magnitude too.
  uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(i_value) : static_cast<uint64_t>(i_value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // For 1234567, n is 7 and commas fall before i = 1 and i = 4, giving "1,234,567". The test on
    // i keeps 123456 from starting with a comma.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace rb

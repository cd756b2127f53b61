/*
 * Runs the bonus insects of the battle. A timer leads to a chance roll, a won roll picks an insect
 * kind and raises the game manager's activation event, and a click on the insect rolls a reward
 * for that kind, pays it and throws coins. One flag joins the two halves: Process sets it when an
 * insect appears and stands still until ClickGemBox clears it. Gold rewards are multiples of what
 * the current area's rock pays, while crystals are a small count of their own. The reward texts go
 * to an installed handler, or to the battle's floating text when there is none.
 */
#include "battle/gem_box_manager.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "battle/battle_links.hpp"
#include "battle/effect_coin.hpp"
#include "battle/game_manager.hpp"
#include "battle/mission_manager.hpp"
#include "battle/rock_manager.hpp"
#include "data/util.hpp"
#include "engine/device.hpp"
#include "engine/enum_names.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"

namespace rb {

namespace {

// Read in both directions, by ToString and by the parsers, so a repeated entry would make a lookup
// ambiguous; the assert below stops the build in that case.
constexpr std::array<std::pair<BUGTYPE, std::string_view>, 4> kBugNames{{
    {BUGTYPE::MOSQUITO, "MOSQUITO"},
    {BUGTYPE::BUMBLEBEE, "BUMBLEBEE"},
    {BUGTYPE::LADYBUG, "LADYBUG"},
    {BUGTYPE::GADFLY, "GADFLY"},
}};
static_assert(engine::enums::Unique(kBugNames));

constexpr std::array<std::pair<BUGREWARD, std::string_view>, 10> kRewardNames{{
    {BUGREWARD::CRYSTAL, "CRYSTAL"},
    {BUGREWARD::GOLD, "GOLD"},
    {BUGREWARD::GOLD_7, "GOLD_7"},
    {BUGREWARD::GOLD_77, "GOLD_77"},
    {BUGREWARD::GOLD_777, "GOLD_777"},
    {BUGREWARD::GOLDRATE, "GOLDRATE"},
    {BUGREWARD::BUGSTORM, "BUGSTORM"},
    {BUGREWARD::BUFDMG_DPS, "BUFDMG_DPS"},
    {BUGREWARD::BUFDMG_HIT, "BUFDMG_HIT"},
    {BUGREWARD::BUFDMG_MERC, "BUFDMG_MERC"},
}};
static_assert(engine::enums::Unique(kRewardNames));

// Upper bounds of the reward rolls of one insect kind; a roll at or above every bound pays GOLD.
struct RewardBand {
  BUGREWARD reward;
  float below;
};

// A function-local static is built on first use, so the slot is valid even when it is reached
// during static initialization.
GemBoxManager::TextHandler& TextSlot() {
  static GemBoxManager::TextHandler s_handler;
  return s_handler;
}
const bool s_reset = engine::StaticResets::Register([] { TextSlot() = nullptr; });

}  // namespace

std::string_view ToString(BUGTYPE i_type) { return engine::enums::Name(kBugNames, i_type); }
std::optional<BUGTYPE> ParseBugType(std::string_view i_name) {
  return engine::enums::Parse(kBugNames, i_name);
}
bool Parse(std::string_view i_name, BUGTYPE& o_type) {
  return engine::enums::Parse(kBugNames, i_name, o_type);
}

std::string_view ToString(BUGREWARD i_reward) { return engine::enums::Name(kRewardNames, i_reward); }
std::optional<BUGREWARD> ParseBugReward(std::string_view i_name) {
  return engine::enums::Parse(kRewardNames, i_name);
}
bool Parse(std::string_view i_name, BUGREWARD& o_reward) {
  return engine::enums::Parse(kRewardNames, i_name, o_reward);
}

GemBoxManager::GemBoxManager(GameManager* i_gameManager, RockManager* i_rockManager)
    : _gameManager(i_gameManager),
      _rockManager(i_rockManager),
      _vMoneyPos(MoneyOffset(engine::Device::screenHeight())) {
  _instance = this;
}

// Clears the pointer only while it still names this object, so destroying an older manager after a
// newer one was built leaves the newer one reachable.
GemBoxManager::~GemBoxManager() {
  if (_instance == this) _instance = nullptr;
}

void GemBoxManager::SetTextHandler(TextHandler i_handler) {
  (void)s_reset;
  TextSlot() = std::move(i_handler);
}

// The division is between integers, so the height moves in whole steps: 1920 and 2400 both give
// -140, 3840 gives -280.
engine::Vec3 GemBoxManager::MoneyOffset(int i_screenHeight) {
  return {-10.f, static_cast<float>(i_screenHeight / 1920) * -140.f, 0.f};
}

void GemBoxManager::Process() { Process(engine::Time::deltaTime()); }

// Time adds up only while no insect is out. Each failed check shortens the next wait: with a
// _timeCheck of 10, the first failure restarts the timer at 1, the second at 2, and from the ninth
// on it restarts at 9.
void GemBoxManager::Process(float i_deltaTime) {
  if (_isGemBox) return;
  _timeGemBox += i_deltaTime;
  if (_timeGemBox < _timeCheck) return;

  const float roll = engine::Random::Range(0.f, 100.f);
  if (roll < _rateGemBox) {
    _timeGemBox = 0.f;
    _checkFailCount = 0;
    // Without a screen to show it there is no insect to tap or to escape; marking one as
    // present would stop the checks (and hold the fighter's gaze) for the rest of the battle.
    if (_gameManager == nullptr || !_gameManager->OnGemBoxActivated.HasListeners()) return;
    // Set before the event is raised, so a listener that clicks the insect at once leaves the flag
    // cleared instead of having it set again afterwards.
    _isGemBox = true;
    const BUGTYPE kind = KindFor(engine::Random::Range(0.f, 100.f));
    _gameManager->OnGemBoxActivated.Raise(kind);
    return;
  }
  ++_checkFailCount;
  // The cap keeps the restart value one below the threshold, so even a long losing streak rolls
  // about once a second and not on every frame.
  _timeGemBox = std::min(static_cast<float>(_checkFailCount), _timeCheck - 1.f);
}

// The bounds are cumulative: 20% bumblebee, 5% ladybug, 5% gadfly and the remaining 70% mosquito.
// A roll of 22 fails the first test and gives a ladybug.
BUGTYPE GemBoxManager::KindFor(float i_roll) {
  if (i_roll < 20.f) return BUGTYPE::BUMBLEBEE;
  if (i_roll < 25.f) return BUGTYPE::LADYBUG;
  if (i_roll < 30.f) return BUGTYPE::GADFLY;
  return BUGTYPE::MOSQUITO;
}

BUGREWARD GemBoxManager::RewardFor(BUGTYPE i_bugType, float i_roll) {
  static constexpr RewardBand kMosquito[] = {{BUGREWARD::CRYSTAL, 2.f}};
  static constexpr RewardBand kBumblebee[] = {{BUGREWARD::CRYSTAL, 4.f},
                                              {BUGREWARD::GOLD_7, 14.f},
                                              {BUGREWARD::GOLD_77, 22.f},
                                              {BUGREWARD::GOLD_777, 28.f}};
  static constexpr RewardBand kLadybug[] = {{BUGREWARD::CRYSTAL, 8.f}, {BUGREWARD::GOLD_7, 28.f}};
  static constexpr RewardBand kGadfly[] = {{BUGREWARD::CRYSTAL, 10.f}, {BUGREWARD::GOLD_7, 28.f}};

  // The first band above the roll wins, so the bounds in each table must ascend. For a bumblebee,
  // a roll of 15 passes over 4 and 14 and stops at 22, paying GOLD_77; that band is therefore 8%
  // wide.
  auto pick = [i_roll](const auto& i_bands) {
    for (const RewardBand& band : i_bands) {
      if (i_roll < band.below) return band.reward;
    }
    return BUGREWARD::GOLD;
  };
  switch (i_bugType) {
    case BUGTYPE::MOSQUITO: return pick(kMosquito);
    case BUGTYPE::BUMBLEBEE: return pick(kBumblebee);
    case BUGTYPE::LADYBUG: return pick(kLadybug);
    case BUGTYPE::GADFLY: return pick(kGadfly);
  }
  // Reached only by a value outside the four kinds, which still pays plain gold.
  return BUGREWARD::GOLD;
}

void GemBoxManager::ClickGemBox(BUGTYPE i_bugType, engine::Node* i_trBug) {
  // Lets Process count again. The timer was zeroed when the insect appeared, so the next check
  // comes a full _timeCheck later.
  _isGemBox = false;
  if (PlayData* play = PlayData::Instance()) play->_gemboxCount += 1;

  SetReward(RewardFor(i_bugType, engine::Random::Range(0.f, 100.f)), i_trBug);

  BattleLinks::SpawnEffect(kMagicHitEffect, _vGemBoxPos, false);

  const int coins = engine::Random::Range(4, 8);
  for (int i = 0; i < coins && _gameManager != nullptr; ++i) {
    EffectCoin* coin = _gameManager->CreateCoin();
    // The reward is already paid by now, so stopping early costs only the show.
    if (coin == nullptr) break;
    engine::Node* root = coin->_trRoot != nullptr ? coin->_trRoot : coin->node();
    root->SetPosition({_vGemBoxPos.x, _vGemBoxPos.y, 0.f});
    const engine::Vec3 speed{engine::Random::Range(-2.5f, 2.5f), engine::Random::Range(0.3f, 0.5f),
                             engine::Random::Range(-1.2f, -0.3f)};
    coin->Launch(speed, engine::Random::Range(2.4f, 3.8f));
  }

  BattleLinks::PlaySound(SOUND_ID::SFX_GEM_PICKUP);
  BattleLinks::PlaySound(engine::Random::Range(0, 2) == 0 ? SOUND_ID::VOICE_GETBUG01 : SOUND_ID::VOICE_GETBUG02);
}

void GemBoxManager::SetReward(BUGREWARD i_reward, engine::Node* /*i_trBug*/) {
  // The insect is a canvas widget; its texts float where it is seen, the point it hands over
  // every frame.
  const engine::Vec3 p = _vGemBoxScreenPt;
  // Below the message, never on it: on screens under 1920 px the offset's height is 0.
  engine::Vec3 money = _vMoneyPos;
  // One text line in screen pixels, scaled from a height of 1280: the font size itself there, one
  // and a half times it at 1920. Taking the minimum keeps whichever offset lies lower.
  const float line = static_cast<float>(kTextFontSize) * static_cast<float>(engine::Device::screenHeight()) / 1280.f;
  money.y = std::min(money.y, -line);
  if (i_reward == BUGREWARD::CRYSTAL) {
    const int n = engine::Random::Range(1, 3);
    if (UserData* user = UserData::Instance()) user->AddCrystal(static_cast<double>(n));
    const std::string& ruby = engine::Localization::Get("TEXT_RUBY");
    CreateTextDamage(ruby + "!", p, kTextFontSize);
    CreateTextDamage("+" + Util::GetMoneyString(static_cast<double>(n)) + " " + ruby, p + money,
                     kTextFontSize);
    return;
  }

  double factor = 0.0;
  const char* message = nullptr;
  switch (i_reward) {
    case BUGREWARD::GOLD: factor = 5.0, message = "Lucky!"; break;
    case BUGREWARD::GOLD_7: factor = 7.0, message = "Lucky 7!"; break;
    case BUGREWARD::GOLD_77: factor = 77.0, message = "Lucky 77!"; break;
    case BUGREWARD::GOLD_777: factor = 777.0, message = "Lucky 777!"; break;
    default: return;  // no insect pays the other kinds
  }
  // The factor comes on top of the gold rate: a rock worth 100 at a rate of 1.5 gives 150, and
  // GOLD_7 turns that into 1050.
  const double gold = GetCurRockGold() * factor;
  if (UserData* user = UserData::Instance()) user->AddGold(gold);
  CreateTextDamage(message, p, kTextFontSize);
  CreateTextDamage("+" + Util::GetMoneyString(gold) + " G", p + money, kTextFontSize);
}

// Worked out at the moment of payment, so it follows the current area and gold rate. Without a
// mission manager area 0 counts, without a game manager the rate is 1, and without a rock manager
// the result is 0.
double GemBoxManager::GetCurRockGold() const {
  if (_rockManager == nullptr) return 0.0;
  MissionManager* missions = MissionManager::Instance();
  const int area = missions != nullptr ? missions->CurMission() : 0;
  const double rate = _gameManager != nullptr ? static_cast<double>(_gameManager->_rates._goldRate) : 1.0;
  return _rockManager->GetGold(area) * rate;
}

// An installed handler replaces the floating text entirely and gets the full position; the
// fallback passes on only x and y.
void GemBoxManager::CreateTextDamage(const std::string& i_strMsg, engine::Vec3 i_pos, int i_fontSize) {
  if (TextSlot()) {
    TextSlot()(i_strMsg, i_pos, i_fontSize);
    return;
  }
  BattleLinks::FloatText(i_strMsg, engine::Color::white(), i_fontSize, {i_pos.x, i_pos.y});
}

}  // namespace rb

/*
 * Holds what a single relic does: names for its enums, its saved count and collected flag, its
 * description and its effect on the fighter. RelicInfoManager fills the records from the table and
 * calls LoadData; RelicManager raises counts, clears flags and applies effects. The count scales
 * both the text and the effect, so GetInfoText and SetEffect have to agree on how a buff value is
 * scaled. A cleared flag switches the effect off but leaves the count in place.
 */
#include "progression/relic_info.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "progression/char_core.hpp"
#include "data/game_config.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/enum_names.hpp"
#include "engine/localization.hpp"
#include "player/save_manager.hpp"
#include "progression/merc.hpp"
#include "progression/merc_info.hpp"
#include "progression/merc_manager.hpp"

namespace rb {

namespace {

// Used in both directions, value to name and name to value. A new GRADE member needs an entry here
// and a larger array size.
constexpr std::array<std::pair<RelicInfo::GRADE, std::string_view>, 6> kGradeNames{{
    {RelicInfo::GRADE::NORMAL, "NORMAL"},
    {RelicInfo::GRADE::MAGIC, "MAGIC"},
    {RelicInfo::GRADE::RARE, "RARE"},
    {RelicInfo::GRADE::EPIC, "EPIC"},
    {RelicInfo::GRADE::UNIQUE, "UNIQUE"},
    {RelicInfo::GRADE::LEGEND, "LEGEND"},
}};
static_assert(engine::enums::Unique(kGradeNames));

constexpr std::array<std::pair<RelicInfo::TYPE, std::string_view>, 10> kTypeNames{{
    {RelicInfo::TYPE::NONE, "NONE"},
    {RelicInfo::TYPE::ADDPOW, "ADDPOW"},
    {RelicInfo::TYPE::GOLDRATE, "GOLDRATE"},
    {RelicInfo::TYPE::EXPRATE, "EXPRATE"},
    {RelicInfo::TYPE::CRIRATE, "CRIRATE"},
    {RelicInfo::TYPE::ADDEXP, "ADDEXP"},
    {RelicInfo::TYPE::ADDATKSPEED, "ADDATKSPEED"},
    {RelicInfo::TYPE::SKILLUP_RATE, "SKILLUP_RATE"},
    {RelicInfo::TYPE::MERCUP_RATE, "MERCUP_RATE"},
    {RelicInfo::TYPE::DOUBLE_STRIKE, "DOUBLE_STRIKE"},
}};
static_assert(engine::enums::Unique(kTypeNames));

// The default text of a double: up to 15 significant digits, no trailing zeros ("0.3",
// "12", "1.5E+20").
std::string NumberText(double i_value) {
  // Fifteen digits with sign, point and exponent stay well under 40 characters.
  char buffer[40];
  // Fifteen digits hide binary rounding: 0.1 * 3 is stored as 0.30000000000000004 but prints as
  // 0.3.
  std::snprintf(buffer, sizeof(buffer), "%.15G", i_value);
  return std::string(buffer);
}

// One line of the description: the term's text and a line break.
std::string Line(std::string_view i_term) { return engine::Localization::Get(i_term) + "\n"; }

// Replaces the first occurrence only; a format without the placeholder comes back unchanged.
std::string Replace(std::string i_format, std::string_view i_placeholder, std::string_view i_value) {
  const std::size_t at = i_format.find(i_placeholder);
  if (at != std::string::npos) i_format.replace(at, i_placeholder.size(), i_value);
  return i_format;
}

// An unknown id or an absent registry gives an empty name, so the description still builds with a
// gap where the name would be.
std::string SkillName(int i_id) {
  const SkillInfoManager* skills = SkillInfoManager::Instance();
  const SkillInfo* info = skills != nullptr ? skills->Get(i_id) : nullptr;
  return info != nullptr ? info->Name() : std::string();
}

std::string MercName(int i_id) {
  MercManager* mercs = MercManager::Instance();
  const Merc* merc = mercs != nullptr ? mercs->Get(i_id) : nullptr;
  return (merc != nullptr && merc->Info() != nullptr) ? merc->Info()->Name() : std::string();
}

// Prefix and id form the store key: "rc_cnt_" with id 7 gives "rc_cnt_7". Changing the format
// would lose touch with values already saved.
std::string KeyOf(const char* i_prefix, int i_id) { return i_prefix + std::to_string(i_id); }

}  // namespace

std::string_view ToString(RelicInfo::GRADE i_value) { return engine::enums::Name(kGradeNames, i_value); }
std::string_view ToString(RelicInfo::TYPE i_value) { return engine::enums::Name(kTypeNames, i_value); }
std::optional<RelicInfo::GRADE> ParseRelicGrade(std::string_view i_name) {
  return engine::enums::Parse(kGradeNames, i_name);
}
std::optional<RelicInfo::TYPE> ParseRelicType(std::string_view i_name) {
  return engine::enums::Parse(kTypeNames, i_name);
}

bool Parse(std::string_view i_name, RelicInfo::GRADE& o_value) {
  return engine::enums::Parse(kGradeNames, i_name, o_value);
}
bool Parse(std::string_view i_name, RelicInfo::TYPE& o_value) {
  return engine::enums::Parse(kTypeNames, i_name, o_value);
}

// Maps just the cells that are copied as they stand. Grade, active flag and buff need parsing and
// are filled in by RelicInfoManager::LoadInfo.
void RelicInfo::Columns(engine::ColumnMap<RelicInfo>& io_map) {
  BaseColumns(io_map);
  io_map.Text("_iconPath", &RelicInfo::_iconPath)
      .Int("_randNum", &RelicInfo::_randNum)
      .Int("_level", &RelicInfo::_level)
      .Int("_levelMax", &RelicInfo::_levelMax)
      .Int("_exp", &RelicInfo::_exp);
}

engine::Color RelicInfo::GetGradeColor(GRADE i_grade) {
  return GameConfig::Instance().GetGradeColor(static_cast<int>(i_grade));
}

// Changes memory only; the caller has to follow with SaveData. At the cap, say 20 of 20, the count
// stays and the relic still becomes collected.
int RelicInfo::AddCount() {
  _isCollected = true;
  _count = std::min(_count + 1, _levelMax);
  return _count;
}

void RelicInfo::LoadData() {
  const SaveManager& save = SaveManager::Instance();
  // _levelMax must be loaded from the table before this, as it is the upper limit passed for the
  // count. std::max keeps that limit from dropping below the lower one, 0.
  _count = save.GetInt(KeyOf(kKeyCount, _id), 0, 0, std::max(0, _levelMax));
  _isCollected = save.GetBool(KeyOf(kKeyCollected, _id), false);
}

void RelicInfo::SaveData() const {
  SaveManager& save = SaveManager::Instance();
  save.SetInt(KeyOf(kKeyCount, _id), _count);
  save.SetBool(KeyOf(kKeyCollected, _id), _isCollected);
}

// The count is left alone, so a relic at count 4 that loses its flag in a rebirth comes back at 5
// with the next AddCount.
void RelicInfo::SaveCollected(bool i_flag) {
  _isCollected = i_flag;
  SaveManager::Instance().SetBool(KeyOf(kKeyCollected, _id), _isCollected);
}

// Does not look at the collected flag: a relic whose flag was cleared is still described at its
// kept count, and one with count 0 shows zero amounts.
std::string RelicInfo::GetInfoText() const {
  std::string text;
  const double n = _count;
  for (const BUF& buf : _listBuf) {
    const std::string x = NumberText(buf._value * n);
    switch (buf._type) {
      case TYPE::ADDPOW:
        text += Replace(Line("Relic/RELICDESC_ADDPOW"), "{0}", x);
        break;
      case TYPE::GOLDRATE:
        text += Replace(Line("Relic/RELICDESC_GOLDRATE"), "{0}", x);
        break;
      case TYPE::EXPRATE:
        text += Replace(Line("Relic/RELICDESC_EXPRATE"), "{0}", x);
        break;
      case TYPE::CRIRATE:
        text += Replace(Line("Relic/RELICDESC_CRIRATE"), "{0}", x);
        break;
      case TYPE::ADDEXP:
        text += Replace(Line("Relic/RELICDESC_ADDEXP"), "{0}", x);
        break;
      case TYPE::ADDATKSPEED:
        // This buff is shown as value times count over 100, so a value of 50 at count 2 reads 1.
        // The other numeric buffs show the plain product, here 100.
        text += Replace(Line("Relic/RELICDESC_ADDATKSPEED"), "{0}",
                        NumberText(buf._value * (n * 0.01)));
        break;
      case TYPE::SKILLUP_RATE:
        // The inner call fills in the skill name first, the outer one the amount.
        text += Replace(Replace(Line("Relic/RELICDESC_SKILLUP_RATE"),
                                "{0}", SkillName(buf._idTarget)),
                        "{1}", x);
        break;
      case TYPE::MERCUP_RATE:
        text += Replace(Replace(Line("Relic/RELICDESC_MERCUP_RATE"),
                                "{0}", MercName(buf._idTarget)),
                        "{1}", x);
        break;
      case TYPE::DOUBLE_STRIKE:
        // This text is added as it stands, with no amount filled in and no line break appended.
        text += engine::Localization::Get("Relic/RELICDESC_DOUBLE_STRIKE");
        break;
      case TYPE::NONE:
        break;
    }
  }
  return text;
}

// Adds on top of what the targets already hold. Calling it twice without resetting them in between
// counts the relic twice.
void RelicInfo::SetEffect(CharCore& io_core, const RelicEffectTargets& i_targets) const {
  if (!_isCollected) return;
  const double n = _count;
  STAT& add = io_core._addStat;
  for (const BUF& buf : _listBuf) {
    const double v = buf._value;
    // Table values are percentages while the rates are fractions: a value of 5 at count 3 adds
    // 0.15.
    const double percent = v * 0.01 * n;
    switch (buf._type) {
      // Power is a flat amount, not a percentage: a value of 10 at count 3 adds 30.
      case TYPE::ADDPOW: add._power += v * n; break;
      case TYPE::GOLDRATE:
        if (i_targets.goldRate != nullptr) *i_targets.goldRate += static_cast<float>(percent);
        break;
      case TYPE::EXPRATE:
        if (i_targets.expRate != nullptr) *i_targets.expRate += static_cast<float>(percent);
        break;
      case TYPE::CRIRATE: add._criRate += static_cast<float>(percent); break;
      case TYPE::ADDATKSPEED: add._atkSpeed += static_cast<float>(percent); break;
      case TYPE::MERCUP_RATE:
        if (i_targets.mercs != nullptr) {
          // A target id with no matching mercenary is skipped.
          if (Merc* merc = i_targets.mercs->Get(buf._idTarget)) merc->_relicRate += percent;
        }
        break;
      case TYPE::ADDEXP:
      case TYPE::SKILLUP_RATE:
      case TYPE::DOUBLE_STRIKE:
      case TYPE::NONE:
        break;
    }
  }
}

}  // namespace rb

/*
 * Converts the skill enumerations to and from names and numbers, and implements the level curve
 * and the id dictionary. One constant table per enumeration serves all its conversions, so a new
 * member needs an entry there. SkillLevel keeps a column list and a level list that must stay the
 * same width: its editing methods change the counters, the types and every entry together.
 * SkillInfoDictionary holds each record twice, in a vector for order and in a map for lookup by
 * id, and both change in the same calls.
 */
#include "data/skill_info.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "engine/enum_names.hpp"

namespace rb {

namespace {

constexpr engine::EnumNames<SKILLTYPE, 5> kSkillType{{
    {SKILLTYPE::NONE, "NONE"},
    {SKILLTYPE::STATUP, "STATUP"},
    {SKILLTYPE::ONATTACK, "ONATTACK"},
    {SKILLTYPE::ACTIVE, "ACTIVE"},
    {SKILLTYPE::UTILITY, "UTILITY"},
}};

constexpr engine::EnumNames<SKILLENCHANT, 3> kSkillEnchant{{
    {SKILLENCHANT::NONE, "NONE"},
    {SKILLENCHANT::DEFAULT, "DEFAULT"},
    {SKILLENCHANT::HIT, "HIT"},
}};

constexpr engine::EnumNames<COINTYPE, 3> kCoinType{{
    {COINTYPE::GOLD, "GOLD"},
    {COINTYPE::CRYSTAL, "CRYSTAL"},
    {COINTYPE::REVIVE, "REVIVE"},
}};

constexpr engine::EnumNames<REVIVETYPE, 7> kReviveType{{
    {REVIVETYPE::NONE, "NONE"},
    {REVIVETYPE::RELIC, "RELIC"},
    {REVIVETYPE::BUG, "BUG"},
    {REVIVETYPE::POWER, "POWER"},
    {REVIVETYPE::MERC, "MERC"},
    {REVIVETYPE::TIME, "TIME"},
    {REVIVETYPE::MISSION, "MISSION"},
}};

// Names are matched exactly, so the lower-case l in DBlATK_RATE is part of the name and must stay
// the same as in any text that uses it.
constexpr engine::EnumNames<SKILLEFFTYPE, 34> kSkillEffType{{
    {SKILLEFFTYPE::NONE, "NONE"},
    {SKILLEFFTYPE::ADD_DAMAGE, "ADD_DAMAGE"},
    {SKILLEFFTYPE::ADD_ATKSPEED, "ADD_ATKSPEED"},
    {SKILLEFFTYPE::ADD_CRIRATE, "ADD_CRIRATE"},
    {SKILLEFFTYPE::ADD_CRIDAMAGE, "ADD_CRIDAMAGE"},
    {SKILLEFFTYPE::ADD_GOLDRATE, "ADD_GOLDRATE"},
    {SKILLEFFTYPE::ADD_EXPRATE, "ADD_EXPRATE"},
    {SKILLEFFTYPE::DBlATK_RATE, "DBlATK_RATE"},
    {SKILLEFFTYPE::KICKATK_RATE, "KICKATK_RATE"},
    {SKILLEFFTYPE::BUTTATK_RATE, "BUTTATK_RATE"},
    {SKILLEFFTYPE::BUF_AUTOATK, "BUF_AUTOATK"},
    {SKILLEFFTYPE::BUF_ADD_DMGRATE, "BUF_ADD_DMGRATE"},
    {SKILLEFFTYPE::BUF_ADD_CRIRATE, "BUF_ADD_CRIRATE"},
    {SKILLEFFTYPE::ADD_BUFTIME, "ADD_BUFTIME"},
    {SKILLEFFTYPE::ADD_GEMBOX_RATE, "ADD_GEMBOX_RATE"},
    {SKILLEFFTYPE::ADD_EXP, "ADD_EXP"},
    {SKILLEFFTYPE::BUF_ADD_GOLDRATE, "BUF_ADD_GOLDRATE"},
    {SKILLEFFTYPE::ADD_DAMAGE_BYMERC, "ADD_DAMAGE_BYMERC"},
    {SKILLEFFTYPE::NOTCONNECT_GOLD, "NOTCONNECT_GOLD"},
    {SKILLEFFTYPE::REDUCE_ENEMY, "REDUCE_ENEMY"},
    {SKILLEFFTYPE::REDUCE_MERCPRICE, "REDUCE_MERCPRICE"},
    {SKILLEFFTYPE::ADD_BUMBLEBEE_RATE, "ADD_BUMBLEBEE_RATE"},
    {SKILLEFFTYPE::ADD_LADYBUG_RATE, "ADD_LADYBUG_RATE"},
    {SKILLEFFTYPE::ONHIT_GOLD, "ONHIT_GOLD"},
    {SKILLEFFTYPE::ADD_DROPITEM_NUM, "ADD_DROPITEM_NUM"},
    {SKILLEFFTYPE::ADD_DROPITEM_RATE, "ADD_DROPITEM_RATE"},
    {SKILLEFFTYPE::ADD_REVIVE_POWERRATE, "ADD_REVIVE_POWERRATE"},
    {SKILLEFFTYPE::RELIC_START, "RELIC_START"},
    {SKILLEFFTYPE::ADD_DMGRATE, "ADD_DMGRATE"},
    {SKILLEFFTYPE::MERC_START, "MERC_START"},
    {SKILLEFFTYPE::ADD_NONCONNECT_TIME, "ADD_NONCONNECT_TIME"},
    {SKILLEFFTYPE::ADD_NONCONNECT_GOLDRATE, "ADD_NONCONNECT_GOLDRATE"},
    {SKILLEFFTYPE::DEL_RAGECOLL_TIME, "DEL_RAGECOLL_TIME"},
    {SKILLEFFTYPE::ADD_RAGETIME, "ADD_RAGETIME"},
}};
// Checked while compiling: an edit that makes one of the five tables fail the uniqueness test
// stops the build.
static_assert(engine::enums::Unique(kSkillType) && engine::enums::Unique(kSkillEnchant) &&
              engine::enums::Unique(kCoinType) && engine::enums::Unique(kReviveType) &&
              engine::enums::Unique(kSkillEffType));

}  // namespace

std::string_view ToString(SKILLTYPE i_value) { return engine::enums::Name(kSkillType, i_value); }
std::string_view ToString(SKILLENCHANT i_value) { return engine::enums::Name(kSkillEnchant, i_value); }
std::string_view ToString(COINTYPE i_value) { return engine::enums::Name(kCoinType, i_value); }
std::string_view ToString(REVIVETYPE i_value) { return engine::enums::Name(kReviveType, i_value); }
std::string_view ToString(SKILLEFFTYPE i_value) { return engine::enums::Name(kSkillEffType, i_value); }

std::optional<SKILLTYPE> ParseSkillType(std::string_view i_name) {
  return engine::enums::Parse(kSkillType, i_name);
}
std::optional<SKILLENCHANT> ParseSkillEnchant(std::string_view i_name) {
  return engine::enums::Parse(kSkillEnchant, i_name);
}
std::optional<COINTYPE> ParseCoinType(std::string_view i_name) {
  return engine::enums::Parse(kCoinType, i_name);
}
std::optional<REVIVETYPE> ParseReviveType(std::string_view i_name) {
  return engine::enums::Parse(kReviveType, i_name);
}
std::optional<SKILLEFFTYPE> ParseSkillEffType(std::string_view i_name) {
  return engine::enums::Parse(kSkillEffType, i_name);
}

// These overloads share one name and differ in the output type, which lets a template such as the
// loader's GetEnum call Parse for whichever enumeration it is given.
bool Parse(std::string_view i_name, SKILLTYPE& o_value) {
  return engine::enums::Parse(kSkillType, i_name, o_value);
}
bool Parse(std::string_view i_name, SKILLENCHANT& o_value) {
  return engine::enums::Parse(kSkillEnchant, i_name, o_value);
}
bool Parse(std::string_view i_name, COINTYPE& o_value) {
  return engine::enums::Parse(kCoinType, i_name, o_value);
}
bool Parse(std::string_view i_name, REVIVETYPE& o_value) {
  return engine::enums::Parse(kReviveType, i_name, o_value);
}
bool Parse(std::string_view i_name, SKILLEFFTYPE& o_value) {
  return engine::enums::Parse(kSkillEffType, i_name, o_value);
}

// The FromInt functions take a plain int32_t so that GetEnum can receive one as a function
// pointer, and so that a stored number is checked against the table before it becomes an
// enumeration value.
std::optional<SKILLTYPE> SkillTypeFromInt(int32_t i_value) {
  return engine::enums::FromNumber(kSkillType, i_value);
}
std::optional<SKILLENCHANT> SkillEnchantFromInt(int32_t i_value) {
  return engine::enums::FromNumber(kSkillEnchant, i_value);
}
std::optional<COINTYPE> CoinTypeFromInt(int32_t i_value) {
  return engine::enums::FromNumber(kCoinType, i_value);
}
std::optional<REVIVETYPE> ReviveTypeFromInt(int32_t i_value) {
  return engine::enums::FromNumber(kReviveType, i_value);
}
std::optional<SKILLEFFTYPE> SkillEffTypeFromInt(int32_t i_value) {
  return engine::enums::FromNumber(kSkillEffType, i_value);
}

// --- SkillEffectLevel ------------------------------------------------------------------

SkillEffectLevel::SkillEffectLevel(int i_effectCount)
    : _listValue(static_cast<std::size_t>(std::max(0, i_effectCount)), 0.f) {}

float SkillEffectLevel::GetValue(int i_index) const {
  if (i_index < 0 || i_index >= static_cast<int>(_listValue.size())) return 0.f;
  return _listValue[static_cast<std::size_t>(i_index)];
}

// The result is the new count, so the value just added sits at the result minus one.
int SkillEffectLevel::AddEffect() {
  _listValue.push_back(0.f);
  return static_cast<int>(_listValue.size());
}

int SkillEffectLevel::DelEffect() {
  if (!_listValue.empty()) _listValue.pop_back();
  return static_cast<int>(_listValue.size());
}

// --- SkillLevel ------------------------------------------------------------------------

SKILLEFFTYPE SkillLevel::GetType(int i_index) const {
  if (i_index < 0 || i_index >= TypeCount()) return SKILLEFFTYPE::NONE;
  return _listType[static_cast<std::size_t>(i_index)];
}

SkillEffectLevel* SkillLevel::GetLevel(int i_level) {
  if (i_level < 0 || i_level >= static_cast<int>(_listValue.size())) return nullptr;
  return &_listValue[static_cast<std::size_t>(i_level)];
}

const SkillEffectLevel* SkillLevel::GetLevel(int i_level) const {
  // The cast lets both overloads share one range check; the non-const version only looks the entry
  // up and changes nothing.
  return const_cast<SkillLevel*>(this)->GetLevel(i_level);
}

double SkillLevel::GetPrice(int i_level) const {
  // This test must come before the cast to size_t below: -1 would turn into a huge index, and min
  // would then pick the last entry instead of giving 0.
  if (i_level < 0) return 0.0;
  // With slope 10, exponent base 2 and add 5, level 3 costs 10 * 8 + 5 = 85. Level 0 costs slope
  // plus add, because any base to the power 0 is 1.
  if (_isInfinity) return _priceSlope * std::pow(_priceExp, static_cast<double>(i_level)) + _priceAdd;
  if (_listValue.empty()) return 0.0;
  // Levels past the end repeat the last entry: with 3 entries, level 7 reads index 2. The size
  // minus one relies on the empty check just above.
  const std::size_t index = std::min(static_cast<std::size_t>(i_level), _listValue.size() - 1);
  return _listValue[index]._price;
}

double SkillLevel::GetValue(int i_level, int i_index) const {
  if (i_level < 0) return 0.0;
  // i_index plays no part here. With slope 2 and add 1, level 4 gives 2 * 4 + 1 = 9 in each
  // column.
  if (_isInfinity) return _valueSlope * static_cast<double>(i_level) + _valueAdd;
  if (_listValue.empty()) return 0.0;
  const std::size_t index = std::min(static_cast<std::size_t>(i_level), _listValue.size() - 1);
  return static_cast<double>(_listValue[index].GetValue(i_index));
}

SkillEffectLevel& SkillLevel::AddLevel() {
  // The entry is created with as many zeros as there are columns now; columns added later are
  // filled in by AddEffect. The returned reference lasts only until the list changes again, since
  // growing the vector can move its entries.
  _listValue.emplace_back(_effCount);
  ++_maxLevel;
  return _listValue.back();
}

int SkillLevel::DelLevel() {
  if (_maxLevel <= 0) return 0;
  --_maxLevel;
  if (!_listValue.empty()) _listValue.pop_back();
  return static_cast<int>(_listValue.size());
}

int SkillLevel::AddEffect(SKILLEFFTYPE i_type) {
  ++_effCount;
  _listType.push_back(i_type);
  // Existing entries get a 0 for the new column, so index i means the same column in _listType and
  // in every entry. The return value counts levels, not columns, and is 0 while no level exists.
  for (SkillEffectLevel& level : _listValue) level.AddEffect();
  return static_cast<int>(_listValue.size());
}

int SkillLevel::DelEffect() {
  if (_listValue.empty() || _effCount <= 0) return 0;
  // The counter, the type list and every entry each lose their last column together, which keeps
  // the remaining indexes valid.
  --_effCount;
  if (!_listType.empty()) _listType.pop_back();
  for (SkillEffectLevel& level : _listValue) level.DelEffect();
  return static_cast<int>(_listValue.size());
}

// --- SkillInfoDictionary ---------------------------------------------------------------

bool SkillInfoDictionary::Add(Ptr i_info) {
  // Null is tested first because the duplicate check reads the id through the pointer.
  if (!i_info || Contains(i_info->_id)) return false;
  // The map takes its copy before the pointer is moved into the list; the other way round it would
  // store null. The key is the id at this moment, so changing _id on a stored record would leave
  // it filed under the old one.
  _index.emplace(i_info->_id, i_info);
  _list.push_back(std::move(i_info));
  return true;
}

// The plain pointer doesn't keep the record alive. After Clear it is valid only if somebody else
// still holds the shared pointer, which GetShared hands out for that purpose.
SkillInfo* SkillInfoDictionary::Get(int i_id) const {
  auto it = _index.find(i_id);
  return it == _index.end() ? nullptr : it->second.get();
}

SkillInfoDictionary::Ptr SkillInfoDictionary::GetShared(int i_id) const {
  auto it = _index.find(i_id);
  return it == _index.end() ? nullptr : it->second;
}

SkillInfo* SkillInfoDictionary::GetByIndex(int i_index) const {
  if (i_index < 0 || i_index >= Count()) return nullptr;
  return _list[static_cast<std::size_t>(i_index)].get();
}

void SkillInfoDictionary::Clear() {
  // Both containers must be emptied, as each owns a share of every record; a record left in the
  // map would still be found by id and block a new one with that id.
  _list.clear();
  _index.clear();
}

}  // namespace rb

/*
 * Tests the in-memory skill records without any file. A level object answers price and value
 * queries from formulas when it is infinite, and from stored entries otherwise; in both modes
 * levels count from 0 and a negative level means not learned. Its editing calls keep each entry as
 * wide as the list of effect types. The remaining tests cover the conversions between enumeration
 * members, names and numbers, and the lookup rules of the dictionary.
 */
#include "data/skill_info.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace rb {
namespace {

// Builds a finite skill with one effect column from price and value pairs. The column is added
// first, so each new entry already has the slot that _listValue[0] writes to; with no column that
// write would be out of range.
SkillLevel FiniteLevels(std::initializer_list<std::pair<double, float>> i_levels) {
  SkillLevel level;
  level.AddEffect(SKILLEFFTYPE::ADD_DAMAGE);
  for (const auto& [price, value] : i_levels) {
    SkillEffectLevel& entry = level.AddLevel();
    entry._price = price;
    entry._listValue[0] = value;
  }
  return level;
}

TEST(SkillLevelTest, InfiniteLevelsFollowTheCurves) {
  SkillLevel level;
  level._isInfinity = true;
  level._priceSlope = 10.0;
  level._priceExp = 1.5;
  level._priceAdd = 2.0;
  level._valueSlope = 3.0;
  level._valueAdd = 0.5;
  level.AddEffect(SKILLEFFTYPE::ADD_DAMAGE);
  level.AddEffect(SKILLEFFTYPE::ADD_CRIRATE);

  for (int L : {0, 1, 7, 40}) {
    // The price grows exponentially and the value linearly. Level 1 gives 10 * 1.5 + 2 = 17 for
    // the price and 3 * 1 + 0.5 = 3.5 for the value.
    EXPECT_DOUBLE_EQ(level.GetPrice(L), 10.0 * std::pow(1.5, L) + 2.0) << L;
    // Every column reads the same linear value.
    EXPECT_DOUBLE_EQ(level.GetValue(L, 0), 3.0 * L + 0.5) << L;
    EXPECT_DOUBLE_EQ(level.GetValue(L, 1), 3.0 * L + 0.5) << L;
  }
  // Infinite skills store no entries, so this is null even though price and value can be computed
  // for level 0.
  EXPECT_EQ(level.GetLevel(0), nullptr);
}

TEST(SkillLevelTest, InfinitePriceWithoutSlopeIsTheOffsetAlone) {
  SkillLevel level;
  level._isInfinity = true;
  level._priceSlope = 0.0;
  level._priceExp = 2.0;
  level._priceAdd = 75.0;
  EXPECT_DOUBLE_EQ(level.GetPrice(0), 75.0);
  // 0 * 2^12 + 75 leaves 75 at any level.
  EXPECT_DOUBLE_EQ(level.GetPrice(12), 75.0);
}

TEST(SkillLevelTest, FiniteLevelPastTheLastEntryReadsTheLastOne) {
  SkillLevel level = FiniteLevels({{100.0, 1.f}, {250.0, 2.5f}});
  EXPECT_DOUBLE_EQ(level.GetPrice(0), 100.0);
  EXPECT_DOUBLE_EQ(level.GetPrice(1), 250.0);
  // Price and value clamp to the last entry, so level 9 reads entry 1. GetLevel does not clamp and
  // returns null already for level 2.
  EXPECT_DOUBLE_EQ(level.GetPrice(9), 250.0);
  EXPECT_DOUBLE_EQ(level.GetValue(9, 0), 2.5);
  EXPECT_EQ(level.GetLevel(2), nullptr);
  ASSERT_NE(level.GetLevel(1), nullptr);
}

TEST(SkillLevelTest, NotLearnedAndEmptyLevelsAreZero) {
  SkillLevel finite = FiniteLevels({{100.0, 1.f}});
  SkillLevel infinite;
  infinite._isInfinity = true;
  infinite._priceAdd = 5.0;
  infinite._valueAdd = 5.0;
  SkillLevel empty;
  for (const SkillLevel* level : {&finite, &infinite}) {
    EXPECT_EQ(level->GetPrice(-1), 0.0);
    // The check for a negative level must come before the formula. With the default slope of 1 the
    // infinite skill would otherwise give 1 * -1 + 5 = 4.
    EXPECT_EQ(level->GetValue(-1, 0), 0.0);
    EXPECT_EQ(level->GetLevel(-1), nullptr);
  }
  // There is no last entry to clamp to, so the result is 0.
  EXPECT_EQ(empty.GetPrice(3), 0.0);
  EXPECT_EQ(empty.GetValue(3, 0), 0.0);
}

TEST(SkillLevelTest, TypeOutsideTheColumnsIsNone) {
  SkillLevel level;
  level.AddEffect(SKILLEFFTYPE::BUF_AUTOATK);
  EXPECT_EQ(level.GetType(0), SKILLEFFTYPE::BUF_AUTOATK);
  EXPECT_EQ(level.GetType(1), SKILLEFFTYPE::NONE);
  EXPECT_EQ(level.GetType(-1), SKILLEFFTYPE::NONE);
}

TEST(SkillLevelTest, EditingKeepsEntriesAndColumnsInStep) {
  SkillLevel level;
  // Deleting from an empty object does nothing and returns 0.
  EXPECT_EQ(level.DelLevel(), 0);
  EXPECT_EQ(level.DelEffect(), 0);

  level.AddEffect(SKILLEFFTYPE::ADD_DAMAGE);
  SkillEffectLevel& first = level.AddLevel();
  EXPECT_EQ(first._listValue.size(), 1u);
  level.AddLevel();
  EXPECT_EQ(level.MaxLevel(), 2);

  // A new column reaches every existing entry with a 0.
  EXPECT_EQ(level.AddEffect(SKILLEFFTYPE::ADD_CRIRATE), 2);
  EXPECT_EQ(level.EffectCount(), 2);
  EXPECT_EQ(level.TypeCount(), 2);
  for (int L = 0; L < 2; ++L) EXPECT_EQ(level.GetLevel(L)->_listValue.size(), 2u);

  // Returns 2 although only one column remains: the result is the number of entries, not of
  // columns.
  EXPECT_EQ(level.DelEffect(), 2);
  EXPECT_EQ(level.EffectCount(), 1);
  EXPECT_EQ(level.GetType(1), SKILLEFFTYPE::NONE);
  EXPECT_EQ(level.GetLevel(0)->_listValue.size(), 1u);

  // Returns the number of entries left.
  EXPECT_EQ(level.DelLevel(), 1);
  EXPECT_EQ(level.MaxLevel(), 1);
}

TEST(SkillEffectLevelTest, ColumnsGrowAndShrink) {
  SkillEffectLevel level(2);
  EXPECT_EQ(level._listValue, (std::vector<float>{0.f, 0.f}));
  // On a single entry, adding and deleting return the number of values it then holds, unlike the
  // calls on the whole level object.
  EXPECT_EQ(level.AddEffect(), 3);
  EXPECT_EQ(level.DelEffect(), 2);
  EXPECT_EQ(level.DelEffect(), 1);
  EXPECT_EQ(level.DelEffect(), 0);
  // A further delete on an empty entry stays at 0, and reading a column that does not exist gives
  // 0.
  EXPECT_EQ(level.DelEffect(), 0);
  EXPECT_EQ(level.GetValue(5), 0.f);
}

TEST(SkillInfoTest, NewRecordStartsWithItsDefaults) {
  SkillInfo info;
  // -1 marks a record that has not been given an id yet.
  EXPECT_EQ(info._id, -1);
  EXPECT_EQ(info._unitChange, "n0");
  EXPECT_TRUE(info._isBuyEnable);
  EXPECT_EQ(info._coinType, COINTYPE::GOLD);
  // These initial curve values are 1, while the file reader puts 0 where an element is missing.
  EXPECT_EQ(info._level._valueSlope, 1.0);
  EXPECT_EQ(info._level._priceExp, 1.0);
}

// Walks the values from i_first to i_last through number, member, name and back. The range must
// have no gaps, and i_last must be the highest member because the number after it has to be
// refused. Adding a member to an enumeration therefore means raising the bound in the caller.
template <class E>
void ExpectNamesRoundTrip(int i_first, int i_last, std::optional<E> (*i_parse)(std::string_view),
                          std::optional<E> (*i_fromInt)(int32_t)) {
  for (int v = i_first; v <= i_last; ++v) {
    std::optional<E> value = i_fromInt(v);
    ASSERT_TRUE(value) << v;
    const std::string_view name = ToString(*value);
    ASSERT_FALSE(name.empty()) << v;
    EXPECT_EQ(i_parse(name), value) << name;
  }
  EXPECT_FALSE(i_fromInt(i_last + 1));
  EXPECT_FALSE(i_fromInt(-1));
}

TEST(SkillEnumTest, EveryMemberNameReadsBack) {
  ExpectNamesRoundTrip<SKILLTYPE>(0, 4, &ParseSkillType, &SkillTypeFromInt);
  ExpectNamesRoundTrip<SKILLENCHANT>(0, 2, &ParseSkillEnchant, &SkillEnchantFromInt);
  ExpectNamesRoundTrip<COINTYPE>(0, 2, &ParseCoinType, &CoinTypeFromInt);
  ExpectNamesRoundTrip<REVIVETYPE>(0, 6, &ParseReviveType, &ReviveTypeFromInt);
  ExpectNamesRoundTrip<SKILLEFFTYPE>(0, 33, &ParseSkillEffType, &SkillEffTypeFromInt);
}

TEST(SkillEnumTest, NamesAreMatchedWithExactCase) {
  EXPECT_EQ(ParseSkillEffType("DBlATK_RATE"), SKILLEFFTYPE::DBlATK_RATE);
  EXPECT_FALSE(ParseSkillEffType("DBLATK_RATE"));
  EXPECT_FALSE(ParseSkillType("active"));
  EXPECT_FALSE(ParseCoinType(""));
  // Starts from a member other than NONE, so a failed Parse that reset its output would be
  // noticed.
  SKILLTYPE kept = SKILLTYPE::UTILITY;
  EXPECT_FALSE(Parse("Active", kept));
  EXPECT_EQ(kept, SKILLTYPE::UTILITY);
  EXPECT_EQ(ToString(SKILLEFFTYPE::ADD_RAGETIME), "ADD_RAGETIME");
  EXPECT_EQ(ToString(REVIVETYPE::MISSION), "MISSION");
}

TEST(SkillInfoDictionaryTest, KeepsInsertionOrderAndRefusesDuplicates) {
  SkillInfoDictionary dic;
  // The ids are in neither rising nor falling order, so a container sorted by id would fail the
  // index checks below.
  for (int id : {30, 4, 17}) {
    auto info = std::make_shared<SkillInfo>();
    info->_id = id;
    EXPECT_TRUE(dic.Add(info));
  }
  auto again = std::make_shared<SkillInfo>();
  again->_id = 4;
  again->_name = "second";
  // The first record with an id stays. That is why the name of id 4 is still empty at the end and
  // not "second".
  EXPECT_FALSE(dic.Add(again));
  EXPECT_FALSE(dic.Add(nullptr));
  ASSERT_EQ(dic.Count(), 3);
  EXPECT_EQ(dic.GetByIndex(0)->_id, 30);
  EXPECT_EQ(dic.GetByIndex(1)->_id, 4);
  EXPECT_EQ(dic.GetByIndex(2)->_id, 17);
  EXPECT_EQ(dic.GetByIndex(3), nullptr);
  EXPECT_EQ(dic.GetByIndex(-1), nullptr);
  EXPECT_EQ(dic.Get(4)->_name, "");
  EXPECT_EQ(dic.Get(5), nullptr);
}

}  // namespace
}  // namespace rb

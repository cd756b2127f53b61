/*
 * Checks the rock and backdrop tables by adding their manager components to a node and reading
 * back the records. Most tests make no load call, because the component is already filled when
 * AddComponent returns; one then loads a small file it wrote itself. Localization terms are shared
 * state outside the world, so the tests that set them clear them at the end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/back_info_manager.hpp"
#include "data/obj_info_manager.hpp"
#include "data_fixture.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/world.hpp"

namespace {

using ShippedTables = rbtest::DataTest;

TEST_F(ShippedTables, RockKindsLoadWithoutErrors) {
  // The capture has to exist before AddComponent, because the table loads during that call and
  // errors logged earlier would not be counted.
  engine::LogCapture capture;
  auto* rocks = engine::World::Current().CreateNode("tables")->AddComponent<rb::ObjInfoManager>();
  EXPECT_EQ(capture.Count(engine::LogType::ERROR), 0u);
  EXPECT_TRUE(rocks->IsInit());
  EXPECT_EQ(rb::ObjInfoManager::Instance(), rocks);

  std::set<rb::MATERIALTYPE> materials;
  std::set<std::string> models;
  // Ids 0 to 51 must be present without a gap. The ASSERT leaves the test on a missing id, since
  // the lines after it dereference the record.
  for (int id = 0; id < 52; ++id) {
    const rb::ObjInfo* info = rocks->Get(id);
    ASSERT_NE(info, nullptr) << "ordinary rock " << id;
    EXPECT_FALSE(info->_prefPath.empty()) << id;
    EXPECT_GT(info->_breakScale, 0.f) << id;
    EXPECT_GT(info->_explosionForce, 0.f) << id;
    materials.insert(info->_materialType);
    models.insert(info->_prefPath);
  }
  // The sets drop duplicates, so these sizes count distinct materials and distinct model paths,
  // not rocks.
  EXPECT_EQ(materials.size(), 6u);
  EXPECT_GE(models.size(), 20u);
  int bosses = 0;
  // Boss ids follow directly from 52 and the scan ends at the first missing id. A gap would end it
  // early, and the comparison with Count() below would then fail: ids 52 to 71 give 20 bosses and
  // need a count of 72.
  for (int id = 52; rocks->Get(id) != nullptr; ++id) {
    ++bosses;
  }
  EXPECT_GE(bosses, 20);
  EXPECT_EQ(rocks->Count(), 52 + bosses);
}

TEST_F(ShippedTables, RockExperienceIsAlwaysThree) {
  auto* rocks = engine::World::Current().CreateNode("tables")->AddComponent<rb::ObjInfoManager>();
  // Row 0 carries 7 in its _exp column, so the 3 expected below cannot have come from the file.
  const auto path = WriteFile("rocks.tsv",
                              "_id,[int]\t_name\t_exp,[float]\t_breakScale,[float]\t_explosionForce,[float]\t"
                              "_localYPos,[float]\t_prefPath\t_materialStr\n"
                              "0\ta\t7\t0.1\t50\t0\tRock01\tWOOD\n1\tb\t3\t0.1\t50\t0\tRock02\t\n");
  ASSERT_TRUE(rocks->Load(path.string(), false));
  EXPECT_FLOAT_EQ(rocks->Get(0)->_exp, 3.f);
  EXPECT_FLOAT_EQ(rocks->Get(0)->GetExp(40), 3.f);
  EXPECT_EQ(rocks->Get(0)->_materialType, rb::MATERIALTYPE::WOOD);
  // An empty material cell keeps the default material.
  EXPECT_EQ(rocks->Get(1)->_materialType, rb::MATERIALTYPE::DEFAULT);
}

TEST_F(ShippedTables, RockNamesComeFromTheTerms) {
  // Terms and language are set before the component is created, because _name is read below as a
  // plain field with no later call that could translate it.
  engine::Localization::LoadFromText("Key\tEnglish\tKorean\nObject/OBJNAME_3\tWooden Crate\t나무 상자\n");
  engine::Localization::SetLanguage("ko");
  auto* rocks = engine::World::Current().CreateNode("tables")->AddComponent<rb::ObjInfoManager>();
  EXPECT_EQ(rocks->Get(3)->_name, "나무 상자");
  engine::Localization::Clear();
}

TEST_F(ShippedTables, EveryRockHasEnglishAndKoreanNames) {
  auto* rocks = engine::World::Current().CreateNode("tables")->AddComponent<rb::ObjInfoManager>();
  for (const char* language : {"en", "ko"}) {
    ASSERT_TRUE(engine::Localization::SetLanguage(language));
    for (const auto& [id, info] : rocks->GetDictionary()) {
      EXPECT_FALSE(engine::Localization::Get("Object/OBJNAME_" + std::to_string(id)).empty())
          << language << " " << id;
    }
  }
  engine::Localization::Clear();
}

TEST_F(ShippedTables, BackdropsLoadWithValidColours) {
  engine::LogCapture capture;
  auto* backs = engine::World::Current().CreateNode("tables")->AddComponent<rb::BackInfoManager>();
  EXPECT_EQ(capture.Count(engine::LogType::ERROR), 0u);
  EXPECT_GE(backs->Count(), 12);
  for (const auto& [id, info] : backs->GetDictionary()) {
    EXPECT_TRUE(info.BackColor().has_value()) << id << " " << info._backcolor;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(info._backSprite.rfind("back_", 0), 0u) << id;
    EXPECT_GT(info._width, 0.f) << id;
    EXPECT_GT(info._height, 0.f) << id;
  }
  EXPECT_EQ(backs->Get(2)->_backcolor, "0B8CFF");
}

TEST(MaterialType, NamesRoundTrip) {
  // The cast relies on the material values running from 0 to 5 without gaps.
  for (int i = 0; i <= 5; ++i) {
    const auto type = static_cast<rb::MATERIALTYPE>(i);
    EXPECT_EQ(rb::ParseMaterialType(rb::ToString(type)), type);
  }
  EXPECT_EQ(rb::ParseMaterialType("Stone"), std::nullopt);
  // The parser gives no value for an empty name, so the default material of an empty table cell
  // has to come from the loader.
  EXPECT_EQ(rb::ParseMaterialType(""), std::nullopt);
  EXPECT_EQ(rb::ToString(rb::MATERIALTYPE::PLASTIC), "PLASTIC");
}

}  // namespace

/*
 * Checks the text form of the achievement record: ObjectToString writes XML, and StringToObject
 * reads it back into an optional. Two tests go through both directions, with a filled and an empty
 * list. The last feeds hand-written XML to the reader and compares what is left of it and what was
 * logged.
 */
#include "player/achieve_to_cloud.hpp"

#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/log.hpp"

namespace rb {
namespace {

TEST(AchieveToCloudTest, RecordKeepsItsEntriesInOrder) {
  const AchieveToCloud record({{0, 3}, {5, 0}, {2, 17}});
  const std::string text = AchieveToCloud::ObjectToString(record);
  std::optional<AchieveToCloud> back = AchieveToCloud::StringToObject(text);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->_listInfo, record._listInfo);

  // Parsing the text without StringToObject pins the element names and the order of the children;
  // a round trip would not notice if writer and reader changed together.
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(text.c_str()));
  pugi::xml_node list = doc.child("AchieveToCloud").child("_listInfo");
  ASSERT_TRUE(list);
  std::vector<std::string> names;
  for (pugi::xml_node entry : list.children()) names.emplace_back(entry.name());
  EXPECT_EQ(names, (std::vector<std::string>{"DataLevel", "DataLevel", "DataLevel"}));
  EXPECT_STREQ(list.first_child().first_child().name(), "_id");
  EXPECT_STREQ(list.first_child().last_child().name(), "_level");
}

TEST(AchieveToCloudTest, EmptyListIsARecord) {
  std::optional<AchieveToCloud> back = AchieveToCloud::StringToObject(AchieveToCloud::ObjectToString({}));
  ASSERT_TRUE(back.has_value());
  EXPECT_TRUE(back->_listInfo.empty());
}

TEST(AchieveToCloudTest, BadEntriesAreSkippedAndTheRestStands) {
  engine::LogHub::SetStderrEnabled(false);
  engine::LogCapture log;
  // Id 2 falls out for its negative level, id 3 for 99999999, and the second id 1 because the 4
  // read first stands. Level 0 is valid, so id 4 stays.
  const std::string text =
      "<AchieveToCloud><_listInfo>"
      "<DataLevel><_id>1</_id><_level>4</_level></DataLevel>"
      "<DataLevel><_id>2</_id><_level>-3</_level></DataLevel>"
      "<DataLevel><_id>3</_id><_level>99999999</_level></DataLevel>"
      "<DataLevel><_id>1</_id><_level>9</_level></DataLevel>"
      "<DataLevel><_id>4</_id><_level>0</_level></DataLevel>"
      "</_listInfo></AchieveToCloud>";
  std::optional<AchieveToCloud> record = AchieveToCloud::StringToObject(text);
  ASSERT_TRUE(record.has_value());
  EXPECT_EQ(record->_listInfo, (std::vector<DataLevel>{{1, 4}, {4, 0}}));
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 3u);
  EXPECT_TRUE(log.Contains("achievement 2 has level -3"));
  engine::LogHub::SetStderrEnabled(true);
}

}  // namespace
}  // namespace rb

/*
 * Checks typed reading of XML child elements and of plain text. A small document parsed in SetUp
 * feeds the getter tests, which separate three outcomes: a parsed value, the default when the
 * child is absent, and none when it is present but malformed. The parser functions are also called
 * directly, and loading is checked for its null result and error log.
 */
#include "data/xml_loader.hpp"

#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "support/world_fixture.hpp"

namespace rb {
namespace {

class XmlLoaderTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    _document = XmlLoader::ParseXML(
        "<r><i> 42 </i><i>7</i><bad>4x</bad><f>2.5</f><b>tRuE</b><nb>1</nb><s>a &amp; b</s><e/></r>", "t");
    ASSERT_NE(_document, nullptr);
    _root = _document->child("r");
  }
  // Owns the tree. _root is only a handle into it, so the document must outlive every use of
  // _root.
  std::unique_ptr<pugi::xml_document> _document;
  pugi::xml_node _root;
};

TEST_F(XmlLoaderTest, ReadsTheFirstChildOfThatName) {
  // Two i elements exist; the first wins, and the spaces around 42 are ignored.
  EXPECT_EQ(XmlLoader::GetXmlInt(_root, "i", -1), 42);
  EXPECT_EQ(XmlLoader::GetXmlFloat(_root, "f", 0.f), 2.5f);
  EXPECT_EQ(XmlLoader::GetXmlDouble(_root, "f", 0.0), 2.5);
  EXPECT_EQ(XmlLoader::GetXmlBool(_root, "b", false), true);
  EXPECT_EQ(XmlLoader::GetXmlString(_root, "s"), "a & b");
  EXPECT_EQ(XmlLoader::GetXmlString(_root, "e", "dflt"), "");
}

TEST_F(XmlLoaderTest, AbsentChildGivesTheDefault) {
  EXPECT_EQ(XmlLoader::GetXmlInt(_root, "none", -3), -3);
  EXPECT_EQ(XmlLoader::GetXmlFloat(_root, "none", 1.5f), 1.5f);
  EXPECT_EQ(XmlLoader::GetXmlBool(_root, "none", true), true);
  EXPECT_EQ(XmlLoader::GetXmlString(_root, "none", "n0"), "n0");
}

TEST_F(XmlLoaderTest, PresentButMalformedGivesNone) {
  // The defaults are 0 and false, yet the result must be empty: falling back to the default would
  // hide bad data.
  EXPECT_FALSE(XmlLoader::GetXmlInt(_root, "bad", 0));
  EXPECT_FALSE(XmlLoader::GetXmlFloat(_root, "bad", 0.f));
  EXPECT_FALSE(XmlLoader::GetXmlBool(_root, "nb", false));
  EXPECT_FALSE(XmlLoader::GetXmlInt(_root, "e", 0));  // empty is not a number
}

TEST(XmlLoaderParseTest, Numbers) {
  struct Case {
    const char* text;
    std::optional<int32_t> asInt;
    std::optional<double> asDouble;
  };
  // An empty brace means refused. 99999999999 exceeds the int32_t limit of 2147483647 but is exact
  // as a double.
  for (const Case& c : {Case{"12", 12, 12.0}, Case{"+3", 3, 3.0}, Case{" -4\n", -4, -4.0}, Case{"1.5", {}, 1.5},
                        Case{"1e3", {}, 1000.0}, Case{"1,5", {}, {}}, Case{"", {}, {}}, Case{"nan", {}, {}},
                        Case{"inf", {}, {}}, Case{"99999999999", {}, 99999999999.0}}) {
    EXPECT_EQ(XmlLoader::ParseInt(c.text), c.asInt) << c.text;
    EXPECT_EQ(XmlLoader::ParseDouble(c.text), c.asDouble) << c.text;
  }
  EXPECT_EQ(XmlLoader::ParseBool("FALSE"), false);
  EXPECT_EQ(XmlLoader::ParseBool("True"), true);
  EXPECT_FALSE(XmlLoader::ParseBool("1"));
}

TEST_F(XmlLoaderTest, LoadXmlReportsAMissingSource) {
  // The capture must exist before the loads. Each of the two failures, by resource name and by
  // file path, logs one error.
  engine::LogCapture log;
  EXPECT_EQ(XmlLoader::LoadXML("Tables/NotThere", true), nullptr);
  EXPECT_TRUE(log.Contains("Skill Info TextAsset is null : Tables/NotThere"));
  EXPECT_EQ(XmlLoader::LoadXML((dataDir() / "none.xml").string(), false), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 2u);
}

}  // namespace
}  // namespace rb

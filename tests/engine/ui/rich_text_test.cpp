#include "engine/ui/rich_text.hpp"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::ui::ParseRichText;
using engine::ui::PlainText;
using engine::ui::TextRun;

TextRun MakeRun(std::string i_text, std::optional<float> i_size = std::nullopt,
            std::optional<Color> i_color = std::nullopt, bool i_bold = false) {
  TextRun run;
  run.text = std::move(i_text);
  run.size = i_size;
  run.color = i_color;
  run.bold = i_bold;
  return run;
}

const Color kRed{1.f, 0.f, 0.f, 1.f};
const Color kGold = *Color::FromHex("FFD700");

TEST(RichTextTest, TagsSplitTheTextIntoStyledRuns) {
  struct Case {
    const char* text;
    std::vector<TextRun> runs;
  };
  const Case cases[] = {
      {"", {}},
      {"plain", {MakeRun("plain")}},
      // The tap power line of the top bar.
      {"12.3K<size=10> (4.5K)</size>", {MakeRun("12.3K"), MakeRun(" (4.5K)", 10.f)}},
      {"<color=#FFD700>gold</color> left", {MakeRun("gold", std::nullopt, kGold), MakeRun(" left")}},
      {"<color=#FF000080>x</color>", {MakeRun("x", std::nullopt, Color{1.f, 0.f, 0.f, 128.f / 255.f})}},
      {"<color=red>r</color>", {MakeRun("r", std::nullopt, kRed)}},
      {"<COLOR=Red>r</Color>", {MakeRun("r", std::nullopt, kRed)}},
      {"<color=\"red\">r</color>", {MakeRun("r", std::nullopt, kRed)}},
      {"<size=12.5>a</size>", {MakeRun("a", 12.5f)}},
      {"<b>bold</b>", {MakeRun("bold", std::nullopt, std::nullopt, true)}},
      // An unclosed tag holds to the end of the text.
      {"a<size=20>b", {MakeRun("a"), MakeRun("b", 20.f)}},
      // Tags with nothing between them leave no empty run.
      {"<size=20></size>x", {MakeRun("x")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseRichText(c.text), c.runs);
  }
}

TEST(RichTextTest, NestedTagsCombineAndUnwindInOrder) {
  const auto runs = ParseRichText("a<size=30>b<color=red>c<size=10>d</size>e</color>f</size>g");
  const std::vector<TextRun> expected = {
      MakeRun("a"), MakeRun("b", 30.f), MakeRun("c", 30.f, kRed), MakeRun("d", 10.f, kRed),
      MakeRun("e", 30.f, kRed), MakeRun("f", 30.f), MakeRun("g"),
  };
  EXPECT_EQ(runs, expected);
}

TEST(RichTextTest, MalformedTagsStayVisibleAsText) {
  const char* cases[] = {
      "<size=abc>x",        // bad value
      "<size=-4>x",         // negative size
      "<size>x",            // no value
      "<color=#12345>x",    // five hex digits
      "<color=notacolor>x", // unknown name
      "<foo>x",             // unknown tag
      "<>x",                // empty tag
      "a < b and c > d",    // comparison, not a tag
      "x</size>",           // closing tag with nothing open
      "x</b>",
      "<b=1>x",             // value on a flag tag
      "</size=3>x",         // value on a closing tag
      "x <size=10",         // never closed
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const auto runs = ParseRichText(text);
    EXPECT_EQ(PlainText(runs), text);
    for (const auto& run : runs) {
      EXPECT_FALSE(run.size.has_value());
      EXPECT_FALSE(run.color.has_value());
    }
  }
}

TEST(RichTextTest, StrayClosingTagKeepsTheOpenStyleAroundIt) {
  // The stray </color> is shown; the size tag still works on both sides of it.
  const auto runs = ParseRichText("<size=10>a</color>b</size>");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "a</color>b");
  EXPECT_EQ(runs[0].size, 10.f);
}

TEST(RichTextTest, AngleBracketBeforeARealTagIsText) {
  const auto runs = ParseRichText("<<b>x</b>");
  const std::vector<TextRun> expected = {MakeRun("<"), MakeRun("x", std::nullopt, std::nullopt, true)};
  EXPECT_EQ(runs, expected);
}

TEST(RichTextTest, KoreanTextPassesThroughUntouched) {
  const auto runs = ParseRichText("<color=yellow>100 골드</color> 환생코인");
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "100 골드");
  EXPECT_EQ(runs[1].text, " 환생코인");
}

}  // namespace

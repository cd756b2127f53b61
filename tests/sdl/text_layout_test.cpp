/*
 * Tests LayOutText against made-up font metrics, so each expected position can be worked out by
 * hand and no font file is needed. The Layout helper parses rich text into runs, points a
 * TextLayoutInput at them and runs the layout; Lines then reduces the result to plain strings
 * where only the breaks matter. Wrapping and alignment are tables of cases, while truncation,
 * mixed sizes, spacing and empty input have tests of their own. The last test covers the UTF-8
 * decoder that the fake metrics also use.
 */
#include "sdl/text_layout.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rich_text.hpp"
#include "sdl/utf8.hpp"

namespace {

using engine::ui::ParseRichText;
using engine::ui::TextAnchor;
using engine::ui::TextRun;
using rb::sdl::LayOutText;
using rb::sdl::TextLayout;
using rb::sdl::TextLayoutInput;
using rb::sdl::TextMetrics;

// Every character is half the size wide (wide ones the whole size); lines are 1.25 sizes.
TextMetrics FakeMetrics() {
  TextMetrics m;
  // Next moves i past the character it decodes, which is what ends the loop. At size 10, "ab" is
  // 10 wide and "가나" is 20; bold and italic make no difference here.
  m.width = [](std::string_view i_text, float i_size, bool, bool) {
    float w = 0.f;
    std::size_t i = 0;
    while (i < i_text.size()) w += i_size * (rb::sdl::utf8::IsWide(rb::sdl::utf8::Next(i_text, i)) ? 1.f : 0.5f);
    return w;
  };
  // At size 10 a line is 12.5 high with its baseline 10 below the top; the expected y values below
  // build on these two numbers.
  m.lineHeight = [](float i_size) { return i_size * 1.25f; };
  m.ascent = [](float i_size) { return i_size; };
  return m;
}

// An empty line has no text to add and comes out as "", so blank lines still count in the
// comparisons.
std::vector<std::string> Lines(const TextLayout& i_layout) {
  std::vector<std::string> out;
  for (const auto& line : i_layout.lines) {
    std::string s;
    for (const auto& p : line.pieces) s += p.text;
    out.push_back(s);
  }
  return out;
}

// in.runs points at this object's own runs member. A copy would still point at the runs of the
// original, so the tests build each Layout in place and keep it there while it is used.
struct Layout {
  std::vector<TextRun> runs;
  TextLayoutInput in;
  explicit Layout(std::string_view i_text, float i_width = 100.f, float i_height = 1000.f) {
    runs = ParseRichText(i_text);
    in.runs = &runs;
    in.fontSize = 10.f;  // 5 units a character
    in.width = i_width;
    in.height = i_height;
  }
  TextLayout Run() const { return LayOutText(in, FakeMetrics()); }
};

struct WrapCase {
  std::string text;
  float width;
  std::vector<std::string> lines;
};

class TextWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(TextWrap, BreaksWhereAReaderExpects) {
  Layout l(GetParam().text, GetParam().width);
  EXPECT_EQ(Lines(l.Run()), GetParam().lines);
}

// In the second case "aaaa bbbb cccc dddd" is 19 characters or 95 units, and adding " eeee" would
// make 120, so the line breaks there and the space is dropped. In "世界和平。" four characters fit in
// 40 units, but the stop would then start a line, so 平 moves down with it. A newline at the very
// end adds no empty line, while two in a row do.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrap,
    ::testing::Values(WrapCase{"short", 100.f, {"short"}},
                      // 20 characters fit in 100 units.
                      WrapCase{"aaaa bbbb cccc dddd eeee", 100.f, {"aaaa bbbb cccc dddd", "eeee"}},
                      WrapCase{"line one\nline two", 100.f, {"line one", "line two"}},
                      WrapCase{"first\n\nthird", 100.f, {"first", "", "third"}},
                      // A word longer than the line is cut between characters.
                      WrapCase{"abcdefghijklmnopqrstuvwxy", 50.f, {"abcdefghij", "klmnopqrst", "uvwxy"}},
                      // Korean wraps at spaces; syllables are 10 units each.
                      WrapCase{"가나 다라마 바사", 50.f, {"가나", "다라마", "바사"}},
                      WrapCase{"가나다라마바", 40.f, {"가나다라", "마바"}},  // too long: cut
                      // Chinese and Japanese break between characters, never before a full stop.
                      WrapCase{"中文字符串", 30.f, {"中文字", "符串"}},
                      WrapCase{"世界和平。", 40.f, {"世界和", "平。"}},
                      WrapCase{"ok\n", 100.f, {"ok"}}));

TEST(TextLayout, NoWrappingKeepsLongLinesWhole) {
  Layout l("aaaa bbbb cccc dddd eeee", 50.f);
  // 24 characters of 5 units make 120, more than the rect's 50, and stay on one line.
  l.in.wrap = false;
  const TextLayout out = l.Run();
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_FLOAT_EQ(out.lines[0].width, 120.f);
}

TEST(TextLayout, TrailingSpacesTakeNoRoom) {
  Layout l("right   ", 100.f);
  l.in.alignment = TextAnchor::UPPER_RIGHT;
  const TextLayout out = l.Run();
  ASSERT_EQ(out.lines.size(), 1u);
  // Five letters make 25 units and end at the right edge, 100 - 25 = 75. Counting the three spaces
  // would give 40 and 60 instead.
  EXPECT_FLOAT_EQ(out.lines[0].width, 25.f);
  EXPECT_FLOAT_EQ(out.lines[0].pieces[0].x, 75.f);
}

struct AlignCase {
  TextAnchor anchor;
  float x;  // of a 20-unit line in a 100 x 100 rect
  float y;  // of its 12.5-unit line box
};

class TextAlign : public ::testing::TestWithParam<AlignCase> {};

// The four characters are 20 wide and 12.5 high. Centred, that leaves (100 - 20) / 2 = 40 and (100
// - 12.5) / 2 = 43.75; at the lower right, 100 - 20 = 80 and 100 - 12.5 = 87.5.
TEST_P(TextAlign, PlacesTheBlockInItsRect) {
  Layout l("abcd", 100.f, 100.f);
  l.in.alignment = GetParam().anchor;
  const TextLayout out = l.Run();
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_FLOAT_EQ(out.lines[0].pieces[0].x, GetParam().x);
  EXPECT_FLOAT_EQ(out.lines[0].y, GetParam().y);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlign,
                         ::testing::Values(AlignCase{TextAnchor::UPPER_LEFT, 0.f, 0.f},
                                           AlignCase{TextAnchor::MIDDLE_CENTER, 40.f, 43.75f},
                                           AlignCase{TextAnchor::LOWER_RIGHT, 80.f, 87.5f},
                                           AlignCase{TextAnchor::UPPER_CENTER, 40.f, 0.f},
                                           AlignCase{TextAnchor::MIDDLE_LEFT, 0.f, 43.75f}));

// Two lines end at 25, within 26, and a third would reach 37.5. A height of 5 holds no line at
// all, yet the first is kept so that a small rect still shows something. With truncate off the
// height drops nothing.
TEST(TextLayout, LinesBelowTheRectAreDroppedButNeverTheFirst) {
  Layout l("one\ntwo\nthree", 100.f, 26.f);  // room for two lines of 12.5
  EXPECT_EQ(Lines(l.Run()), (std::vector<std::string>{"one", "two"}));
  Layout tiny("one\ntwo", 100.f, 5.f);
  EXPECT_EQ(Lines(tiny.Run()), (std::vector<std::string>{"one"}));
  Layout overflow("one\ntwo\nthree", 100.f, 5.f);
  overflow.in.truncate = false;
  EXPECT_EQ(overflow.Run().lines.size(), 3u);
}

TEST(TextLayout, RichRunsKeepTheirSizeAndColourAndShareTheBaseline) {
  // "Lv." takes 3 x 5 = 15 units, which is where "12" starts. The size 20 run sets the line: 20 x
  // 1.25 = 25 high, with the baseline at 20 for both pieces.
  Layout l("Lv.<size=20><color=#FF0000>12</color></size>", 100.f);
  const TextLayout out = l.Run();
  ASSERT_EQ(out.lines.size(), 1u);
  const auto& pieces = out.lines[0].pieces;
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].text, "Lv.");
  EXPECT_FALSE(pieces[0].color.has_value());
  EXPECT_EQ(pieces[1].text, "12");
  EXPECT_FLOAT_EQ(pieces[1].size, 20.f);
  ASSERT_TRUE(pieces[1].color.has_value());
  EXPECT_FLOAT_EQ(pieces[1].color->r, 1.f);
  EXPECT_FLOAT_EQ(pieces[1].x, 15.f);
  // The line is as tall as its largest run.
  EXPECT_FLOAT_EQ(out.lines[0].height, 25.f);
  EXPECT_FLOAT_EQ(out.lines[0].ascent, 20.f);
}

TEST(TextLayout, WordsOfOneRunOnALineAreOnePiece) {
  Layout l("many small words here", 1000.f);
  const TextLayout out = l.Run();
  ASSERT_EQ(out.lines.size(), 1u);
  EXPECT_EQ(out.lines[0].pieces.size(), 1u);
}

TEST(TextLayout, LineSpacingStretchesLines) {
  Layout l("a\nb", 100.f);
  l.in.lineSpacing = 2.f;
  const TextLayout out = l.Run();
  ASSERT_EQ(out.lines.size(), 2u);
  // The second line starts one stretched line down: 12.5 x 2 = 25.
  EXPECT_FLOAT_EQ(out.lines[1].y, 25.f);
}

TEST(TextLayout, NothingToLayOut) {
  Layout l("", 100.f);
  EXPECT_TRUE(l.Run().lines.empty());
  TextLayoutInput none;
  EXPECT_TRUE(LayOutText(none, FakeMetrics()).lines.empty());
}

TEST(Utf8, BrokenSequencesAdvanceByOneByte) {
  // 0xE0 promises three bytes but the string ends after two. Next hands back the raw byte and
  // moves on by one, so a loop over broken text still reaches its end. The whole character further
  // down moves by its three bytes.
  const std::string bad = "a\xE0\x80";  // a three-byte lead cut short
  std::size_t i = 0;
  EXPECT_EQ(rb::sdl::utf8::Next(bad, i), U'a');
  EXPECT_EQ(rb::sdl::utf8::Next(bad, i), 0xE0u);
  EXPECT_EQ(i, 2u);
  EXPECT_EQ(rb::sdl::utf8::Next(bad, i), 0x80u);
  EXPECT_EQ(i, 3u);
  const std::string hangul = "한";
  i = 0;
  EXPECT_EQ(rb::sdl::utf8::Next(hangul, i), U'한');
  EXPECT_EQ(i, 3u);
}

}  // namespace

/*
 * Checks how a text widget measures its width, shrinks its font to fit and splits into styled
 * runs. Two of the tests install a measure hook that supplies widths by simple arithmetic, so the
 * expected numbers can be worked out by hand. The hook is static and shared by every text, so the
 * fixture removes it after each test.
 */
#include "engine/ui/text.hpp"

#include <gtest/gtest.h>

#include "ui_fixture.hpp"

namespace {

using engine::ui::Text;

class TextTest : public uitest::UiFixture {
 protected:
  void TearDown() override {
    // An empty hook puts the widgets back on their own estimate, which the Hangul test depends on.
    Text::SetMeasureHook({});
    UiFixture::TearDown();
  }
  Text* MakeText(const char* i_text, int i_size, float i_width = 300.f) {
    engine::Node* n = Place("Text", {0, 0, i_width, 50});
    auto* text = n->AddComponent<Text>();
    text->SetText(i_text);
    text->fontSize = i_size;
    return text;
  }
};

TEST_F(TextTest, WidthCountsEveryRunAtItsOwnSize) {
  // Each character 1 unit per point of size: easy to count.
  Text::SetMeasureHook([](std::string_view i_text, const std::string&, float i_size, bool) {
    return static_cast<float>(i_text.size()) * i_size;
  });
  Text* power = MakeText("12K<size=10> (3K)</size>", 20);
  EXPECT_FLOAT_EQ(power->preferredWidth(), 3 * 20.f + 5 * 10.f);
  power->richText = false;
  // 3 + 9 + 5 + 7 = 24 characters: the number, the opening tag, the bracketed part and the closing
  // tag, all at the widget's own size now.
  EXPECT_FLOAT_EQ(power->preferredWidth(), 24 * 20.f);  // the tags are text now
  Text* lines = MakeText("ab\nabcd\nabc", 10);
  EXPECT_FLOAT_EQ(lines->preferredWidth(), 40.f);  // the longest line
}

TEST_F(TextTest, EstimateWithoutAFontTreatsHangulAsWide) {
  Text* latin = MakeText("abcd", 20);
  Text* hangul = MakeText("골드", 20);
  // At size 20 a Latin letter counts as half the size and a Hangul syllable as the full size: 4 x
  // 10 and 2 x 20.
  EXPECT_FLOAT_EQ(latin->preferredWidth(), 40.f);
  EXPECT_FLOAT_EQ(hangul->preferredWidth(), 40.f);
}

TEST_F(TextTest, BestFitShrinksTheFontUntilTheLineFits) {
  Text::SetMeasureHook([](std::string_view i_text, const std::string&, float i_size, bool) {
    return static_cast<float>(i_text.size()) * i_size;
  });
  Text* title = MakeText("0123456789", 40, 250.f);
  EXPECT_EQ(title->EffectiveFontSize(), 40);  // best fit off: the set size
  title->resizeTextForBestFit = true;
  title->resizeTextMinSize = 10;
  title->resizeTextMaxSize = 40;
  // Ten characters take 10 units per point, so a width of 250 allows 25 points.
  EXPECT_EQ(title->EffectiveFontSize(), 25);
  title->SetText(std::string(100, 'x'));
  // A hundred characters would fit only at 2.5 points, so the minimum wins and the line overflows
  // its rect.
  EXPECT_EQ(title->EffectiveFontSize(), 10);  // never below the minimum
}

TEST_F(TextTest, RunsFollowTheTextAsItChanges) {
  Text* t = MakeText("<color=red>a</color>", 10);
  ASSERT_EQ(t->Runs().size(), 1u);
  EXPECT_TRUE(t->Runs()[0].color.has_value());
  // Runs() was already read for the old text, so a list kept from then would still hold the red
  // run.
  t->SetText("plain");
  ASSERT_EQ(t->Runs().size(), 1u);
  EXPECT_EQ(t->Runs()[0].text, "plain");
  EXPECT_FALSE(t->Runs()[0].color.has_value());
  t->SetText("");
  EXPECT_TRUE(t->Runs().empty());
}

}  // namespace

/*
 * Checks how text gets its font, its width and its cached textures. FontLibrary is driven first:
 * picking a font file or falling back to the built-in one, measuring, and lending its measurements
 * to the game's own text code. The bitmap font's glyph table and scaling are then checked
 * directly, without SDL being started. The cache tests reuse the same suite setup and add a
 * software renderer, so no window is needed.
 */
#include "sdl/font_library.hpp"

#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "data/util.hpp"
#include "engine/log.hpp"
#include "engine/ui/text.hpp"
#include "sdl/bitmap_font.hpp"
#include "sdl/text_cache.hpp"

namespace {

using rb::sdl::FontLibrary;

class FontLibraryTest : public ::testing::Test {
 protected:
  // Runs once per suite, and again for the suite derived from this one. SDL_Init(0) starts no
  // subsystem, which is enough for surfaces and fonts. Each test's library is a local, so it is
  // gone before TTF_Quit.
  static void SetUpTestSuite() {
    SDL_Init(0);
    TTF_Init();
  }
  static void TearDownTestSuite() {
    TTF_Quit();
    SDL_Quit();
  }
  // Naming an absent family is not enough by itself: anyKoreanFont is turned off too, so that an
  // installed Korean font cannot step in.
  static FontLibrary::Options Missing() {
    FontLibrary::Options o;
    o.families = {"No Such Font Family"};
    o.anyKoreanFont = false;
    return o;
  }
  static int InkPixels(SDL_Surface* i_surface) {
    int n = 0;
    const auto* pixels = static_cast<const Uint32*>(i_surface->pixels);
    for (int y = 0; y < i_surface->h; ++y) {
      // The pitch is in bytes, so dividing by 4 gives the row length in pixels. The shift leaves
      // the top byte, alpha in ARGB8888, and faint edge pixels of 128 or less are not counted.
      for (int x = 0; x < i_surface->w; ++x) n += (pixels[y * i_surface->pitch / 4 + x] >> 24) > 128 ? 1 : 0;
    }
    return n;
  }
};

TEST_F(FontLibraryTest, PrefersTheKoreanFont) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/nanum/NanumGothic.ttf")) GTEST_SKIP() << "fonts-nanum missing";
  FontLibrary fonts;
  EXPECT_FALSE(fonts.builtIn());
  EXPECT_EQ(fonts.fontFamily(), "NanumGothic");
  // Hangul gets real glyphs: wider than a narrow Latin letter.
  EXPECT_GT(fonts.Measure("한", 40.f, false), fonts.Measure("i", 40.f, false) * 1.5f);
}

TEST_F(FontLibraryTest, WithoutAnyFontFileTheBuiltInFontDrawsAndTheLogNamesTheMissingFont) {
  engine::LogCapture log;
  FontLibrary fonts(Missing());
  EXPECT_TRUE(fonts.builtIn());
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "\"No Such Font Family\""));
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 1u);
  SDL_Surface* s = fonts.Face(27, false).Render("Hi 9");
  ASSERT_NE(s, nullptr);
  // Measuring and drawing must agree, or laid-out text would not fit its box.
  EXPECT_EQ(s->w, fonts.Face(27, false).Width("Hi 9"));
  EXPECT_GT(InkPixels(s), 30);
  SDL_FreeSurface(s);
  // Characters it lacks still take room (as boxes).
  EXPECT_EQ(fonts.Face(27, false).Width("한a"), 2 * rb::sdl::BitmapFont::kAdvance * 3);
}

TEST_F(FontLibraryTest, FontconfigCanBeLeftOut) {
  FontLibrary::Options o;
  o.useFontconfig = false;
  FontLibrary fonts(o);
  EXPECT_TRUE(fonts.builtIn());
}

TEST_F(FontLibraryTest, MeasuresGrowWithSizeAndText) {
  FontLibrary fonts;
  EXPECT_EQ(fonts.Measure("", 30.f, false), 0.f);
  EXPECT_EQ(fonts.Measure("abc", 0.f, false), 0.f);
  EXPECT_LT(fonts.Measure("abc", 20.f, false), fonts.Measure("abc", 40.f, false));
  EXPECT_LT(fonts.Measure("abc", 20.f, false), fonts.Measure("abcdef", 20.f, false));
  // Twice the size should give about twice the width. If the text is 50 wide at size 20, anything
  // from 92.5 to 107.5 passes at size 40.
  EXPECT_NEAR(fonts.Measure("abcd", 40.f, false), 2.f * fonts.Measure("abcd", 20.f, false),
              fonts.Measure("abcd", 20.f, false) * 0.15f);
}

TEST_F(FontLibraryTest, TheGameMeasuresWithTheLibraryWhileItIsInstalled) {
  // Taken before the hooks go in, so it is the value that must come back once the library is
  // destroyed at the end of the inner block.
  const float estimate = engine::ui::Text::Measure("Rockbreaker", "", 30.f);
  {
    FontLibrary fonts;
    fonts.InstallMeasureHooks();
    EXPECT_FLOAT_EQ(engine::ui::Text::Measure("Rockbreaker", "", 30.f), fonts.Measure("Rockbreaker", 30.f, false));
    EXPECT_NEAR(rb::Util::CalculateStringLength("Rockbreaker", "", 30), fonts.Measure("Rockbreaker", 30.f, false),
                fonts.Measure("Rockbreaker", 30.f, false) * 0.1f);
  }
  // Gone with the library: nothing calls into a destroyed font.
  EXPECT_FLOAT_EQ(engine::ui::Text::Measure("Rockbreaker", "", 30.f), estimate);
}

TEST_F(FontLibraryTest, OpenSizesAreBounded) {
  FontLibrary fonts;
  // Asks for 148 different sizes with the flag alternating, far more than the 40 faces that may
  // stay open.
  for (int size = 4; size < 300; size += 2) fonts.Face(size, size % 4 == 0);
  EXPECT_LE(fonts.openFaces(), 40u);
  // Sizes past the ends are clamped, not refused.
  EXPECT_GT(fonts.Face(100000, false).LineHeight(), 0);
  EXPECT_GT(fonts.Face(-3, false).LineHeight(), 0);
}

TEST(BitmapFont, PrintableLettersHaveGlyphsAndTheRestABox) {
  const std::uint8_t* box = rb::sdl::BitmapFont::Glyph(U'한');
  const std::uint8_t* a = rb::sdl::BitmapFont::Glyph(U'A');
  EXPECT_NE(std::memcmp(a, box, rb::sdl::BitmapFont::kGlyphHeight), 0);
  EXPECT_NE(std::memcmp(rb::sdl::BitmapFont::Glyph(U'0'), rb::sdl::BitmapFont::Glyph(U'O'), 7), 0);
  // Three characters, each advancing 6 pixels, at scale 2: 3 * 6 * 2 = 36.
  EXPECT_EQ(rb::sdl::BitmapFont::Width("abc", 2), 36);
  EXPECT_EQ(rb::sdl::BitmapFont::ScaleFor(1), 1);
  EXPECT_EQ(rb::sdl::BitmapFont::ScaleFor(36), 4);
}

class TextCacheTest : public FontLibraryTest {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
  }
  // The renderer draws into the surface, so it goes first. The cache and its textures are locals
  // of the test body and are already gone by now.
  void TearDown() override {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
};

TEST_F(TextCacheTest, EachTextIsRenderedOnceWhileInUse) {
  FontLibrary fonts;
  rb::sdl::TextCache cache(renderer, fonts);
  const auto& first = cache.Get("1.5K", 30, false, false);
  EXPECT_NE(first.texture, nullptr);
  EXPECT_GT(first.width, 0);
  cache.Get("1.5K", 30, false, false);
  cache.EndFrame();
  cache.Get("1.5K", 30, false, false);
  EXPECT_EQ(cache.renders(), 1u);
  // Another size or style is another texture.
  cache.Get("1.5K", 31, false, false);
  cache.Get("1.5K", 30, true, false);
  EXPECT_EQ(cache.renders(), 3u);
  // Empty texts have nothing to draw.
  EXPECT_EQ(cache.Get("", 30, false, false).texture, nullptr);
}

TEST_F(TextCacheTest, IdleTextsAreLetGo) {
  FontLibrary fonts;
  rb::sdl::TextCache cache(renderer, fonts);
  cache.Get("gone soon", 20, false, false);
  // Runs kIdleFrames + 2 frames. Only "kept" is asked for in each, so "gone soon" passes the idle
  // limit.
  for (std::uint64_t i = 0; i <= rb::sdl::TextCache::kIdleFrames + 1; ++i) {
    cache.Get("kept", 20, false, false);
    cache.EndFrame();
  }
  EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextCacheTest, PastTheBudgetTheOldestGoFirst) {
  FontLibrary fonts;
  rb::sdl::TextCache cache(renderer, fonts, 64u * 1024u);  // a few dozen small texts
  for (int i = 0; i < 400; ++i) {
    cache.Get("damage " + std::to_string(i), 24, false, false);
    cache.EndFrame();
  }
  EXPECT_LE(cache.bytes(), 64u * 1024u);
  EXPECT_LT(cache.size(), 400u);
}

}  // namespace

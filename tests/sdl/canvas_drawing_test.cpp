// The widget model as drawn: rects where RectOf puts them, sprites, fills, grey material,
// fades, masks, canvas order, texts and their colours, pressed and disabled buttons, and the
// letterbox of any output size, with taps landing where things are drawn.
#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "render_fixture.hpp"
#include "sdl/letterbox.hpp"
#include "sdl/pointer_queue.hpp"

namespace {

using engine::Color;
using engine::ui::Image;
using engine::ui::Rect;
using rb::look::Rgba;
using rbtest::Near;
using rbtest::Picture;

// Expected pixels use channels from 0 to 255, while widget colours run from 0 to 1.
constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};
constexpr Rgba kGreen{0, 255, 0, 255};

// A red background covers the whole 720 x 1280 canvas, so a red pixel means that nothing was drawn
// over it. Rects and probe points are in canvas units with y counting down from the top. A child's
// rect is measured from its parent's corner.
class CanvasDrawing : public rbtest::RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    canvas = NewCanvas("Canvas");
    background = Plain(canvas, "Back", {0, 0, 720, 1280}, {1.f, 0.f, 0.f, 1.f});
  }
  // Without a sprite name the image is a solid box of i_color, so a single pixel is enough to tell
  // whether it was drawn.
  Image* Plain(engine::Node* i_parent, const std::string& i_name, const Rect& i_rect, Color i_color,
               const std::string& i_sprite = {}) {
    auto* image = Widget(i_parent, i_name, i_rect)->AddComponent<Image>();
    image->color = i_color;
    image->sprite = i_sprite;
    return image;
  }
  // Centres the text both ways, so tests can split a label's rect at its middle.
  engine::ui::Text* AddLabel(engine::Node* i_parent, const Rect& i_rect, const std::string& i_text, int i_size,
                             Color i_color = Color::white()) {
    auto* text = Widget(i_parent, "Label", i_rect)->AddComponent<engine::ui::Text>();
    text->SetText(i_text);
    text->fontSize = i_size;
    text->color = i_color;
    text->alignment = engine::ui::TextAnchor::MIDDLE_CENTER;
    return text;
  }
  // All three channels have to be high, so pure red, green or blue never counts as white ink.
  static bool Bright(Rgba c) { return c.r > 180 && c.g > 180 && c.b > 180; }

  engine::Node* canvas = nullptr;
  Image* background = nullptr;
};

TEST_F(CanvasDrawing, ImagesFillTheirRects) {
  Plain(canvas, "Blue", {100, 100, 200, 100}, {0.f, 0.f, 1.f, 1.f});
  const Picture p = Shoot();
  EXPECT_TRUE(Near(p.AtCanvas({50, 50}), kRed));
  // The box covers x 100 to 300 and y 100 to 200. The probes stand one or two units off its edges,
  // which leaves room for rounding on the border itself.
  EXPECT_TRUE(Near(p.AtCanvas({101, 101}), kBlue));
  EXPECT_TRUE(Near(p.AtCanvas({298, 198}), kBlue));
  EXPECT_TRUE(Near(p.AtCanvas({302, 150}), kRed));
  EXPECT_TRUE(Near(p.AtCanvas({200, 202}), kRed));
}

TEST_F(CanvasDrawing, AnyOutputSizeKeepsTheLayoutLetterboxed) {
  Plain(canvas, "Corner", {0, 0, 360, 640}, {0.f, 0.f, 1.f, 1.f});
  const Picture p = Shoot(0.f, 1000, 1000);  // the canvas is 562 pixels wide, from x = 218
  EXPECT_TRUE(Near(p.At(100, 500), {0, 0, 0, 255}));
  EXPECT_TRUE(Near(p.At(990, 500), {0, 0, 0, 255}));
  // At a scale of 1000 / 1280 = 0.78 the blue corner, 360 x 640 units, ends at about pixel (500,
  // 500). This point is just right of the black bar, and (700, 900) is past the corner on the red
  // background.
  EXPECT_TRUE(Near(p.At(225, 10), kBlue));
  EXPECT_TRUE(Near(p.At(700, 900), kRed));
  p.Save("letterbox");
}

TEST_F(CanvasDrawing, FilledImagesShowTheirFillAmount) {
  Image* bar = Plain(canvas, "Bar", {100, 300, 400, 100}, {0.f, 1.f, 0.f, 1.f});
  bar->type = engine::ui::ImageType::FILLED;
  // The fill runs from left to right here: half of 400 units from x = 100 ends at x = 300, between
  // the two probes.
  bar->SetFillAmount(0.5f);
  Image* pie = Plain(canvas, "Pie", {100, 500, 200, 200}, {0.f, 0.f, 1.f, 1.f});
  pie->type = engine::ui::ImageType::FILLED;
  pie->fillMethod = engine::ui::FillMethod::RADIAL_360;
  pie->fillOrigin = 0;  // from the bottom, clockwise: the lower left quarter
  pie->SetFillAmount(0.25f);
  const Picture p = Shoot();
  EXPECT_TRUE(Near(p.AtCanvas({150, 350}), kGreen));
  EXPECT_TRUE(Near(p.AtCanvas({450, 350}), kRed));
  // The pie's centre is (200, 600). The quarter turn covers this point. The next probe, at the
  // lower right, lies before its start, and the one at the upper left lies past its end.
  EXPECT_TRUE(Near(p.AtCanvas({150, 650}), kBlue));
  EXPECT_TRUE(Near(p.AtCanvas({250, 650}), kRed));
  EXPECT_TRUE(Near(p.AtCanvas({150, 550}), kRed));
}

TEST_F(CanvasDrawing, GreyMaterialAndFadesAndTints) {
  Image* grey = Plain(canvas, "Grey", {0, 0, 100, 100}, {1.f, 0.f, 0.f, 1.f});
  grey->material = engine::ui::UIMaterial::GREY;
  engine::Node* faded = Widget(canvas, "Faded", {200, 0, 100, 100});
  faded->AddComponent<engine::ui::CanvasGroup>()->alpha = 0.5f;
  // Plain would place the box 200 units from its parent's corner, outside it. Anchors on the
  // parent's two opposite corners with no offsets make it cover Faded exactly.
  Plain(faded, "Inside", {200, 0, 100, 100}, {0.f, 0.f, 1.f, 1.f})->node()->rect() =
      engine::RectData{{0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f}, {}, {}};
  const Picture p = Shoot();
  const Rgba g = p.AtCanvas({50, 50});
  EXPECT_NEAR(g.r, g.g, 2);
  EXPECT_NEAR(g.g, g.b, 2);
  // Red weighs about 0.3 in the brightness, and 0.3 x 255 is about 76.
  EXPECT_NEAR(g.r, 76, 6);  // red's brightness
  const Rgba half = p.AtCanvas({250, 50});
  // The alpha is set on the parent and has to reach the child: half blue over red leaves 0.5 x
  // 255, about 128, in both channels.
  EXPECT_NEAR(half.r, 128, 8);
  EXPECT_NEAR(half.b, 128, 8);
}

TEST_F(CanvasDrawing, MasksClipTheirChildren) {
  engine::Node* view = Widget(canvas, "View", {100, 700, 200, 100});
  view->AddComponent<engine::ui::RectMask>();
  engine::Node* content = Widget(view, "Content", {0, 0, 720, 300});
  content->rect().anchoredPosition = {-100.f, 100.f};  // pokes out on every side
  content->AddComponent<Image>()->color = {1.f, 1.f, 0.f, 1.f};
  const Picture p = Shoot();
  EXPECT_TRUE(Near(p.AtCanvas({150, 750}), {255, 255, 0, 255}));
  // The content spans x 0 to 720 and y 600 to 900, the view only x 100 to 300 and y 700 to 800.
  // This probe and the next two lie on the content but outside the view, so only the mask keeps
  // them red.
  EXPECT_TRUE(Near(p.AtCanvas({50, 750}), kRed));
  EXPECT_TRUE(Near(p.AtCanvas({350, 750}), kRed));
  EXPECT_TRUE(Near(p.AtCanvas({150, 690}), kRed));
}

TEST_F(CanvasDrawing, HigherSortOrderDrawsInFrontWhateverTheCreationOrder) {
  // The canvas with the higher order is created first, so drawing in creation order would let the
  // blue one cover it. Green fills only the upper half, which leaves the lower half to show that
  // order 1 lies over the fixture's own canvas.
  engine::Node* front = NewCanvas("Front", 5);
  Plain(front, "Green", {0, 0, 720, 640}, {0.f, 1.f, 0.f, 1.f});
  engine::Node* behind = NewCanvas("Behind", 1);
  Plain(behind, "Blue", {0, 0, 720, 1280}, {0.f, 0.f, 1.f, 1.f});
  const Picture p = Shoot();
  EXPECT_TRUE(Near(p.AtCanvas({360, 300}), kGreen));
  EXPECT_TRUE(Near(p.AtCanvas({360, 900}), kBlue));
}

TEST_F(CanvasDrawing, TextsDrawInsideTheirRectInTheirColours) {
  background->color = Color::black();
  engine::ui::Text* hello = AddLabel(canvas, {100, 900, 520, 100}, "HELLO WORLD", 48);
  engine::ui::Text* rich = AddLabel(canvas, {100, 200, 520, 100}, "<color=#00FF00>GGGG</color>WWWW", 48);
  rich->alignment = engine::ui::TextAnchor::MIDDLE_CENTER;
  const Picture p = Shoot();
  p.Save("texts");
  EXPECT_GT(p.Count(engine::ui::RectOf(hello->node()), Bright), 300);
  // The lower label's rect ends at y = 1000 and both labels begin at x = 100. The strips start ten
  // units away from them, so bright pixels there would be text that left its rect.
  EXPECT_EQ(p.Count({0, 1010, 720, 270}, Bright), 0);
  EXPECT_EQ(p.Count({0, 0, 90, 1280}, Bright), 0);
  // The tagged part is green, the rest in the text's own white.
  const auto green = [](Rgba c) { return c.g > 180 && c.r < 90 && c.b < 90; };
  // The line is centred on x = 360. As long as four W's are at least as wide as four G's, the
  // colour changes no further right than that, so the right half holds no green.
  EXPECT_GT(p.Count({100, 200, 260, 100}, green), 150);
  EXPECT_EQ(p.Count({360, 200, 260, 100}, green), 0);
  EXPECT_GT(p.Count({360, 200, 260, 100}, Bright), 150);
}

TEST_F(CanvasDrawing, AShadowedTextStaysReadableOnAWhiteSky) {
  background->color = Color::white();
  engine::ui::Text* plain = AddLabel(canvas, {100, 300, 520, 100}, "IIIII", 48);
  engine::ui::Text* shaded = AddLabel(canvas, {100, 800, 520, 100}, "IIIII", 48);
  shaded->shadow = {0.f, 0.f, 0.f, 0.6f};
  const Picture p = Shoot();
  // One layer of the 0.6 black shadow over white leaves 0.4 x 255 = 102, which is below the limit
  // of 140.
  const auto dark = [](Rgba c) { return c.r < 140 && c.g < 140 && c.b < 140; };
  // White on white leaves nothing to see; the shadow outlines the same letters.
  EXPECT_EQ(p.Count(engine::ui::RectOf(plain->node()), dark), 0);
  EXPECT_GT(p.Count(engine::ui::RectOf(shaded->node()), dark), 50);
}

TEST_F(CanvasDrawing, LongTextsWrapInsideTheirRect) {
  background->color = Color::black();
  engine::ui::Text* text = AddLabel(canvas, {200, 400, 320, 400},
                                    "A long line of words that cannot fit on one line of this box", 40);
  // The check for several lines needs the text to start at the top. A single line of size 40 then
  // ends well above y = 500, while a centred one would sit around y = 600, at the edge of the
  // strip counted below.
  text->alignment = engine::ui::TextAnchor::UPPER_LEFT;
  const Picture p = Shoot();
  EXPECT_GT(p.Count({200, 400, 320, 400}, Bright), 800);
  // The side strips keep five units away from the box, which spans x 200 to 520, so a letter's
  // soft edge does not fail the test.
  EXPECT_EQ(p.Count({0, 380, 195, 500}, Bright), 0);
  EXPECT_EQ(p.Count({525, 380, 195, 500}, Bright), 0);
  // Several lines: ink below the first line's height.
  EXPECT_GT(p.Count({200, 500, 320, 100}, Bright), 100);
}

TEST_F(CanvasDrawing, KoreanTextIsDrawnWithTheKoreanFont) {
  // The built-in font is what remains when no font file is found. Korean letters need a real font,
  // so the test is skipped there instead of failing.
  if (Fonts().builtIn()) GTEST_SKIP() << "no font file on this machine";
  background->color = Color::black();
  engine::ui::Text* text = AddLabel(canvas, {100, 600, 520, 100}, "락브레이커", 56);
  const Picture p = Shoot();
  EXPECT_GT(p.Count(engine::ui::RectOf(text->node()), Bright), 400);
}

TEST_F(CanvasDrawing, PressedAndDisabledButtonsLookDifferent) {
  background->color = Color::black();
  // Pointer input reaches the buttons through an EventSystem, which this bare world has to be
  // given.
  engine::Node* events = engine::World::Current().CreateNode("EventSystem");
  events->AddComponent<engine::ui::EventSystem>();
  Image* normalImage = Plain(canvas, "Normal", {100, 100, 200, 100}, Color::white());
  normalImage->node()->AddComponent<engine::ui::Button>();
  Image* pressedImage = Plain(canvas, "Pressed", {100, 300, 200, 100}, Color::white());
  pressedImage->node()->AddComponent<engine::ui::Button>();
  Image* disabledImage = Plain(canvas, "Disabled", {100, 500, 200, 100}, Color::white());
  disabledImage->node()->AddComponent<engine::ui::Button>()->interactable = false;
  world().Step(1.f / 60.f);
  // The press comes after a first step, so the buttons are already running when it arrives. Input
  // counts y up from the bottom: 350 on the canvas becomes 930.
  engine::Input::SetPointerDown({200.f, 1280.f - 350.f});  // held on the second button
  const Picture p = Shoot(1.f / 60.f);
  const Rgba normal = p.AtCanvas({200, 150});
  const Rgba pressed = p.AtCanvas({200, 350});
  const Rgba disabled = p.AtCanvas({200, 550});
  // All three images are white, so any darkening comes from the button's state and not from the
  // image's own colour.
  EXPECT_TRUE(Near(normal, {255, 255, 255, 255}));
  EXPECT_LT(pressed.r, normal.r - 30);
  EXPECT_LT(disabled.r, normal.r - 60);
}

TEST_F(CanvasDrawing, TapsLandWhereButtonsAreDrawn) {
  engine::Node* events = engine::World::Current().CreateNode("EventSystem");
  events->AddComponent<engine::ui::EventSystem>();
  Image* image = Plain(canvas, "Button", {500, 1100, 200, 150}, {0.f, 0.f, 1.f, 1.f});
  auto* button = image->node()->AddComponent<engine::ui::Button>();
  struct Counter {
    int clicks = 0;
    void OnClick() { ++clicks; }
  } counter;
  button->onClick.Add<&Counter::OnClick>(&counter);
  world().Step(1.f / 60.f);

  // A window that is wider than the canvas: where is the button on the screen?
  const rb::sdl::Letterbox box(1000, 1000);
  const Picture p = Shoot(0.f, 1000, 1000);
  // With a scale of 0.78 and a left bar of about 219 pixels, the button's centre at (600, 1175)
  // lands near pixel (687, 918).
  const engine::Vec2 pixel = box.ToPixels({600.f, 1175.f});
  EXPECT_TRUE(Near(p.At(static_cast<int>(pixel.x), static_cast<int>(pixel.y)), kBlue));

  rb::sdl::PointerQueue pointer;
  // Press and release are queued together and played in one frame, like a tap shorter than a
  // frame. It still has to count as a click. The same letterbox converts the taps and places the
  // probe above, so both use one mapping.
  const auto tapAt = [&](engine::Vec2 i_pixel) {
    pointer.Down(rb::sdl::PointerQueue::kMouse, box.ToInput(i_pixel));
    pointer.Up(rb::sdl::PointerQueue::kMouse, box.ToInput(i_pixel));
    pointer.ApplyFrame();
    world().Step(1.f / 60.f);
  };
  tapAt(pixel);
  EXPECT_EQ(counter.clicks, 1);
  tapAt({50.f, pixel.y});  // on the black bar beside it
  tapAt(box.ToPixels({450.f, 1175.f}));  // beside the button on the canvas
  EXPECT_EQ(counter.clicks, 1);
  // The button lives on in the world after counter goes out of scope, so the listener that points
  // to it is taken off first.
  button->onClick.Remove<&Counter::OnClick>(&counter);
}

TEST_F(CanvasDrawing, RotatedImagesTurnAboutTheirPivot) {
  Image* bar = Plain(canvas, "Bar", {310, 400, 100, 400}, {0.f, 0.f, 1.f, 1.f});
  // The anchored position says where the pivot goes, so moving the pivot to the middle means
  // setting the position again as well.
  bar->node()->rect().pivot = {0.5f, 0.5f};
  bar->node()->rect().anchoredPosition = {360.f, -600.f};  // centre at (360, 600)
  // A quarter turn about (360, 600) takes the bar from x 310 to 410 and y 400 to 800 to x 160 to
  // 560 and y 550 to 650. Each probe below would show the other colour without it.
  bar->node()->SetLocalRotation(engine::Quat::Euler(0.f, 0.f, 90.f));
  const Picture p = Shoot();
  // Lying across now: wide, not tall.
  EXPECT_TRUE(Near(p.AtCanvas({200, 600}), kBlue));
  EXPECT_TRUE(Near(p.AtCanvas({520, 600}), kBlue));
  EXPECT_TRUE(Near(p.AtCanvas({360, 450}), kRed));
}

TEST_F(CanvasDrawing, AnOpenDropdownListDrawsInFrontWithItsOptions) {
  background->color = Color::black();
  engine::Node* events = engine::World::Current().CreateNode("EventSystem");
  events->AddComponent<engine::ui::EventSystem>();
  Image* box = Plain(canvas, "Rate", {200, 300, 320, 60}, {0.3f, 0.3f, 0.3f, 1.f});
  auto* dropdown = box->node()->AddComponent<engine::ui::Dropdown>();
  dropdown->options = {{"30", ""}, {"60", ""}, {"120", ""}};
  // Something drawn later on the same canvas must not cover the open list.
  Plain(canvas, "Cover", {0, 360, 720, 300}, {0.f, 0.f, 1.f, 1.f});
  world().Step(1.f / 60.f);
  dropdown->Show();
  const Picture p = Shoot(1.f / 60.f);
  p.Save("dropdown");
  ASSERT_NE(dropdown->ItemButton(2), nullptr);
  // Index 2 is the third option, "120". Its row lies in the area that Cover fills, so it can only
  // be seen if the list is drawn in front.
  const Rect third = engine::ui::RectOf(dropdown->ItemButton(2)->node());
  // The row is white with its option in black on it.
  EXPECT_TRUE(Near(p.AtCanvas({third.x + 5.f, third.center().y}), {255, 255, 255, 255}));
  // The blue cover fails this test on its blue channel, so it cannot pass for the black ink.
  const auto ink = [](Rgba c) { return c.r < 90 && c.g < 90 && c.b < 90; };
  EXPECT_GT(p.Count(third, ink), 30);
}

TEST_F(CanvasDrawing, AScrollViewShowsItsContentMovedByADrag) {
  background->color = Color::black();
  engine::Node* events = engine::World::Current().CreateNode("EventSystem");
  events->AddComponent<engine::ui::EventSystem>();
  Image* viewImage = Plain(canvas, "View", {100, 200, 500, 400}, {0.1f, 0.1f, 0.1f, 1.f});
  engine::Node* view = viewImage->node();
  view->AddComponent<engine::ui::RectMask>();
  engine::Node* content = Widget(view, "Content", {0, 0, 500, 1200});
  // Both anchors on the view's top left corner keep the content at its own size. At 1200 units in
  // a view of 400 it has room to scroll.
  content->rect().anchorMin = content->rect().anchorMax = {0.f, 1.f};
  content->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1.f};
  Plain(content, "Green", {0, 0, 500, 100}, {0.f, 1.f, 0.f, 1.f});  // the first row
  auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
  scroll->content = content;
  scroll->horizontal = false;
  // Without inertia the content stops with the pointer, so the second picture shows the drag
  // alone.
  scroll->inertia = false;
  world().Step(1.f / 60.f);
  const Picture before = Shoot();
  EXPECT_TRUE(Near(before.AtCanvas({300, 250}), kGreen));
  // Drag the list up by 150 units through the pointer, as a finger would.
  rb::sdl::PointerQueue pointer;
  const auto input = [](float x, float y) { return engine::Vec2{x, 1280.f - y}; };
  pointer.Down(rb::sdl::PointerQueue::kMouse, input(300, 500));
  // Each pass plays the event queued before it and then queues the next move: the press comes
  // first, then steps of 15 units. The tenth move is played by the step after the loop and ends at
  // y = 350, where the pointer is released.
  for (int i = 1; i <= 10; ++i) {
    pointer.ApplyFrame();
    world().Step(1.f / 60.f);
    pointer.Move(rb::sdl::PointerQueue::kMouse, input(300, 500.f - 15.f * static_cast<float>(i)));
  }
  pointer.ApplyFrame();
  world().Step(1.f / 60.f);
  pointer.Up(rb::sdl::PointerQueue::kMouse, input(300, 350));
  pointer.ApplyFrame();
  const Picture after = Shoot(1.f / 60.f);
  // The green row started at y 200 to 300. Moved up by the full 150 units it would lie at 50 to
  // 150, clear of this point.
  EXPECT_FALSE(Near(after.AtCanvas({300, 250}), kGreen));
  // The green row now pokes out above the view: cut at the view's top edge.
  EXPECT_TRUE(Near(after.AtCanvas({300, 150}), {0, 0, 0, 255}));
}

TEST_F(CanvasDrawing, NamedSpritesAreDrawnFromCode) {
  background->color = Color::black();
  Plain(canvas, "Coin", {100, 100, 200, 200}, Color::white(), "Image/CoinGold");
  // A name without a picture still has to draw a box: if it drew nothing, the black background
  // would show here.
  Plain(canvas, "Unknown", {400, 100, 200, 200}, {0.f, 1.f, 0.f, 1.f}, "Image/NoSuchPicture");
  const Picture p = Shoot();
  p.Save("sprites");
  const auto gold = [](Rgba c) { return c.r > 200 && c.g > 140 && c.b < 120; };
  // At one pixel per unit the square holds 200 x 200 = 40,000 pixels, so more than a quarter of it
  // has to be gold.
  EXPECT_GT(p.Count({100, 100, 200, 200}, gold), 10000);
  // The default box takes the Image's colour.
  EXPECT_TRUE(Near(p.AtCanvas({500, 200}), kGreen, 40));
}

}  // namespace

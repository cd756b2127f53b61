// Every screen in both languages, read as a player reads it: each scene, the battle screen,
// whatever one tap on a control of the battle screen (or one entry of the game menu) opens,
// and whatever one more tap inside that opens. On each screen every visible text must be in
// the chosen language (no Hangul in English), no term key may show raw, the text drawn with
// the real font must stay inside its own rect and inside the box it sits on, and no two
// sibling texts, nor a text and a sibling control, may overlap. A failure names the widget.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/input.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/utf8.hpp"
#include "engine/world.hpp"
#include "render_fixture.hpp"
#include "player/user_data.hpp"
#include "scenes/game_setup.hpp"
#include "sdl/widget_dump.hpp"
#include "battle/game_manager.hpp"
#include "battle/mission_manager.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_panel_damage.hpp"
#include "ui/ui_panel_start.hpp"

namespace {

using engine::ui::Rect;
using rb::sdl::WidgetRecord;

constexpr const char* kScenes[] = {"Title", "Intro", "Game10", "Cloth2", "Revive2"};

// Drawn lines may reach this far past their box before a player sees it: the line box of a
// font is taller than its letters.
constexpr float kSlack = 1.5f;
float VerticalSlack(const WidgetRecord& i_w) { return std::max(kSlack, 0.2f * static_cast<float>(i_w.fontSize)); }

bool Inside(const Rect& i_inner, const Rect& i_outer, float i_dx, float i_dy) {
  return i_inner.x >= i_outer.x - i_dx && i_inner.xMax() <= i_outer.xMax() + i_dx && i_inner.y >= i_outer.y - i_dy &&
         i_inner.yMax() <= i_outer.yMax() + i_dy;
}

bool Overlap(const Rect& i_a, const Rect& i_b) {
  const Rect o = Rect::Intersect(i_a, i_b);
  return o.w > kSlack && o.h > kSlack;
}

std::string Show(const Rect& i_r) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "[%.0f, %.0f, %.0f x %.0f]", static_cast<double>(i_r.x), static_cast<double>(i_r.y),
                static_cast<double>(i_r.w), static_cast<double>(i_r.h));
  return buf;
}

bool HasHangul(std::string_view i_text) {
  std::size_t i = 0;
  while (i < i_text.size()) {
    const char32_t c = engine::utf8::Next(i_text, i);
    if ((c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return true;
  }
  return false;
}

// "TEXT_SHOP", "Popup/TEXT_BTN_OK", "Mercenary/MERCNAME_3": how a term looks, not a sentence.
bool LooksLikeTerm(std::string_view i_text) {
  if (engine::Localization::Has(i_text)) return true;
  bool underscore = false, lower = false;
  for (const char c : i_text) {
    if (c == '_') underscore = true;
    else if (std::islower(static_cast<unsigned char>(c))) lower = true;
    else if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '/')
      return false;
  }
  const std::size_t slash = i_text.find('/');
  if (slash != std::string_view::npos && slash > 0 && slash + 1 < i_text.size()) {
    const std::string_view tail = i_text.substr(slash + 1);
    return tail.find('_') != std::string_view::npos && std::none_of(tail.begin(), tail.end(), [](char c) {
             return std::islower(static_cast<unsigned char>(c)) != 0;
           });
  }
  return underscore && !lower;
}

// The text without its rich tags, as the player reads it.
std::string Plain(const engine::Node* i_node) {
  std::string out;
  if (const auto* text = i_node->GetComponent<engine::ui::Text>()) {
    for (const engine::ui::TextRun& run : text->Runs()) out += run.text;
  }
  return out;
}

bool Drifting(const engine::Node* i_node) {
  const auto* number = i_node->GetComponent<rb::UITextDamage>();
  return number != nullptr && number->_xPower != 0.f;
}

// Problems on one screen: widget path -> what is wrong.
std::multimap<std::string, std::string> Inspect(const std::vector<WidgetRecord>& i_widgets, bool i_english) {
  std::multimap<std::string, std::string> out;
  std::unordered_map<const engine::Node*, const WidgetRecord*> byNode;
  for (const WidgetRecord& w : i_widgets) byNode[w.node] = &w;
  const auto boxOf = [&](const engine::Node* i_node) -> const WidgetRecord* {
    for (const engine::Node* n = i_node->parent(); n != nullptr; n = n->parent()) {
      auto it = byNode.find(n);
      if (it == byNode.end() || it->second->isText) continue;
      const Rect& r = it->second->rect;
      // A backdrop over the whole screen is no box.
      if (r.w >= 719.f && r.h >= 1279.f) continue;
      return it->second;
    }
    return nullptr;
  };

  for (const WidgetRecord& w : i_widgets) {
    if (!w.isText || !w.measured) continue;
    const std::string plain = Plain(w.node);
    if (plain.find_first_not_of(" \n") == std::string::npos) continue;
    if (i_english && HasHangul(plain)) out.emplace(w.path, "Korean on an English screen: \"" + plain + "\"");
    if (LooksLikeTerm(plain)) out.emplace(w.path, "a term key shown raw: \"" + plain + "\"");
    if (w.lostLines > 0) {
      out.emplace(w.path, std::to_string(w.lostLines) + " line(s) cut off below " + Show(w.rect) + ": \"" + plain + "\"");
    }
    if (!Inside(w.extent, w.rect, kSlack, VerticalSlack(w))) {
      out.emplace(w.path, "text " + Show(w.extent) + " leaves its rect " + Show(w.rect) + ": \"" + plain + "\"");
    }
    // Inside the mask of a scroll view the rows are cut at its edges on purpose.
    if (!w.clipped) {
      if (const WidgetRecord* box = boxOf(w.node); box != nullptr && !Inside(w.extent, box->rect, kSlack, VerticalSlack(w))) {
        out.emplace(w.path, "text " + Show(w.extent) + " leaves its box " + box->path + " " + Show(box->rect) + ": \"" +
                                plain + "\"");
      }
    }
  }

  // Siblings: two texts, or a text and a control, under one parent.
  std::map<const engine::Node*, std::vector<const WidgetRecord*>> families;
  for (const WidgetRecord& w : i_widgets) {
    if (w.node->parent() != nullptr) families[w.node->parent()].push_back(&w);
  }
  for (const auto& [parent, children] : families) {
    for (std::size_t a = 0; a < children.size(); ++a) {
      const WidgetRecord& t = *children[a];
      if (!t.isText || !t.measured || t.extent.w <= 0.f) continue;
      for (std::size_t b = 0; b < children.size(); ++b) {
        if (a == b) continue;
        const WidgetRecord& o = *children[b];
        if (o.isText && (b < a || !o.measured || o.extent.w <= 0.f)) continue;
        // Damage numbers fly apart on their own: passing over one another is their motion.
        if (o.isText && (Drifting(t.node) || Drifting(o.node))) continue;
        if (o.isText && Overlap(t.extent, o.extent)) {
          out.emplace(t.path, "overlaps the text " + o.path + " (\"" + Plain(t.node) + "\" on \"" + Plain(o.node) + "\")");
        } else if (!o.isText && o.interactable && Overlap(t.extent, o.rect)) {
          out.emplace(t.path, "runs under the control " + o.path + " " + Show(o.rect) + ": \"" + Plain(t.node) + "\"");
        }
      }
    }
  }
  // A text drawn before an opaque picture that is not its own box: hidden under it. A backdrop
  // over the whole screen drawn later makes everything behind it a scene behind a dialog.
  const auto fullScreen = [](const Rect& i_r) { return i_r.w >= 719.f && i_r.h >= 1279.f; };
  for (std::size_t a = 0; a < i_widgets.size(); ++a) {
    const WidgetRecord& t = i_widgets[a];
    if (!t.isText || !t.measured || t.extent.w <= 0.f || Drifting(t.node)) continue;
    const engine::ui::Canvas* canvas = engine::ui::Canvas::RootOf(t.node);
    // A row scrolled half out of its list is seen only inside the list's mask.
    const Rect seen = t.clipped ? Rect::Intersect(t.extent, t.clip) : t.extent;
    if (seen.w <= 0.f || seen.h <= 0.f) continue;
    bool behindDialog = false;
    const WidgetRecord* cover = nullptr;
    for (std::size_t b = a + 1; b < i_widgets.size() && !behindDialog; ++b) {
      const WidgetRecord& o = i_widgets[b];
      if (o.isText || engine::ui::Canvas::RootOf(o.node) != canvas || t.node->IsChildOf(o.node)) continue;
      if (fullScreen(o.rect)) {
        behindDialog = o.color.a > 0.3f;
        continue;
      }
      if (cover == nullptr && o.color.a >= 0.5f && Overlap(seen, o.clipped ? Rect::Intersect(o.rect, o.clip) : o.rect)) {
        cover = &o;
      }
    }
    if (!behindDialog && cover != nullptr) {
      out.emplace(t.path, "hidden under " + cover->path + " " + Show(cover->rect) + ": \"" + Plain(t.node) + "\"");
    }
  }
  return out;
}

// While banners are on, the full-width banner covers the screen's foot (it is drawn over
// everything): no control or text a player needs may sit there.
constexpr float kBannerTop = 1280.f - 100.f;
std::multimap<std::string, std::string> UnderBanner(const std::vector<WidgetRecord>& i_widgets) {
  std::multimap<std::string, std::string> out;
  for (const WidgetRecord& w : i_widgets) {
    if (w.path.starts_with("TestAdsCanvas")) continue;
    if (w.rect.w >= 719.f && w.rect.h >= 1279.f) continue;  // backdrops and the tap area
    const bool needed = w.interactable || (w.isText && w.measured && Plain(w.node).find_first_not_of(" \n") != std::string::npos);
    if (!needed) continue;
    const engine::ui::Rect shown = w.clipped ? Rect::Intersect(w.rect, w.clip) : (w.isText ? w.extent : w.rect);
    if (shown.w > 0.f && shown.h > 0.f && shown.yMax() > kBannerTop + kSlack) {
      out.emplace(w.path, "under the banner: " + Show(shown));
    }
  }
  return out;
}

// Contrast of two colours as the web's guidelines measure it (1 to 21). White on the game's
// orange buttons is a little over 2; grey on grey is about 1.
constexpr double kMinContrast = 2.;

double Luminance(rb::look::Rgba i_c) {
  const auto channel = [](std::uint8_t i_v) {
    const double v = static_cast<double>(i_v) / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(i_c.r) + 0.7152 * channel(i_c.g) + 0.0722 * channel(i_c.b);
}

double Contrast(rb::look::Rgba i_a, rb::look::Rgba i_b) {
  const double a = Luminance(i_a), b = Luminance(i_b);
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Paths of one shape: "Content/Item3/BtnBuy" and "Content/Item4/BtnBuy" are the same control.
std::string Shape(std::string_view i_path) {
  std::string out;
  for (const char c : i_path) {
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '#') continue;
    out += c;
  }
  return out;
}

// Known findings not fixed yet, by the widget's path shape (digits and "#n" left out) and the
// start of the problem. Empty it as they are fixed.
struct Known {
  const char* shape;
  const char* problem;
};
constexpr Known kKnown[] = {
    // Texts still to become terms.
    {"GameCanvas/PanelDropItem/Back/Item/TextName", "Korean on an English screen"},
};

bool IsKnown(const std::string& i_path, const std::string& i_problem) {
  const std::string shape = Shape(i_path);
  return std::any_of(std::begin(kKnown), std::end(kKnown), [&](const Known& i_known) {
    return shape == i_known.shape && i_problem.starts_with(i_known.problem);
  });
}

// Enough walks for the battle screen's controls (each walk is its own test, so they run side by
// side); the ones past its count skip, and the last one fails when there are more controls.
constexpr std::size_t kMaxOpeners = 20;

struct Walk {
  std::string language;
  int opener;  // which control of the battle screen opens the screens to check; -1: the scenes
};

void PrintTo(const Walk& i_walk, std::ostream* o_out) { *o_out << i_walk.language << " " << i_walk.opener; }

class ScreenChecks : public rbtest::RenderFixture, public ::testing::WithParamInterface<Walk> {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    engine::Localization::SetLanguage(GetParam().language);
    rb::GameSetup::RegisterAll();
    engine::Node* events = engine::World::Current().CreateNode("EventSystem");
    events->AddComponent<engine::ui::EventSystem>();
    engine::World::DontDestroyOnLoad(events);
  }

  void TearDown() override {
    std::string report;
    for (const auto& [path, problem] : _findings) report += "\n  " + path + ": " + problem + "  [" + _where[path + problem] + "]";
    EXPECT_TRUE(_findings.empty()) << _findings.size() << " problem(s) in " << GetParam().language << ":" << report;
    RenderFixture::TearDown();
  }

  void Check(const std::string& i_where) {
    ++_screens;
    const bool english = engine::Localization::Language() == "en";
    for (const auto& [path, problem] : Inspect(rb::sdl::CollectVisibleWidgets(&Fonts()), english)) {
      if (IsKnown(path, problem)) continue;
      if (_where.emplace(path + problem, i_where).second) _findings.emplace(path, problem);
    }
    // The battle's start panel asks for the banner, and it stays up through the scenes after.
    const std::string scene = engine::SceneManager::ActiveSceneName();
    const rb::UserData* user = rb::UserData::Instance();
    if (scene == "Title" || scene == "Intro" || user == nullptr || !user->_isAdsBanner) return;
    for (const auto& [path, problem] : UnderBanner(rb::sdl::CollectVisibleWidgets(&Fonts()))) {
      if (_where.emplace(path + problem, i_where).second) _findings.emplace(path, problem);
    }
  }

  // The battle screen after the start button, on a fresh scene.
  void StartBattle() {
    engine::SceneManager::LoadScene("Game10");
    Run(1.f);
    // The start panel shows once a run; a battle loaded again goes straight on.
    auto* start = engine::World::FindObjectOfType<rb::UIPanelStart>();
    if (start != nullptr && start->_btnStart != nullptr && start->_btnStart->node()->activeInHierarchy()) {
      Tap(start->_btnStart->node());
    }
    Run(2.5f);
  }

  static void Tap(const engine::Node* i_node) {
    const engine::Vec2 c = engine::ui::RectOf(i_node).center();
    engine::Input::Tap({c.x, 1280.f - c.y});
  }

  // Controls a tap would reach now, one of each shape, in drawing order.
  std::vector<std::string> Controls(const std::set<std::string>& i_except) {
    std::vector<std::string> out;
    std::set<std::string> shapes;
    for (const WidgetRecord& w : rb::sdl::CollectVisibleWidgets(nullptr)) {
      if (!w.interactable || w.node->GetComponent<engine::ui::Button>() == nullptr) continue;
      if (i_except.contains(w.path) || !shapes.insert(Shape(w.path)).second) continue;
      out.push_back(w.path);
    }
    return out;
  }

  static std::set<std::string> VisiblePaths() {
    std::set<std::string> out;
    for (const WidgetRecord& w : rb::sdl::CollectVisibleWidgets(nullptr)) out.insert(w.path);
    return out;
  }

  static engine::Node* ByPath(const std::string& i_path) {
    for (const WidgetRecord& w : rb::sdl::CollectVisibleWidgets(nullptr)) {
      if (w.path == i_path) return const_cast<engine::Node*>(w.node);
    }
    return nullptr;
  }

  // The first step: the menu's entries by their index (shown at any level), then every
  // other control of the battle screen.
  struct Opener {
    std::string name;
    int menuEntry = -1;
    std::string path;
  };
  std::vector<Opener> Openers() {
    std::vector<Opener> out;
    std::set<std::string> menuPaths;
    rb::UIGame* ui = rb::UIGame::Instance();
    if (ui != nullptr && ui->_gameMenu != nullptr) {
      const auto& entries = ui->_gameMenu->_objMenuButton;
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]._btn == nullptr || entries[i]._btn->_btn == nullptr) continue;
        out.push_back({"menu entry " + rb::sdl::WidgetPath(entries[i]._btn->node()), static_cast<int>(i), {}});
        menuPaths.insert(rb::sdl::WidgetPath(entries[i]._btn->_btn->node()));
      }
    }
    for (const std::string& path : Controls(menuPaths)) {
      if (path.ends_with("/TapArea")) continue;  // strikes the rock
      out.push_back({path, -1, path});
    }
    return out;
  }

  // Opens it on a fresh battle screen; false when it changed the scene (checked as it is).
  bool Open(const Opener& i_opener) {
    StartBattle();
    if (i_opener.menuEntry >= 0) {
      rb::UIGame* ui = rb::UIGame::Instance();
      ui->_gameMenu->_objMenuButton[static_cast<std::size_t>(i_opener.menuEntry)]._btn->_btn->onClick.Raise();
    } else if (engine::Node* node = ByPath(i_opener.path)) {
      Tap(node);
    } else {
      ADD_FAILURE() << "cannot find " << i_opener.path << " again";
      return false;
    }
    return Settle(i_opener.name);
  }

  // Lets a tap's screen come up; a scene change is followed and checked.
  bool Settle(const std::string& i_where) {
    const std::string scene = engine::SceneManager::ActiveSceneName();
    Run(1.5f);
    if (engine::SceneManager::ActiveSceneName() != scene) {
      Run(2.f);
      Check(i_where + " -> scene " + engine::SceneManager::ActiveSceneName());
      return false;
    }
    Check(i_where);
    return true;
  }

  // The caption of every visible button must stand out from the button as drawn: its colour
  // against the button's most common colour in the picture.
  void CheckCaptions(const std::string& i_where) {
    const rbtest::Picture picture = Shoot();
    for (const WidgetRecord& w : rb::sdl::CollectVisibleWidgets(&Fonts())) {
      if (!w.isText || !w.measured || w.node->parent() == nullptr) continue;
      const engine::Node* button = w.node->parent();
      if (button->GetComponent<engine::ui::Button>() == nullptr || button->GetComponent<engine::ui::Image>() == nullptr) continue;
      if (Plain(w.node).find_first_not_of(" ") == std::string::npos) continue;
      std::map<int, int> counts;
      rb::look::Rgba back;
      int best = 0;
      picture.Count(engine::ui::RectOf(button), [&](rb::look::Rgba i_c) {
        const int key = (i_c.r >> 3) << 10 | (i_c.g >> 3) << 5 | (i_c.b >> 3);
        if (++counts[key] > best) {
          best = counts[key];
          back = i_c;
        }
        return false;
      });
      const double ratio = Contrast(rb::look::Rgba::FromColor(w.color), back);
      if (ratio < kMinContrast) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", ratio);
        const std::string problem = std::string("caption hard to read on its button (contrast ") + buf + "): \"" + Plain(w.node) + "\"";
        if (_where.emplace(w.path + problem, i_where).second) _findings.emplace(w.path, problem);
      }
    }
  }

  std::multimap<std::string, std::string> _findings;
  std::map<std::string, std::string> _where;
  int _screens = 0;
};

TEST_P(ScreenChecks, EveryScreenReadsRight) {
  if (GetParam().opener < 0) {
    for (const char* scene : kScenes) {
      if (!engine::SceneManager::IsRegistered(scene)) continue;
      engine::SceneManager::LoadScene(scene);
      Run(1.f);
      Check(std::string("scene ") + scene);
      Run(2.f);
      Check(std::string("scene ") + scene + " after 3 s");
    }
    StartBattle();
    Check("battle screen");
    // Smashing the first area's rocks: damage numbers, coins, the clear banner.
    for (int i = 0; i < 120; ++i) {
      engine::Input::Tap({360.f, 1280.f - 700.f});
      Run(0.125f);
      if (i % 4 == 3) Check("battle, tapping for " + std::to_string((i + 1) / 8) + " s");
    }
    // On to the first boss: the area banner, the countdown, then the drop panel.
    rb::MissionManager::Instance()->SetCurMission(3);
    ASSERT_NE(rb::GameManager::Instance()->GotoNextArea(), nullptr);
    for (int i = 0; i < 10; ++i) {
      Run(0.5f);
      Check("boss area after " + std::to_string(i / 2) + " s");
    }
    rb::UIGame::Instance()->OnClickItemDrop();
    Run(2.f);
    Check("drop panel");
    // A player past every unit: the money texts must still fit their boxes. The gold panel
    // eases to its width a little every half second, so a jump this large takes a while.
    ASSERT_NE(rb::UserData::Instance(), nullptr);
    rb::UserData::Instance()->AddGold(1e300);
    Run(10.f);
    Check("battle screen with 1e300 gold");
    return;
  }
  StartBattle();
  const std::vector<Opener> openers = Openers();
  const std::size_t index = static_cast<std::size_t>(GetParam().opener);
  if (index + 1 == kMaxOpeners) {
    ASSERT_LE(openers.size(), kMaxOpeners) << "the battle screen has more controls than the walks: raise kMaxOpeners";
  }
  if (index >= openers.size()) GTEST_SKIP() << "the battle screen has " << openers.size() << " controls";
  const Opener& opener = openers[index];
  const std::set<std::string> before = VisiblePaths();
  if (!Open(opener)) return;
  // One more tap: every control that came up with it.
  std::set<std::string> old = before;
  const std::vector<std::string> inner = Controls(old);
  for (const std::string& path : inner) {
    if (!Open(opener)) return;
    engine::Node* node = ByPath(path);
    if (node == nullptr) continue;  // moved by the first look (a list that scrolled)
    Tap(node);
    Settle(opener.name + " > " + path);
  }
  std::printf("%s: %d screens checked\n", opener.name.c_str(), _screens);
}

class ButtonCaptions : public ScreenChecks {};

TEST_P(ButtonCaptions, StandOutFromTheirButtons) {
  StartBattle();
  CheckCaptions("battle screen");
  const std::size_t entries = rb::UIGame::Instance()->_gameMenu->_objMenuButton.size();
  for (std::size_t i = 0; i < entries; ++i) {
    StartBattle();
    rb::UIGame::Instance()->_gameMenu->_objMenuButton[i]._btn->_btn->onClick.Raise();
    Run(1.5f);
    if (engine::SceneManager::ActiveSceneName() != "Game10") continue;
    CheckCaptions("menu entry " + std::to_string(i));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ButtonCaptions, ::testing::Values(Walk{"en", -1}, Walk{"ko", -1}),
                         [](const auto& i_info) { return i_info.param.language; });

std::vector<Walk> Walks() {
  std::vector<Walk> out;
  for (const char* language : {"en", "ko"}) {
    for (int i = -1; i < static_cast<int>(kMaxOpeners); ++i) out.push_back({language, i});
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenChecks, ::testing::ValuesIn(Walks()), [](const auto& i_info) {
  const Walk& w = i_info.param;
  return w.language + (w.opener < 0 ? std::string("_Scenes") : "_Control" + std::to_string(w.opener));
});

}  // namespace

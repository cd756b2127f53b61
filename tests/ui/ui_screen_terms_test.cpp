// Fixed texts of the screens come from terms: Korean is the game's own text byte for byte,
// English shows no Hangul.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/localization.hpp"
#include "support/world_fixture.hpp"
#include "ui/ui_panel_cheat.hpp"
#include "ui/ui_panel_setting.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_skill_item.hpp"

namespace {

// Looking at single bytes is enough, because UTF-8 continuation bytes lie in 0x80..0xBF and cannot
// be mistaken for these lead bytes. For example 알 (U+C54C) is 0xEC 0x95 0x8C, and only the first
// byte matches.
bool HasHangul(const std::string& i_text) {
  // Hangul syllables (U+AC00..U+D7A3) start with the bytes 0xEA..0xED in UTF-8.
  return std::any_of(i_text.begin(), i_text.end(), [](char i_c) {
    // Plain char may be signed, in which case 0xEC would be -20 and the range test would never
    // match.
    const auto b = static_cast<unsigned char>(i_c);
    return b >= 0xEA && b <= 0xED;
  });
}

class ScreenTermsTest : public rbtest::WorldFixture {
 protected:
  // The language is a global setting, not part of the fixture's world, so it is put back to
  // English for whatever test runs next.
  void TearDown() override {
    engine::Localization::SetLanguage("en");
    WorldFixture::TearDown();
  }
};

TEST_F(ScreenTermsTest, KoreanIsTheGameTextAndEnglishHasNoHangul) {
  using rb::UIPanelSetting;
  // A row is one text. To cover another fixed text, add a row with its lookup and its exact Korean
  // wording; the loop below needs no change.
  const struct {
    const char* where;
    // A function rather than a stored string, because the term has to be looked up again after
    // each language switch. The lambdas capture nothing, which lets them convert to a plain
    // pointer.
    std::string (*show)();
    // Compared byte for byte, so line breaks and the unfilled {0} placeholder are part of the
    // expected value.
    const char* korean;
  } cases[] = {
      {"quit title", [] { return engine::Localization::Get(rb::UIPopupManager::kExitTitle); }, "알림"},
      {"quit question", [] { return engine::Localization::Get(rb::UIPopupManager::kExitMessage); },
       "게임을 종료하시겠습니까?"},
      {"cloud title", [] { return UIPanelSetting::AlertText(UIPanelSetting::kAlertTitle); }, "알림"},
      {"cloud save ask", [] { return UIPanelSetting::AlertText(UIPanelSetting::kAskCloudSave); },
       "클라우드에\n저장하겠습니까?"},
      {"cloud load ask", [] { return UIPanelSetting::AlertText(UIPanelSetting::kAskCloudLoad); },
       "클라우드에서\n읽어오겠습니까?"},
      {"cloud saved", [] { return UIPanelSetting::AlertText(UIPanelSetting::kCloudSaved); }, "Cloud에 저장했습니다."},
      {"cloud loaded", [] { return UIPanelSetting::AlertText(UIPanelSetting::kCloudLoaded); },
       "Cloud에서 읽어왔습니다."},
      {"cloud save failed", [] { return UIPanelSetting::AlertText(UIPanelSetting::kCloudSaveFailed); },
       "Cloud에 저장하지 못했습니다."},
      {"cloud load failed", [] { return UIPanelSetting::AlertText(UIPanelSetting::kCloudLoadFailed); },
       "Cloud에서 읽어오지 못했습니다."},
      {"share", [] { return UIPanelSetting::AlertText(UIPanelSetting::kNotReady); }, "준비중입니다..."},
      {"cheat cleared", [] { return engine::Localization::Get(rb::UIPanelCheat::kClearedMessage); },
       "데이타를 모두 삭제했습니다."},
      {"cheat gold", [] { return engine::Localization::Get(rb::UIPanelCheat::kGoldMessage); },
       "{0} 골드를 지급했습니다."},
      {"skill not buyable", [] { return engine::Localization::Get(rb::UIPanelSkill::kNotBuyable); },
       "구매 불가, Coming Soon~"},
  };
  // The checks are EXPECTs, so a wrong row does not stop the loop, and the row's label tells which
  // text failed.
  for (const auto& c : cases) {
    engine::Localization::SetLanguage("ko");
    EXPECT_EQ(c.show(), c.korean) << c.where;
    engine::Localization::SetLanguage("en");
    const std::string english = c.show();
    // An empty string would pass the Hangul check below, so a missing English text has to be
    // caught separately.
    EXPECT_FALSE(english.empty()) << c.where;
    EXPECT_FALSE(HasHangul(english)) << c.where << ": " << english;
  }
}

}  // namespace

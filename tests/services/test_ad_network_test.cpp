// The local test ad network: its scripts (from tests and from the setting), its answers on
// the update, and how a shown ad ends with and without a viewer.
#include "services/test_ad_network.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "support/world_fixture.hpp"

namespace {

using Net = rb::TestAdNetwork;

// Records the handlers' calls as text in _events, in the order they arrive, so a test can compare
// a whole sequence at once. The handlers capture this, so an ad from Make() must not be updated
// after its test has ended.
class TestAdNetworkTest : public rbtest::WorldFixture {
 protected:
  // An ad whose events are written into the log of this test.
  Net::AdId Make(Net::FORMAT i_format, int i_provider = 0) {
    Net::Events events;
    events.loaded = [this] { _events.push_back("loaded"); };
    events.failed = [this](const std::string& i_reason) { _events.push_back("failed:" + i_reason); };
    events.opened = [this] { _events.push_back("opened"); };
    events.closed = [this] { _events.push_back("closed"); };
    events.rewarded = [this] { _events.push_back("rewarded"); };
    return Net::Create(i_provider, i_format, "unit", std::move(events));
  }
  // Runs the network in small steps, as frames would. The 1e-4 margin absorbs rounding in the sum,
  // so 0.9 seconds at 0.1 gives nine steps and not sometimes ten.
  void Advance(float i_seconds, float i_step = 0.1f) {
    for (float t = 0.f; t < i_seconds - 1e-4f; t += i_step) Net::Update(i_step);
  }
  std::vector<std::string> _events;
};

TEST_F(TestAdNetworkTest, DefaultFillsAfterAShortDelayNeverInsideTheCall) {
  const Net::AdId id = Make(Net::FORMAT::INTERSTITIAL);
  Net::Load(id);
  EXPECT_TRUE(_events.empty());
  // Nothing at 0.9 seconds and loaded by 1.1 pins the default delay to about one second.
  Advance(0.9f);
  EXPECT_TRUE(_events.empty());
  Advance(0.2f);
  EXPECT_EQ(_events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(Net::IsLoaded(id));
  EXPECT_EQ(Net::LoadCount(0, Net::FORMAT::INTERSTITIAL), 1);
}

TEST_F(TestAdNetworkTest, ScriptedAnswers) {
  struct Case {
    Net::FILL fill;
    std::vector<std::string> events;
  };
  const Case cases[] = {{Net::FILL::FILL, {"loaded"}},
                        {Net::FILL::NO_FILL, {"failed:no fill"}},
                        {Net::FILL::FAIL, {"failed:network error"}},
                        {Net::FILL::NEVER, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fill));
    // Drops the ads and scripts of the previous case, so that its answers cannot end up among the
    // events of this one.
    Net::Reset();
    _events.clear();
    Net::SetScript(3, Net::FORMAT::BANNER, Net::Script{c.fill, 2.f, Net::WATCH::TO_END, 1.f});
    Net::Load(Make(Net::FORMAT::BANNER, 3));
    Net::Load(Make(Net::FORMAT::BANNER, 0));  // another provider keeps the default
    // Far longer than both delays, so an empty result for NEVER means that no answer is coming and
    // not that it is late.
    Advance(100.f, 0.5f);
    std::vector<std::string> expected = c.events;
    // The default ad answers after about one second and the scripted one after two, so the
    // default's event comes first. NO_FILL, for example, gives loaded, then failed:no fill.
    expected.insert(expected.begin(), "loaded");
    EXPECT_EQ(_events, expected);
  }
}

TEST_F(TestAdNetworkTest, ShownAdsEndOnTheirOwnWithoutAViewer) {
  struct Case {
    Net::FORMAT format;
    Net::WATCH watch;
    // Seconds from Show() to the end. The script makes the ad 4 seconds long; watched to the end
    // it closes at 4, closed early at 2.
    float endsAfter;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {Net::FORMAT::REWARDED, Net::WATCH::TO_END, 4.f, {"loaded", "opened", "rewarded", "closed"}},
      {Net::FORMAT::REWARDED, Net::WATCH::CLOSED_EARLY, 2.f, {"loaded", "opened", "closed"}},
      {Net::FORMAT::INTERSTITIAL, Net::WATCH::TO_END, 4.f, {"loaded", "opened", "closed"}},
  };
  for (const Case& c : cases) {
    Net::Reset();
    _events.clear();
    Net::SetScript(c.format, Net::Script{Net::FILL::FILL, 0.5f, c.watch, 4.f});
    const Net::AdId id = Make(c.format);
    Net::Load(id);
    Advance(0.6f);
    Net::Show(id);
    // Looks just before and just after the expected end: for 4 seconds, still open at 3.8 and
    // finished by 4.1.
    Advance(c.endsAfter - 0.2f);
    EXPECT_EQ(_events.back(), "opened");
    Advance(0.3f);
    EXPECT_EQ(_events, c.events);
  }
}

TEST_F(TestAdNetworkTest, WithAViewerThePlayerClosesAndAnEarlyCloseGivesNoReward) {
  Net::SetViewerAttached(true);
  for (bool toEnd : {true, false}) {
    _events.clear();
    const Net::AdId id = Make(Net::FORMAT::REWARDED);
    Net::Load(id);
    Advance(1.f);
    Net::Show(id);
    // The default ad lasts 5 seconds, so 6 earns the reward and 2 does not. It is still showing
    // after 6, because with a viewer attached it waits for CloseShown().
    Advance(toEnd ? 6.f : 2.f);
    ASSERT_EQ(Net::Showing().size(), 1u);
    EXPECT_EQ(Net::Showing()[0].length, 5.f);
    Net::CloseShown(id);
    EXPECT_TRUE(Net::Showing().empty());
    EXPECT_EQ(_events.back(), "closed");
    EXPECT_EQ(std::count(_events.begin(), _events.end(), "rewarded"), toEnd ? 1 : 0);
    Net::Destroy(id);
  }
}

TEST_F(TestAdNetworkTest, ShowingAnAdThatIsNotThereClosesItSoNobodyWaits) {
  const Net::AdId id = Make(Net::FORMAT::INTERSTITIAL);
  // Never loaded, so it cannot open. The closed event still arrives, and code that waits for an ad
  // to end can go on.
  Net::Show(id);
  Advance(0.1f);
  EXPECT_EQ(_events, std::vector<std::string>{"closed"});
}

TEST_F(TestAdNetworkTest, DestroyedAdsTellNothing) {
  const Net::AdId id = Make(Net::FORMAT::BANNER);
  Net::Load(id);
  Net::Destroy(id);
  // Well past the default delay of about one second, so the pending load would have answered by
  // now.
  Advance(5.f);
  EXPECT_TRUE(_events.empty());
  EXPECT_EQ(Net::LiveCount(), 0);
}


// An expired ad is destroyed and made again: the new one starts from nothing, whatever the
// old one was doing, and the old one's handlers are gone.
TEST_F(TestAdNetworkTest, AnAdMadeAfterADestroyedOneStartsAfresh) {
  // Counts the owners of the handler. The lambda holds a second reference, and the events are
  // moved into the ad because a copy left here would keep the count above one.
  auto held = std::make_shared<int>(0);
  Net::Events oldEvents;
  oldEvents.closed = [held] { ++*held; };
  const Net::AdId old = Net::Create(0, Net::FORMAT::REWARDED, "a-rather-long-unit-id-of-the-old-ad", std::move(oldEvents));
  Net::Load(old);
  Advance(2.f);
  Net::Show(old);
  Advance(1.f);
  ASSERT_EQ(Net::StateOf(old), Net::STATE::SHOWING);
  Net::Destroy(old);
  EXPECT_EQ(held.use_count(), 1);  // the destroyed ad let go of its handlers
  EXPECT_EQ(Net::StateOf(old), std::nullopt);

  // Format, provider and unit id all differ from the old ad's, so anything carried over from it
  // would show in the view.
  const Net::AdId id = Make(Net::FORMAT::INTERSTITIAL, 2);
  EXPECT_NE(id, old);
  const std::optional<Net::AdView> view = Net::Find(id);
  ASSERT_TRUE(view.has_value());
  EXPECT_EQ(view->unitId, "unit");
  EXPECT_EQ(view->provider, 2);
  EXPECT_EQ(view->format, Net::FORMAT::INTERSTITIAL);
  // A new ad starts as CLOSED, and it stays silent for the ten seconds below until Load() is
  // called.
  EXPECT_EQ(view->state, Net::STATE::CLOSED);
  EXPECT_EQ(view->elapsed, 0.f);
  EXPECT_FALSE(view->visible);
  Advance(10.f);
  EXPECT_TRUE(_events.empty());  // nothing asked yet, nothing shown
  Net::Load(id);
  Advance(2.f);
  EXPECT_EQ(_events, std::vector<std::string>{"loaded"});
  EXPECT_EQ(Net::LiveCount(), 1);
}
TEST_F(TestAdNetworkTest, BannersShowAndHideWithTheirLayout) {
  // No handler is set, so loading, showing and hiding this banner must also work when there is
  // nobody to tell.
  Net::Events none;
  const Net::AdId id = Net::Create(0, Net::FORMAT::BANNER, "b", none, Net::BannerLayout{0, 3});
  Net::Load(id);
  Net::Show(id);  // not loaded yet
  EXPECT_TRUE(Net::Showing().empty());
  Advance(1.1f);
  Net::Show(id);
  ASSERT_EQ(Net::Showing().size(), 1u);
  EXPECT_EQ(Net::Showing()[0].layout.position, 0);
  EXPECT_EQ(Net::Showing()[0].layout.size, 3);
  Net::Hide(id);
  EXPECT_TRUE(Net::Showing().empty());
}

TEST_F(TestAdNetworkTest, SettingText) {
  struct Case {
    const char* text;
    bool ok;
  };
  // The refused texts cover an unknown word, a negative number, wrong value types, a section that
  // is not an object, text that is not JSON and a root that is not an object. An empty object is
  // accepted.
  const Case cases[] = {
      {R"({})", true},
      {R"({"default": {"fill": "never"}})", true},
      {R"({"default": {"fillDelay": 3}, "rewarded": {"watch": "closed_early", "showSeconds": 8}})", true},
      {R"({"banner": {"fill": "sometimes"}})", false},
      {R"({"default": {"fillDelay": -1}})", false},
      {R"({"default": {"fillDelay": "soon"}})", false},
      {R"({"rewarded": {"watch": 1}})", false},
      {R"({"interstitial": []})", false},
      {"not json", false},
      {"[]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Net::Reset();
    std::string error;
    EXPECT_EQ(Net::LoadSettings(c.text, error), c.ok) << error;
    // The error text is filled exactly when the settings are refused.
    EXPECT_EQ(error.empty(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(Net::ScriptFor(0, Net::FORMAT::BANNER).fill, Net::FILL::FILL);  // nothing changed
    }
  }
  std::string error;
  // The default section reaches each format checked below, and a format's own section changes only
  // what it names: rewarded takes the delay of 3 from the default and its watch value from its own
  // section, while interstitial keeps TO_END.
  ASSERT_TRUE(Net::LoadSettings(R"({"default": {"fillDelay": 3}, "rewarded": {"watch": "closed_early"}})", error));
  EXPECT_EQ(Net::ScriptFor(2, Net::FORMAT::BANNER).fillDelay, 3.f);
  EXPECT_EQ(Net::ScriptFor(2, Net::FORMAT::REWARDED).fillDelay, 3.f);
  EXPECT_EQ(Net::ScriptFor(2, Net::FORMAT::REWARDED).watch, Net::WATCH::CLOSED_EARLY);
  EXPECT_EQ(Net::ScriptFor(2, Net::FORMAT::INTERSTITIAL).watch, Net::WATCH::TO_END);
}

TEST_F(TestAdNetworkTest, ShippedSettingIsUsable) {
  engine::LogCapture log;
  Net::LoadSettingsFromResources();
  // Problems with the shipped setting would be logged and not returned, so the log is where to
  // look for them.
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);
  EXPECT_EQ(Net::ScriptFor(0, Net::FORMAT::REWARDED).fill, Net::FILL::FILL);
}

}  // namespace

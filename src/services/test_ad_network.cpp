/*
 * Plays an ad network in memory, with scripts deciding what a server would. Create puts an ad in a
 * shared map under its id, Load copies the script in force and starts a countdown, and Show moves
 * a loaded full-screen ad to SHOWING. Update advances the clock, changes states, gathers the
 * handlers that are due and then calls them. CloseShown is the other route to the handlers and
 * calls them directly. Nothing is locked, so all calls belong on one thread.
 */
#include "services/test_ad_network.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"

namespace rb {

namespace {

constexpr const char* kSettingResource = "TestAdNetwork";
constexpr const char* kSettingVariable = "ROCKBREAKER_TEST_ADS";
// Scripts are keyed by (provider, format); this provider stands for "every provider".
constexpr int kAnyProvider = -1;

struct Ad {
  TestAdNetwork::AdView view;
  TestAdNetwork::Events events;
  TestAdNetwork::Script script;
  float timer = 0.f;      // seconds until the load answer
  bool opened = false;      // "opened" was told for this showing
  bool showFailed = false;  // asked to show while not loaded: closed on the next update
};

// An answer gathered by Update, delivered once every ad has been looked at.
struct Due {
  // Looked up again at delivery, so an answer whose ad was destroyed meanwhile is dropped.
  TestAdNetwork::AdId id;
  std::function<void()> call;
  std::function<void(const std::string&)> failed;  // with the reason, when set
  const char* reason;
};

using AdMap = std::map<std::uint64_t, Ad>;

struct State {
  // Incremented before use: the first ad gets 1 and 0 is never handed out. Reset starts the count
  // over, so an id kept across a Reset may name a different ad.
  std::uint64_t nextId = 0;
  AdMap ads;
  // Destroyed ads' map nodes, kept for the next ones: an ad that expires is made again.
  std::vector<AdMap::node_type> spare;
  std::vector<Due> due;  // reused by Update
  std::map<std::pair<int, int>, TestAdNetwork::Script> scripts;
  std::map<std::pair<int, int>, int> loads;
  bool viewer = false;
};

// Built on first use, so the reset registered during static initialization and any early caller
// find it ready.
State& S() {
  static State s_state;
  return s_state;
}

const bool s_reset = engine::StaticResets::Register([] { TestAdNetwork::Reset(); });

int Key(TestAdNetwork::FORMAT i_format) { return static_cast<int>(i_format); }

Ad* FindAd(TestAdNetwork::AdId i_id) {
  auto it = S().ads.find(i_id);
  return it == S().ads.end() ? nullptr : &it->second;
}

// Matches the whole text, case included. On a miss o_fill is left alone.
bool ParseFill(const std::string& i_text, TestAdNetwork::FILL& o_fill) {
  static const std::pair<const char*, TestAdNetwork::FILL> kNames[] = {{"fill", TestAdNetwork::FILL::FILL},
                                                                      {"no_fill", TestAdNetwork::FILL::NO_FILL},
                                                                      {"fail", TestAdNetwork::FILL::FAIL},
                                                                      {"never", TestAdNetwork::FILL::NEVER}};
  for (const auto& [name, value] : kNames) {
    if (i_text == name) {
      o_fill = value;
      return true;
    }
  }
  return false;
}

// Reads one script object over i_script; false with the reason.
bool ReadScript(const nlohmann::json& i_json, TestAdNetwork::Script& io_script, std::string& o_error) {
  if (!i_json.is_object()) {
    o_error = "a script must be an object";
    return false;
  }
  // Works on a copy that is stored back at the end, so a script with one bad member leaves
  // io_script as it was.
  TestAdNetwork::Script script = io_script;
  if (auto it = i_json.find("fill"); it != i_json.end()) {
    // The type is tested first because get<std::string>() throws on a JSON value that is not a
    // string.
    if (!it->is_string() || !ParseFill(it->get<std::string>(), script.fill)) {
      o_error = "\"fill\" must be \"fill\", \"no_fill\", \"fail\" or \"never\"";
      return false;
    }
  }
  if (auto it = i_json.find("watch"); it != i_json.end()) {
    const std::string watch = it->is_string() ? it->get<std::string>() : std::string();
    if (watch == "to_end") {
      script.watch = TestAdNetwork::WATCH::TO_END;
    } else if (watch == "closed_early") {
      script.watch = TestAdNetwork::WATCH::CLOSED_EARLY;
    } else {
      o_error = "\"watch\" must be \"to_end\" or \"closed_early\"";
      return false;
    }
  }
  // Pairs each member name with the field it fills, so both share one range check. The check is
  // done on the double, before the value is narrowed to float.
  for (auto [name, field] : {std::pair{"fillDelay", &script.fillDelay}, std::pair{"showSeconds", &script.showSeconds}}) {
    auto it = i_json.find(name);
    if (it == i_json.end()) continue;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0 ||
        it->get<double>() > 3600.0) {
      o_error = std::string("\"") + name + "\" must be a number of seconds from 0 to 3600";
      return false;
    }
    *field = it->get<float>();
  }
  io_script = script;
  return true;
}

}  // namespace

// These names are also the JSON keys LoadSettings looks for, so changing one changes the settings
// format.
std::string_view ToString(TestAdNetwork::FORMAT i_format) {
  switch (i_format) {
    case TestAdNetwork::FORMAT::BANNER: return "banner";
    case TestAdNetwork::FORMAT::INTERSTITIAL: return "interstitial";
    case TestAdNetwork::FORMAT::REWARDED: return "rewarded";
  }
  return "unknown";
}

TestAdNetwork::AdId TestAdNetwork::Create(int i_provider, FORMAT i_format, std::string_view i_unitId, Events i_events,
                                          BannerLayout i_layout) {
  (void)s_reset;
  State& s = S();
  const AdId id = ++s.nextId;
  AdMap::node_type slot;
  if (!s.spare.empty()) {
    slot = std::move(s.spare.back());
    s.spare.pop_back();
    slot.key() = id;
  } else {
    // A map node can only be made by a map, so a temporary one creates it and gives it up; the
    // node outlives that map.
    AdMap fresh;
    slot = fresh.extract(fresh.emplace(id, Ad{}).first);
  }
  Ad& ad = slot.mapped();
  // Every field as a new ad has it; the unit id keeps its buffer.
  std::string unitId = std::move(ad.view.unitId);
  unitId.assign(i_unitId);
  ad = Ad{};
  ad.view.id = id;
  ad.view.provider = i_provider;
  ad.view.format = i_format;
  ad.view.unitId = std::move(unitId);
  ad.view.layout = i_layout;
  // AdView starts as LOADING with a timer of 0, so without this line the next Update would answer
  // an ad nobody has loaded.
  ad.view.state = STATE::CLOSED;  // nothing asked yet
  ad.events = std::move(i_events);
  s.ads.insert(std::move(slot));
  return id;
}

TestAdNetwork::AdId TestAdNetwork::Create(int i_provider, FORMAT i_format, std::string_view i_unitId, Events i_events) {
  return Create(i_provider, i_format, i_unitId, std::move(i_events), BannerLayout{});
}

void TestAdNetwork::Load(AdId i_id) {
  Ad* ad = FindAd(i_id);
  // A showing ad ignores the request, and it is not counted. In any other state the load starts
  // afresh: a running countdown restarts and a loaded ad has to fill again.
  if (ad == nullptr || ad->view.state == STATE::SHOWING) return;
  // The script is copied here and kept for the showing too. A later SetScript takes effect at the
  // ad's next Load.
  ad->script = ScriptFor(ad->view.provider, ad->view.format);
  ad->timer = ad->script.fillDelay;
  ad->view.state = STATE::LOADING;
  ad->view.visible = false;
  ++S().loads[{ad->view.provider, Key(ad->view.format)}];
}

void TestAdNetwork::Show(AdId i_id) {
  Ad* ad = FindAd(i_id);
  if (ad == nullptr) return;
  if (ad->view.format == FORMAT::BANNER) {
    // A banner that is not loaded yet ignores the call and the wish is not remembered; it has to
    // be shown again once it is loaded.
    if (ad->view.state == STATE::LOADED) ad->view.visible = true;
    return;
  }
  if (ad->view.state != STATE::LOADED) {
    // The SDKs answer a show of an ad that is not there with a close, so nobody waits.
    ad->showFailed = true;
    return;
  }
  ad->view.state = STATE::SHOWING;
  ad->view.elapsed = 0.f;
  ad->view.length = ad->script.showSeconds;
  // The SDKs tell "opened" a moment later, not inside the call.
  ad->opened = false;
}

void TestAdNetwork::Hide(AdId i_id) {
  if (Ad* ad = FindAd(i_id); ad != nullptr && ad->view.format == FORMAT::BANNER) ad->view.visible = false;
}

// Moves the map node to the spare list instead of freeing it. The old id stops resolving at once,
// and Create gives the node a new key when it takes it back.
void TestAdNetwork::Destroy(AdId i_id) {
  State& s = S();
  auto it = s.ads.find(i_id);
  if (it == s.ads.end()) return;
  AdMap::node_type slot = s.ads.extract(it);
  // Its handlers go now (they may hold what their owner frees); the rest waits for reuse.
  slot.mapped().events = {};
  s.spare.push_back(std::move(slot));
}

bool TestAdNetwork::IsLoaded(AdId i_id) {
  const Ad* ad = FindAd(i_id);
  return ad != nullptr && ad->view.state == STATE::LOADED;
}

std::optional<TestAdNetwork::AdView> TestAdNetwork::Find(AdId i_id) {
  const Ad* ad = FindAd(i_id);
  if (ad == nullptr) return std::nullopt;
  return ad->view;
}

std::optional<TestAdNetwork::STATE> TestAdNetwork::StateOf(AdId i_id) {
  const Ad* ad = FindAd(i_id);
  if (ad == nullptr) return std::nullopt;
  return ad->view.state;
}

void TestAdNetwork::Update(float i_realSeconds) {
  // Written as a negated test so that NaN, which fails every comparison, becomes 0 along with
  // negative steps.
  if (!(i_realSeconds >= 0.f)) i_realSeconds = 0.f;
  // Events are gathered first: a handler may create, load or destroy ads. The list is taken
  // out while its calls run (a handler may run the clock too).
  std::vector<Due> due = std::move(S().due);
  due.clear();
  const auto add = [&](AdId i_id, const std::function<void()>& i_call) { due.push_back({i_id, i_call, {}, nullptr}); };
  for (auto& [id, ad] : S().ads) {
    AdView& v = ad.view;
    // Handled before the state is looked at. If the ad was still loading, it leaves LOADING here,
    // so that request gets a close and no loaded or failed answer.
    if (ad.showFailed) {
      ad.showFailed = false;
      v.state = STATE::CLOSED;
      if (ad.events.closed) add(id, ad.events.closed);
      continue;
    }
    if (v.state == STATE::LOADING) {
      if (ad.script.fill == FILL::NEVER) continue;
      ad.timer -= i_realSeconds;
      // With a fillDelay of 1 and steps of 0.5 the timer goes 0.5, then 0, and the second step
      // answers. A delay of 0 is answered by the next Update, even one with a step of 0.
      if (ad.timer > 0.f) continue;
      if (ad.script.fill == FILL::FILL) {
        v.state = STATE::LOADED;
        if (ad.events.loaded) add(id, ad.events.loaded);
      } else {
        v.state = STATE::FAILED;
        const char* reason = ad.script.fill == FILL::NO_FILL ? "no fill" : "network error";
        if (ad.events.failed) due.push_back({id, {}, ad.events.failed, reason});
      }
    } else if (v.state == STATE::SHOWING) {
      // Queued before the time is added, so one long step that also ends the ad still delivers
      // opened first, then rewarded, then closed.
      if (!ad.opened) {
        ad.opened = true;
        if (ad.events.opened) add(id, ad.events.opened);
      }
      v.elapsed += i_realSeconds;
      // The elapsed time above keeps growing with a viewer attached, because CloseShown compares
      // it with the length to decide on the reward.
      if (S().viewer) continue;  // the player closes it
      const bool early = ad.script.watch == WATCH::CLOSED_EARLY;
      // A showing closed early ends at half its length: 5 seconds close at 2.5, without a reward.
      const float end = early ? v.length * 0.5f : v.length;
      if (v.elapsed < end) continue;
      v.state = STATE::CLOSED;
      // Queued ahead of closed, so the owner already knows about the reward when it hears that the
      // ad is gone.
      if (!early && v.format == FORMAT::REWARDED && ad.events.rewarded) add(id, ad.events.rewarded);
      if (ad.events.closed) add(id, ad.events.closed);
    }
  }
  for (Due& d : due) {
    // Checked before each call, since the handler just run may have destroyed this ad or reset the
    // network. The handlers in the list are copies, so one that destroys its own ad does not free
    // the function it is running in.
    if (FindAd(d.id) == nullptr) continue;
    if (d.failed) {
      d.failed(std::string(d.reason));
    } else {
      d.call();
    }
  }
  // Clearing drops the handler copies and what they captured but keeps the buffer. The larger
  // buffer is kept, as an Update run from inside a handler may have put its own back already.
  due.clear();
  if (S().due.capacity() < due.capacity()) S().due = std::move(due);
}

// Closes on the player's behalf and runs the handlers before it returns. The reward needs the full
// length: with 5 seconds, closing at 4.9 gives none. The state changes first, so a second close
// from inside a handler does nothing.
void TestAdNetwork::CloseShown(AdId i_id) {
  Ad* ad = FindAd(i_id);
  if (ad == nullptr || ad->view.state != STATE::SHOWING) return;
  ad->view.state = STATE::CLOSED;
  const bool watched = ad->view.elapsed >= ad->view.length;
  // Copied because the rewarded handler may destroy the ad, which would clear the handlers; the
  // lookup below then also skips closed.
  const Events events = ad->events;
  if (watched && ad->view.format == FORMAT::REWARDED && events.rewarded) events.rewarded();
  if (FindAd(i_id) != nullptr && events.closed) events.closed();
}

void TestAdNetwork::SetScript(FORMAT i_format, Script i_script) { S().scripts[{kAnyProvider, Key(i_format)}] = i_script; }

void TestAdNetwork::SetScript(int i_provider, FORMAT i_format, Script i_script) {
  S().scripts[{i_provider, Key(i_format)}] = i_script;
}

// The provider's own script wins, then the one for every provider, then the defaults of Script.
// Settings are stored for every provider, so they do not override a script set for a single one.
TestAdNetwork::Script TestAdNetwork::ScriptFor(int i_provider, FORMAT i_format) {
  const State& s = S();
  if (auto it = s.scripts.find({i_provider, Key(i_format)}); it != s.scripts.end()) return it->second;
  if (auto it = s.scripts.find({kAnyProvider, Key(i_format)}); it != s.scripts.end()) return it->second;
  return Script{};
}

bool TestAdNetwork::LoadSettings(std::string_view i_json, std::string& o_error) {
  // The last argument turns exceptions off: bad text comes back as a discarded value.
  const nlohmann::json json = nlohmann::json::parse(i_json, nullptr, false);
  if (json.is_discarded() || !json.is_object()) {
    o_error = "not a JSON object";
    return false;
  }
  // Starts from the built-in values, not from the scripts in force, so a text that loads replaces
  // the earlier settings of all three formats.
  Script base;
  if (auto it = json.find("default"); it != json.end() && !ReadScript(*it, base, o_error)) {
    o_error = "default: " + o_error;
    return false;
  }
  std::map<int, Script> formats;
  for (FORMAT format : {FORMAT::BANNER, FORMAT::INTERSTITIAL, FORMAT::REWARDED}) {
    // Each format starts from "default" and changes what it names. With a default fillDelay of 0
    // and "rewarded" giving just "no_fill", a video gets no fill at once while a banner fills at
    // once.
    Script script = base;
    const std::string name(ToString(format));
    if (auto it = json.find(name); it != json.end() && !ReadScript(*it, script, o_error)) {
      o_error = name + ": " + o_error;
      return false;
    }
    formats[Key(format)] = script;
  }
  // Stored after all three formats have been read, so an error in the last one changes nothing.
  for (const auto& [format, script] : formats) S().scripts[{kAnyProvider, format}] = script;
  return true;
}

void TestAdNetwork::LoadSettingsFromResources() {
  std::string error;
  if (std::optional<std::string> text = engine::Resources::TryLoadText(kSettingResource)) {
    if (!LoadSettings(*text, error)) engine::LogError(std::string("TestAdNetwork : ") + kSettingResource + ": " + error);
  }
  // Read second, so a valid text here replaces what the resource set; a bad resource does not stop
  // it from being read.
  if (const char* text = std::getenv(kSettingVariable); text != nullptr && *text != '\0') {
    if (!LoadSettings(text, error)) engine::LogError(std::string("TestAdNetwork : ") + kSettingVariable + ": " + error);
  }
}

void TestAdNetwork::SetViewerAttached(bool i_attached) { S().viewer = i_attached; }

bool TestAdNetwork::viewerAttached() { return S().viewer; }

std::vector<TestAdNetwork::AdView> TestAdNetwork::Showing() {
  std::vector<AdView> out;
  // The map is ordered by id and ids grow, so the views come out oldest ad first. They are copies
  // and do not follow later changes.
  for (const auto& [id, ad] : S().ads) {
    if (ad.view.state == STATE::SHOWING || (ad.view.format == FORMAT::BANNER && ad.view.visible)) {
      out.push_back(ad.view);
    }
  }
  return out;
}

// Counted per provider and format, not per ad, so the number survives Destroy and goes back to 0
// with Reset.
int TestAdNetwork::LoadCount(int i_provider, FORMAT i_format) {
  auto it = S().loads.find({i_provider, Key(i_format)});
  return it == S().loads.end() ? 0 : it->second;
}

int TestAdNetwork::LiveCount() { return static_cast<int>(S().ads.size()); }

// Also clears the load counts, the spare nodes and the viewer flag. No handler is told.
void TestAdNetwork::Reset() { S() = State{}; }

void TestAdNetworkPump::Update() { TestAdNetwork::Update(engine::Time::unscaledDeltaTime()); }

}  // namespace rb

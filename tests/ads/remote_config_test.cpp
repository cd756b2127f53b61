// The remote configuration against a small web server on 127.0.0.1: what is cached, what
// takes effect, and every way a download can go wrong (nothing ever waits for it).
#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "ads/ads_master.hpp"
#include "ads_fixture.hpp"
#include "engine/http.hpp"
#include "engine/log.hpp"
#include "engine/prefs_store.hpp"

namespace {

using qor::ad::AdsMaster;

// Runs the ad layer's start against a real HTTP server on another thread while the test steps
// frames itself. A test seeds the cached document and last sync time in the preferences, starts
// with a URL, steps until no download is pending, and then compares the configuration in effect
// with what was stored. The two can differ, because a new document may be cached for the next
// start only. A fixed wall clock makes the stored times exact, and table cases must call Prepare()
// after each process reset.
constexpr std::int64_t kMinute = 60'000'000;  // microseconds
// The fixed wall-clock time in microseconds; ages in the tables are offsets from it.
constexpr std::int64_t kNow = 1'800'000'000'000'000;

// The smallest document the tests use. Version 8 is accepted and 7 refused, and the application id
// tells which source won. The cache is compared with this exact text, so it holds the body as
// received.
std::string Document(int i_version, const std::string& i_appId) {
  return "{\"version\": " + std::to_string(i_version) + ", \"admob\": {\"appId\": \"" + i_appId + "\"}}";
}

// Handlers capture this and run on the server's threads, so the object must stay where it is until
// the destructor has joined. Their counter tells a refused answer from a download that was never
// started.
class ConfigServer {
 public:
  ConfigServer() {
    _server.Get("/good", [this](const httplib::Request&, httplib::Response& o_res) {
      ++_requests;
      o_res.set_content(Document(8, "remote"), "application/json");
    });
    _server.Get("/v7", [this](const httplib::Request&, httplib::Response& o_res) {
      ++_requests;
      o_res.set_content(Document(7, "old"), "application/json");
    });
    _server.Get("/notjson", [this](const httplib::Request&, httplib::Response& o_res) {
      ++_requests;
      o_res.set_content("<<not json>>", "application/json");
    });
    // The document itself is valid, so only the content type can be the reason for refusing it.
    _server.Get("/html", [this](const httplib::Request&, httplib::Response& o_res) {
      ++_requests;
      o_res.set_content(Document(8, "portal"), "text/html");
    });
    // Leading blanks are legal JSON and the document behind them is valid, so only the size, a
    // little over 10 MB, can cause the refusal.
    _server.Get("/big", [this](const httplib::Request&, httplib::Response& o_res) {
      ++_requests;
      o_res.set_content(std::string(10u << 20, ' ') + Document(8, "big"), "application/json");
    });
    _server.Get("/missing", [this](const httplib::Request&, httplib::Response& o_res) {
      ++_requests;
      o_res.status = 404;
    });
    // Holds the answer for up to five seconds, far beyond the usual 0.3 s time-out, or until the
    // destructor releases it.
    _server.Get("/slow", [this](const httplib::Request&, httplib::Response& o_res) {
      ++_requests;
      std::unique_lock lock(_mutex);
      _released.wait_for(lock, std::chrono::seconds(5), [this] { return _release; });
      o_res.set_content(Document(8, "slow"), "application/json");
    });
    // Binding comes before the thread starts, so the port is known to Url() and no fixed port can
    // clash with another process.
    _port = _server.bind_to_any_port("127.0.0.1");
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running()) std::this_thread::yield();
  }
  // The waiting handler is released before the server stops; otherwise the join could last until
  // the five-second wait runs out. The flag is set under the mutex so that the handler cannot miss
  // the wake-up.
  ~ConfigServer() {
    {
      std::lock_guard lock(_mutex);
      _release = true;
    }
    _released.notify_all();
    _server.stop();
    _thread.join();
  }
  std::string Url(const std::string& i_path) const { return "http://127.0.0.1:" + std::to_string(_port) + i_path; }
  int Requests() const { return _requests.load(); }

 private:
  httplib::Server _server;
  int _port = 0;
  std::thread _thread;
  std::atomic<int> _requests{0};
  std::mutex _mutex;
  std::condition_variable _released;
  bool _release = false;
};

class RemoteConfigTest : public rbtest::AdsFixture {
 protected:
  // Expiration is in minutes: with 60, a sync ten minutes old is fresh and one 61 minutes old is
  // due.
  void SetUp() override {
    AdsFixture::SetUp();
    settings().activeRemoteConfig = true;
    settings().config.admob.appId = "built-in";
    settings().remoteCacheExpiration = 60.0;
    Prepare();
  }

  // Also after a reset inside a table of cases: a fixed clock, a short time-out, no preferences.
  static void Prepare() {
    AdsMaster::SetWallClock([] { return kNow; });
    AdsMaster::SetRemoteConfigTimeout(0.3f);
    engine::PlayerPrefs::DeleteAll();
  }
  void TearDown() override {
    // Downloads end before the world is torn down, and the server, a member of the fixture, goes
    // last. One test leaves its request pending on purpose.
    engine::HttpShutdown();
    AdsFixture::TearDown();
  }

  // Frames run until the download is answered; the frames never wait for it.
  void RunUntilAnswered() {
    // The limit turns a download that never ends into a failed check below instead of a hang.
    // Yielding gives the network threads a chance to run between frames.
    for (int i = 0; i < 2'000'000 && engine::HttpPendingCount() > 0; ++i) {
      Step();
      std::this_thread::yield();
    }
    Step();
    EXPECT_EQ(engine::HttpPendingCount(), 0);
  }

  void StartWith(const std::string& i_url) {
    settings().remoteConfigUrl = i_url;
    Start();
    RunUntilAnswered();
  }

  static std::string Cached() { return engine::PlayerPrefs::GetString(AdsMaster::KeyRemoteConfigAd); }
  // The default "none" tells a missing time from a stored one.
  static std::string SyncTime() { return engine::PlayerPrefs::GetString(AdsMaster::KeyLastSyncTime, "none"); }

  ConfigServer _server;
};

// With an empty cache there is nothing to keep stable, so the document takes effect in the same
// run as well as being cached. The reload proves that it was saved and not only set in memory.
TEST_F(RemoteConfigTest, FirstRunDownloadsAndAppliesAtOnce) {
  StartWith(_server.Url("/good"));
  EXPECT_EQ(_server.Requests(), 1);
  ASSERT_TRUE(AdsMaster::remoteConfig());
  EXPECT_EQ(AdsMaster::config().admob.appId, "remote");
  EXPECT_EQ(Cached(), Document(8, "remote"));
  EXPECT_EQ(SyncTime(), std::to_string(kNow));
  engine::PlayerPrefs::Reload();
  EXPECT_EQ(Cached(), Document(8, "remote"));  // saved
}

// A failed transfer leaves the old sync time, so the next start tries again. A complete answer
// with an unusable document moves the time to now, which puts off the next try until the cache
// expires. In both groups the cached configuration stays in effect.
TEST_F(RemoteConfigTest, DownloadFaultsKeepWhatWasThere) {
  struct Case {
    const char* name;
    std::string url;
    bool syncStored;  // an answer came, only its document was unusable
  };
  const Case cases[] = {
      {"server down", "http://127.0.0.1:1/good", false},
      {"slow server past the time-out", _server.Url("/slow"), false},
      {"10 MB body", _server.Url("/big"), false},
      {"web page instead of the document", _server.Url("/html"), false},
      {"not found", _server.Url("/missing"), false},
      {"plain http to another machine", "http://config.example/ads.json", false},
      {"wrong version", _server.Url("/v7"), true},
      {"not JSON", _server.Url("/notjson"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rbtest::ResetProcessState();
    Prepare();
    engine::LogCapture log;
    // A good configuration from an earlier download, old enough to be fetched again.
    engine::PlayerPrefs::SetString(AdsMaster::KeyRemoteConfigAd, Document(8, "cached"));
    // 61 minutes is just past the 60-minute expiration, so a download is due in each case.
    engine::PlayerPrefs::SetString(AdsMaster::KeyLastSyncTime, std::to_string(kNow - 61 * kMinute));
    StartWith(c.url);
    EXPECT_EQ(AdsMaster::config().admob.appId, "cached");
    EXPECT_EQ(Cached(), Document(8, "cached"));
    EXPECT_EQ(SyncTime(), std::to_string(c.syncStored ? kNow : kNow - 61 * kMinute));
    EXPECT_TRUE(log.Contains("[ADS][RemoteConfig]")) << "the reason is logged";
    if (c.syncStored) {
      EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "refused"));
    }
  }
}

// No sync time is stored, so a download is due, but the run keeps the configuration it started
// with. The new document waits in the cache for the next start.
TEST_F(RemoteConfigTest, LaterDownloadTakesEffectAtTheNextStart) {
  engine::PlayerPrefs::SetString(AdsMaster::KeyRemoteConfigAd, Document(8, "cached"));
  StartWith(_server.Url("/good"));
  EXPECT_EQ(AdsMaster::config().admob.appId, "cached");
  EXPECT_EQ(Cached(), Document(8, "remote"));
}

// Text that cannot be parsed is ignored but left in the preferences, while a readable document of
// the wrong version is deleted. Either way the built-in settings apply.
TEST_F(RemoteConfigTest, CachedConfigurationThatCannotBeUsed) {
  struct Case {
    const char* name;
    const char* cached;
    bool keptInPlace;
  };
  const Case cases[] = {{"not JSON", "{{{", true}, {"wrong type", "{\"version\": \"eight\"}", true},
                        {"version 7", "{\"version\": 7}", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rbtest::ResetProcessState();
    Prepare();
    engine::PlayerPrefs::SetString(AdsMaster::KeyRemoteConfigAd, c.cached);
    engine::PlayerPrefs::SetString(AdsMaster::KeyLastSyncTime, std::to_string(kNow - kMinute));  // not due by age
    // This address yields no document, so a download cannot replace the cached text and hide what
    // the start itself did. The checks also run before any answer is awaited.
    settings().remoteConfigUrl = _server.Url("/missing");
    Start();
    EXPECT_FALSE(AdsMaster::remoteConfig());
    EXPECT_EQ(AdsMaster::config().admob.appId, "built-in");
    EXPECT_EQ(engine::PlayerPrefs::HasKey(AdsMaster::KeyRemoteConfigAd), c.keptInPlace);
    RunUntilAnswered();
  }
  // The version-7 cache was deleted and a download started to apply at once.
  rbtest::ResetProcessState();
  Prepare();
  engine::PlayerPrefs::SetString(AdsMaster::KeyRemoteConfigAd, "{\"version\": 7}");
  StartWith(_server.Url("/good"));
  EXPECT_EQ(AdsMaster::config().admob.appId, "remote");
}

// Only an age above zero and under an hour holds the download back. Zero and future times count as
// due, so a clock that was set back cannot block updates. Unreadable, negative and overflowing
// values are due too, with an error logged.
TEST_F(RemoteConfigTest, WhenADownloadIsDue) {
  struct Case {
    const char* name;
    std::string stored;
    bool due;
    bool errorLogged;
  };
  const Case cases[] = {
      {"never synced", "", true, false},
      {"ten minutes ago", std::to_string(kNow - 10 * kMinute), false, false},
      {"an hour and a minute ago", std::to_string(kNow - 61 * kMinute), true, false},
      {"in the future", std::to_string(kNow + 10 * kMinute), true, false},
      {"right now", std::to_string(kNow), true, false},
      {"unreadable", "yesterday", true, true},
      {"negative", "-5", true, true},
      {"too long", "123456789012345678901234567890", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rbtest::ResetProcessState();
    Prepare();
    // The server lives through the whole table, so requests are counted as a difference.
    const int before = _server.Requests();
    engine::LogCapture log;
    engine::PlayerPrefs::SetString(AdsMaster::KeyRemoteConfigAd, Document(8, "cached"));
    if (!c.stored.empty()) engine::PlayerPrefs::SetString(AdsMaster::KeyLastSyncTime, c.stored);
    StartWith(_server.Url("/good"));
    EXPECT_EQ(_server.Requests() - before, c.due ? 1 : 0);
    EXPECT_EQ(log.Contains(engine::LogType::ERROR, "last sync time"), c.errorLogged);
  }
}

// No sync time is stored, so a download would be due if the switch were on; zero requests shows
// that the switch is decisive.
TEST_F(RemoteConfigTest, SwitchedOffDeletesTheCacheAndNeverDownloads) {
  settings().activeRemoteConfig = false;
  engine::PlayerPrefs::SetString(AdsMaster::KeyRemoteConfigAd, Document(8, "cached"));
  StartWith(_server.Url("/good"));
  EXPECT_EQ(_server.Requests(), 0);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(AdsMaster::KeyRemoteConfigAd));
  EXPECT_EQ(AdsMaster::config().admob.appId, "built-in");
}

TEST_F(RemoteConfigTest, GameRunsWhileTheServerIsSlow) {
  settings().remoteConfigUrl = _server.Url("/slow");
  // Longer than the test lasts, so the request is still pending at the end instead of having timed
  // out.
  AdsMaster::SetRemoteConfigTimeout(30.f);
  Start();
  const auto started = std::chrono::steady_clock::now();
  Run(20.f);  // frames go on: ads load, nothing waits for the document
  // Twenty simulated seconds must take under three real ones. The server holds its answer for
  // five, so a frame that waited for it would break this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  EXPECT_TRUE(AdsMaster::HasReward());
  EXPECT_EQ(engine::HttpPendingCount(), 1);
}

}  // namespace

// A ruby pack is credited exactly once, whenever the game dies: a child buys packs in a
// loop (the store approves each at once and the game credits it) and is killed with
// SIGKILL at random moments. After each kill the game starts again on the same folder:
// every purchase the store approved is credited once, none that it did not approve.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "player/store_credit.hpp"
#include "player/user_data.hpp"
#include "player_fixture.hpp"
#include "services/test_store.hpp"

namespace rb {
namespace {

constexpr const char* kPacks[] = {"ruby_20", "ruby_60", "ruby_110", "ruby_240", "ruby_780", "ruby_1500"};

void InstallStore() {
  TestStore::SetApprover([](const TestStore::Purchase&, const TestStore::Product&,
                            std::function<void(TestStore::ANSWER)> i_answer) { i_answer(TestStore::ANSWER::BUY); });
  TestStore::SetHandlers([](const TestStore::Purchase& i_purchase) { (void)StoreCredit::Credit(i_purchase); }, {});
}

class StoreCrashTest : public rbtest::PlayerTest {
 protected:
  [[noreturn]] void ChildLoop(int i_out, uint32_t i_seed) {
    InstallStore();
    User();  // the start: credits what an earlier run left approved
    std::mt19937 rng(i_seed);
    for (int round = 0; round < 100000; ++round) {
      const char* pack = kPacks[rng() % 6];
      if (!TestStore::Buy(pack)) _exit(3);
      // Reported once the store has approved it (and the game has had its chance to credit).
      const int32_t id = TestStore::All().back().id;
      if (write(i_out, &id, sizeof id) != sizeof id) _exit(4);
    }
    _exit(0);
  }

  static void SleepMicros(int i_micros) {
    timespec t{0, static_cast<long>(i_micros) * 1000L};
    nanosleep(&t, nullptr);
  }
};

TEST_F(StoreCrashTest, EveryApprovedPackIsCreditedExactlyOnceAfterAnyKill) {
  constexpr int kKills = 200;
  std::mt19937 rng(20261224);
  std::set<int32_t> reported;
  InstallStore();
  for (int kill = 0; kill < kKills; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill));
    engine::SaveStore::CloseAll();
    engine::PlayerPrefs::Close();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const uint32_t seed = static_cast<uint32_t>(rng());
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      ChildLoop(fds[1], seed);
    }
    close(fds[1]);
    // Let it buy a few, then kill it amid whatever it is doing.
    const int wanted = static_cast<int>(rng() % 4);
    for (int got = 0; got < wanted;) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 20000) <= 0) break;
      int32_t id = 0;
      if (read(fds[0], &id, sizeof id) != static_cast<ssize_t>(sizeof id)) break;
      reported.insert(id);
      ++got;
    }
    SleepMicros(static_cast<int>(rng() % 2500));
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the buyer stopped by itself: " << WEXITSTATUS(status);
    int32_t id = 0;
    while (read(fds[0], &id, sizeof id) == static_cast<ssize_t>(sizeof id)) reported.insert(id);
    close(fds[0]);

    // The game starts again.
    Crash();
    InstallStore();
    const double rubies = User().Crystal();
    double approved = 0.0;
    std::set<int32_t> known;
    for (const TestStore::Purchase& purchase : TestStore::All()) {
      known.insert(purchase.id);
      ASSERT_NE(purchase.state, TestStore::STATE::APPROVED) << "purchase " << purchase.id << " left uncredited";
      ASSERT_NE(purchase.state, TestStore::STATE::PENDING) << "purchase " << purchase.id;
      if (purchase.state == TestStore::STATE::CONSUMED) approved += StoreCredit::RubiesOf(purchase.product);
    }
    ASSERT_DOUBLE_EQ(rubies, approved) << "credited rubies differ from the approved purchases";
    for (int32_t r : reported) ASSERT_TRUE(known.count(r) == 1) << "approved purchase " << r << " forgotten";
  }
  // The kills landed amid purchases, not only at start-up.
  EXPECT_GT(reported.size(), static_cast<std::size_t>(kKills / 2));
}

}  // namespace
}  // namespace rb

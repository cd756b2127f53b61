/*
 * Takes purchase requests to the test store through their whole life: Buy, an answer, the
 * completed or failed handler, then Consume. The fixture holds the pending answer callback and a
 * record of what both handlers heard, so each test decides when and how a request ends. Purchases
 * are kept in a SaveStore file, which lets a restart be played inside one process.
 */
#include "services/test_store.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/static_resets.hpp"
#include "support/world_fixture.hpp"

namespace rb {
namespace {

class TestStoreTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    // Has to follow the base SetUp, because the static resets run there would drop the handlers
    // again.
    Install();
  }
  void Install() {
    TestStore::SetHandlers([this](const TestStore::Purchase& i_purchase) { completed.push_back(i_purchase); },
                           [this](std::string_view i_product, std::string_view i_reason) {
                             // Product and reason are joined so that one comparison checks both;
                             // an empty product leaves just ":ProductUnavailable".
                             failed.push_back(std::string(i_product) + ":" + std::string(i_reason));
                           });
    // Answers wait until the test gives them, as a person at the dialog would.
    TestStore::SetApprover([this](const TestStore::Purchase&, const TestStore::Product&,
                                  std::function<void(TestStore::ANSWER)> i_answer) { answer = std::move(i_answer); });
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  // A new run on the same ledger: the store forgets everything but the file.
  void Restart() {
    engine::SaveStore::CloseAll();
    engine::StaticResets::RunAll();
    // The old callback belongs to a request of the run before and must not be answered in the new
    // one.
    answer = nullptr;
    Install();
  }

  std::function<void(TestStore::ANSWER)> answer;
  std::vector<TestStore::Purchase> completed;
  std::vector<std::string> failed;
};

TEST_F(TestStoreTest, EachAnswerEndsTheRequestInItsState) {
  struct Case {
    TestStore::ANSWER answer;
    TestStore::STATE state;
    // Null marks the approved case, where the completed handler is expected to be called instead
    // of the failed one.
    const char* reason;
  };
  const Case cases[] = {
      {TestStore::ANSWER::BUY, TestStore::STATE::APPROVED, nullptr},
      {TestStore::ANSWER::CANCEL, TestStore::STATE::FAILED, "ruby_60:UserCancelled"},
      {TestStore::ANSWER::FAIL, TestStore::STATE::FAILED, "ruby_60:PaymentDeclined"},
  };
  // Ids start at 1 in an empty ledger and a failed request uses one up too, so the three cases get
  // 1, 2 and 3.
  int32_t id = 0;
  for (const Case& c : cases) {
    completed.clear();
    failed.clear();
    ASSERT_TRUE(TestStore::Buy("ruby_60"));
    EXPECT_TRUE(TestStore::IsBusy());
    ++id;
    ASSERT_EQ(TestStore::Find(id)->state, TestStore::STATE::PENDING);
    answer(c.answer);
    EXPECT_FALSE(TestStore::IsBusy());
    EXPECT_EQ(TestStore::Find(id)->state, c.state);
    if (c.reason == nullptr) {
      ASSERT_EQ(completed.size(), 1u);
      EXPECT_EQ(completed[0].id, id);
      EXPECT_EQ(completed[0].product, "ruby_60");
      EXPECT_TRUE(failed.empty());
    } else {
      EXPECT_TRUE(completed.empty());
      EXPECT_EQ(failed, std::vector<std::string>{c.reason});
    }
  }
}

TEST_F(TestStoreTest, RefusesWhatCannotBeBought) {
  EXPECT_FALSE(TestStore::Buy("ruby_999"));
  EXPECT_FALSE(TestStore::Buy(""));
  ASSERT_TRUE(TestStore::Buy("ruby_20"));
  // A second tap while the first waits for its answer asks nothing more.
  EXPECT_FALSE(TestStore::Buy("ruby_20"));
  EXPECT_EQ(failed, (std::vector<std::string>{"ruby_999:ProductUnavailable", ":ProductUnavailable",
                                              "ruby_20:ExistingPurchasePending"}));
  // The three refusals reached the failed handler but left no record; the ledger holds just the
  // accepted request.
  EXPECT_EQ(TestStore::All().size(), 1u);
  // An answer given twice counts once.
  answer(TestStore::ANSWER::BUY);
  answer(TestStore::ANSWER::BUY);
  EXPECT_EQ(completed.size(), 1u);
}

TEST_F(TestStoreTest, WithoutAnApproverTheRequestFails) {
  // An empty function takes away the approver that Install set.
  TestStore::SetApprover({});
  EXPECT_FALSE(TestStore::Buy("ruby_20"));
  EXPECT_EQ(failed, std::vector<std::string>{"ruby_20:PurchasingUnavailable"});
  // Unlike a refusal for an unknown product, this one leaves a record: request 1 exists and is
  // FAILED.
  EXPECT_EQ(TestStore::Find(1)->state, TestStore::STATE::FAILED);
}

TEST_F(TestStoreTest, ApprovedPurchasesStayUntilConsumedAndUnansweredOnesFailAtTheNextStart) {
  ASSERT_TRUE(TestStore::Buy("ruby_110"));
  answer(TestStore::ANSWER::BUY);
  ASSERT_TRUE(TestStore::Buy("ruby_240"));  // the game stops with this dialog open
  Restart();
  // Request 1 was approved and not consumed, so the new run still offers it. Request 2 was pending
  // at the stop and reads FAILED below.
  const std::vector<TestStore::Purchase> unconsumed = TestStore::Unconsumed();
  ASSERT_EQ(unconsumed.size(), 1u);
  EXPECT_EQ(unconsumed[0].product, "ruby_110");
  EXPECT_EQ(TestStore::Find(2)->state, TestStore::STATE::FAILED);
  EXPECT_TRUE(TestStore::Consume(1));
  EXPECT_FALSE(TestStore::Consume(1));  // once only
  EXPECT_FALSE(TestStore::Consume(2));  // never approved
  EXPECT_TRUE(TestStore::Unconsumed().empty());
  // New requests take new ids.
  ASSERT_TRUE(TestStore::Buy("ruby_20"));
  // Ids 1 and 2 stay taken, one consumed and one failed, so the numbering goes on at 3 after the
  // restart.
  EXPECT_TRUE(TestStore::Find(3).has_value());
}

TEST_F(TestStoreTest, UnreadableLedgerRecordsAreSkipped) {
  // p3 is the one good record. The others each differ from it in one part: p1 in the number before
  // the bar, p2 in the product, px in the id within the key.
  engine::SaveStore::SaveString("p1", "9|ruby_20", TestStore::kFileName);
  engine::SaveStore::SaveString("p2", "1|ruby_9999", TestStore::kFileName);
  engine::SaveStore::SaveString("p3", "1|ruby_20", TestStore::kFileName);
  engine::SaveStore::SaveString("px", "1|ruby_20", TestStore::kFileName);
  ASSERT_TRUE(engine::SaveStore::SavePoint());
  const std::vector<TestStore::Purchase> all = TestStore::All();
  ASSERT_EQ(all.size(), 1u);
  // The id comes from the key, not from the place in the ledger: the first record that can be read
  // is still purchase 3.
  EXPECT_EQ(all[0].id, 3);
}

}  // namespace
}  // namespace rb

#include "player/store_credit.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/save_store.hpp"
#include "player/user_data.hpp"
#include "player_fixture.hpp"
#include "services/test_store.hpp"

namespace rb {
namespace {

class StoreCreditTest : public rbtest::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    InstallAutoStore(TestStore::ANSWER::BUY);
  }
  // A store that answers at once; approved purchases are credited as the game does.
  void InstallAutoStore(TestStore::ANSWER i_answer) {
    TestStore::SetApprover([i_answer](const TestStore::Purchase&, const TestStore::Product&,
                                      std::function<void(TestStore::ANSWER)> i_done) { i_done(i_answer); });
    TestStore::SetHandlers([this](const TestStore::Purchase& i_purchase) {
      if (creditOnApproval) (void)StoreCredit::Credit(i_purchase);
    },
                           {});
  }
  bool creditOnApproval = true;
};

TEST_F(StoreCreditTest, PacksPayTheirRubies) {
  const std::pair<const char*, int32_t> packs[] = {{"ruby_20", 20},   {"ruby_60", 60},   {"ruby_110", 110},
                                                   {"ruby_240", 240}, {"ruby_780", 780}, {"ruby_1500", 1500},
                                                   {"ruby_1", 0},     {"", 0}};
  for (const auto& [product, rubies] : packs) EXPECT_EQ(StoreCredit::RubiesOf(product), rubies) << product;
}

TEST_F(StoreCreditTest, ACreditIsWrittenWithItsPurchaseAndNeverRepeated) {
  UserData& user = User();
  ASSERT_TRUE(TestStore::Buy("ruby_1500"));
  EXPECT_DOUBLE_EQ(user.Crystal(), 1500.0);
  EXPECT_DOUBLE_EQ(StoredDouble("crystal"), 1500.0);
  EXPECT_EQ(engine::SaveStore::LoadInt("creditedPurchase", 0, "pow.dat"), 1);
  EXPECT_EQ(TestStore::Find(1)->state, TestStore::STATE::CONSUMED);
  // The same purchase handed in again (a second event, a replay) pays nothing.
  TestStore::Purchase again = *TestStore::Find(1);
  again.state = TestStore::STATE::APPROVED;
  EXPECT_EQ(StoreCredit::Credit(again), 0);
  EXPECT_DOUBLE_EQ(user.Crystal(), 1500.0);
}

TEST_F(StoreCreditTest, FailedAndUnapprovedPurchasesPayNothing) {
  UserData& user = User();
  InstallAutoStore(TestStore::ANSWER::FAIL);
  EXPECT_TRUE(TestStore::Buy("ruby_20"));
  TestStore::Purchase pending{7, "ruby_20", TestStore::STATE::PENDING};
  EXPECT_EQ(StoreCredit::Credit(pending), 0);
  EXPECT_DOUBLE_EQ(user.Crystal(), 0.0);
}

TEST_F(StoreCreditTest, AnApprovalTheGameNeverHeardOfIsCreditedAtTheNextStart) {
  User();
  creditOnApproval = false;  // the game stops between the store's approval and the credit
  ASSERT_TRUE(TestStore::Buy("ruby_240"));
  Crash();
  UserData& user = User();
  EXPECT_DOUBLE_EQ(user.Crystal(), 240.0);
  EXPECT_EQ(TestStore::Find(1)->state, TestStore::STATE::CONSUMED);
  Crash();
  EXPECT_DOUBLE_EQ(User().Crystal(), 240.0);
}

TEST_F(StoreCreditTest, ACreditWhoseConsumeWasLostIsNotPaidAgain) {
  User();
  ASSERT_TRUE(TestStore::Buy("ruby_60"));
  // The game stopped after writing the wallet and before the ledger heard of it.
  engine::SaveStore::SaveString("p1", "1|ruby_60", TestStore::kFileName);
  ASSERT_TRUE(engine::SaveStore::SavePoint());
  Crash();
  UserData& user = User();
  EXPECT_DOUBLE_EQ(user.Crystal(), 60.0);
  EXPECT_EQ(TestStore::Find(1)->state, TestStore::STATE::CONSUMED);
}

TEST_F(StoreCreditTest, ACloudLoadNeverCreditsAgain) {
  UserData& user = User();
  const std::string cloud = user.SaveToString();  // taken before the purchase
  ASSERT_TRUE(TestStore::Buy("ruby_110"));
  ASSERT_TRUE(user.LoadFromString(cloud));
  EXPECT_DOUBLE_EQ(user.Crystal(), 0.0);  // the cloud record's wallet, as a cloud load gives
  (void)user.SaveES();
  Crash();
  EXPECT_DOUBLE_EQ(User().Crystal(), 0.0);
}

}  // namespace
}  // namespace rb

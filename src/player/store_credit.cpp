/*
 * Maps a product id to a number of rubies and books approved purchases into UserData. Credit first
 * lets UserData raise the crystals and its last credited id, then consumes the purchase in the
 * store's ledger, then makes one save point for both. CreditUnconsumed takes the same path for
 * what the ledger still holds, so it needs a wallet that is already loaded.
 */
#include "player/store_credit.hpp"

#include <array>
#include <string>
#include <utility>

#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "player/user_data.hpp"

namespace rb {

namespace {
constexpr std::array<std::pair<std::string_view, int32_t>, 6> kPacks{{
    {"ruby_20", 20}, {"ruby_60", 60}, {"ruby_110", 110}, {"ruby_240", 240}, {"ruby_780", 780}, {"ruby_1500", 1500},
}};
}  // namespace

int32_t StoreCredit::RubiesOf(std::string_view i_product) {
  for (const auto& [id, rubies] : kPacks) {
    if (id == i_product) return rubies;
  }
  return 0;
}

int32_t StoreCredit::Credit(const TestStore::Purchase& i_purchase) {
  UserData* user = UserData::Instance();
  const int32_t rubies = RubiesOf(i_purchase.product);
  if (user == nullptr || rubies <= 0 || i_purchase.state != TestStore::STATE::APPROVED) return 0;
  // Ids are compared with one highest mark, not with a list: once 7 is credited, 5 and 7 pay
  // nothing and 8 does.
  if (i_purchase.id <= user->CreditedPurchase()) {
    // Credited before the ledger heard of it (the game stopped in between).
    (void)TestStore::Consume(i_purchase.id);
    return 0;
  }
  if (!user->CreditPurchase(i_purchase.id, rubies)) return 0;
  (void)TestStore::Consume(i_purchase.id);
  // The rubies, the wallet's mark and the ledger's land in one commit, or none of them does.
  if (!engine::SaveStore::SavePoint()) {
    engine::LogError("StoreCredit: purchase " + std::to_string(i_purchase.id) +
                     " credited but not saved yet; the next save point writes it");
  }
  return rubies;
}

int32_t StoreCredit::CreditUnconsumed() {
  int32_t total = 0;
  for (const TestStore::Purchase& purchase : TestStore::Unconsumed()) {
    const int32_t rubies = Credit(purchase);
    if (rubies > 0) {
      engine::Log("StoreCredit: purchase " + std::to_string(purchase.id) + " of " + purchase.product +
                  " credited at start (" + std::to_string(rubies) + " rubies)");
    }
    total += rubies;
  }
  return total;
}

}  // namespace rb

#pragma once
// StoreCredit: turns an approved ruby-pack purchase of the store into rubies, exactly once.
// The rubies and the purchase's id are written to the wallet together; only then is the
// purchase consumed in the store's ledger. A purchase approved but not consumed when the
// game stopped is credited at the next start, unless the wallet already holds its id.
#include <cstdint>
#include <string_view>

#include "services/test_store.hpp"

namespace rb {

class StoreCredit {
 public:
  // Rubies of a pack ("ruby_1500" -> 1500); 0 for any other product.
  static int32_t RubiesOf(std::string_view i_product);
  // The rubies credited for the purchase: 0 when it was credited before, is not approved or
  // is no ruby pack.
  static int32_t Credit(const TestStore::Purchase& i_purchase);
  // Credits every approved purchase the store still holds; returns the rubies credited.
  static int32_t CreditUnconsumed();
};

}  // namespace rb

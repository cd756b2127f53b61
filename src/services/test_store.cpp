/*
 * Sells a fixed list of products without real payment: an approver callback decides, and a ledger
 * in the save store records the purchases. Buy writes a PENDING record and gives the approver a
 * reply function; Answer turns the reply into APPROVED or FAILED and calls the matching handler.
 * An approved purchase stays in the ledger until Consume marks it, so Unconsumed can offer it
 * again after a restart. The approver must be set before Buy, which fails without one.
 */
#include "services/test_store.hpp"

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/static_resets.hpp"

namespace rb {

namespace {

// One key per request ("p12" = "1|ruby_60"): state and product land in one write.
constexpr std::string_view kKeyPrefix = "p";

struct StoreState {
  TestStore::Approver approver;
  TestStore::CompleteHandler complete;
  TestStore::FailedHandler failed;
  // True from the moment Buy turns to the approver until Answer takes the reply; one purchase at a
  // time.
  bool busy = false;
  // Set once Unconsumed has dealt with PENDING records from an earlier run, so later ones are left
  // alone.
  bool staleChecked = false;
};

StoreState& State() {
  static StoreState s_state;
  static const bool s_reset = engine::StaticResets::Register([] { s_state = {}; });
  (void)s_reset;
  return s_state;
}

std::string KeyOf(int32_t i_id) { return std::string(kKeyPrefix) + std::to_string(i_id); }

// Turns "p12" into 12. A bare prefix, trailing characters, zero, a negative number or one too
// large for int32_t gives none, so other keys in the file are passed over.
std::optional<int32_t> IdOfKey(std::string_view i_key) {
  if (i_key.size() < 2 || i_key.substr(0, kKeyPrefix.size()) != kKeyPrefix) return std::nullopt;
  int32_t id = 0;
  const char* first = i_key.data() + kKeyPrefix.size();
  const char* last = i_key.data() + i_key.size();
  const auto [end, ec] = std::from_chars(first, last, id);
  if (ec != std::errc{} || end != last || id <= 0) return std::nullopt;
  return id;
}

// Splits "1|ruby_60" at the first bar into state 1 and the product. The state is stored as a
// number, so renumbering STATE would change what old records mean. A product taken off the list
// makes its records unreadable.
std::optional<TestStore::Purchase> Decode(int32_t i_id, std::string_view i_text) {
  const std::size_t bar = i_text.find('|');
  if (bar == std::string_view::npos || bar == 0) return std::nullopt;
  int32_t state = 0;
  const auto [end, ec] = std::from_chars(i_text.data(), i_text.data() + bar, state);
  if (ec != std::errc{} || end != i_text.data() + bar || state < 0 || state > 3) return std::nullopt;
  TestStore::Purchase purchase;
  purchase.id = i_id;
  purchase.state = static_cast<TestStore::STATE>(state);
  purchase.product = std::string(i_text.substr(bar + 1));
  if (TestStore::FindProduct(purchase.product) == nullptr) return std::nullopt;
  return purchase;
}

void Write(const TestStore::Purchase& i_purchase) {
  const std::string text = std::to_string(static_cast<int32_t>(i_purchase.state)) + "|" + i_purchase.product;
  engine::SaveStore::SaveString(KeyOf(i_purchase.id), text, TestStore::kFileName);
}

// The ledger's change on disk now: an approval the ledger could forget could never be
// redelivered.
bool Commit() {
  if (engine::SaveStore::SavePoint()) return true;
  engine::LogError(std::string("TestStore: cannot save ") + TestStore::kFileName);
  return false;
}

void Fail(std::string_view i_product, std::string_view i_reason) {
  engine::Log("TestStore: purchase of " + std::string(i_product) + " failed: " + std::string(i_reason));
  // Copied: a handler may replace the handlers.
  TestStore::FailedHandler failed = State().failed;
  if (failed) failed(i_product, i_reason);
}

void Answer(TestStore::Purchase i_purchase, TestStore::ANSWER i_answer) {
  StoreState& state = State();
  if (!state.busy) return;  // answered twice
  // Cleared before any handler runs, so a handler can start the next purchase.
  state.busy = false;
  if (i_answer != TestStore::ANSWER::BUY) {
    i_purchase.state = TestStore::STATE::FAILED;
    Write(i_purchase);
    Fail(i_purchase.product, i_answer == TestStore::ANSWER::CANCEL ? "UserCancelled" : "PaymentDeclined");
    return;
  }
  i_purchase.state = TestStore::STATE::APPROVED;
  // The approval is written and committed before the complete handler hears of it, so nothing is
  // granted that a restart could forget.
  Write(i_purchase);
  if (!Commit()) {
    // Not on disk, so not approved: no money is taken for it.
    i_purchase.state = TestStore::STATE::FAILED;
    Write(i_purchase);
    Fail(i_purchase.product, "Unknown");
    return;
  }
  engine::Log("TestStore: purchase " + std::to_string(i_purchase.id) + " of " + i_purchase.product + " approved");
  TestStore::CompleteHandler complete = state.complete;
  // With no handler set the record stays APPROVED, and Unconsumed still returns it.
  if (complete) complete(i_purchase);
}

}  // namespace

const std::vector<TestStore::Product>& TestStore::Products() {
  static const std::vector<Product> s_products{
      {"ruby_20", "$0.99"},    {"ruby_60", "$2.99"},    {"ruby_110", "$4.99"},
      {"ruby_240", "$9.99"},   {"ruby_780", "$29.99"},  {"ruby_1500", "$49.99"},
  };
  return s_products;
}

// The pointer leads into the static list, which is not changed after it is built, so it can be
// kept.
const TestStore::Product* TestStore::FindProduct(std::string_view i_id) {
  for (const Product& product : Products()) {
    if (product.id == i_id) return &product;
  }
  return nullptr;
}

void TestStore::SetApprover(Approver i_approver) { State().approver = std::move(i_approver); }

void TestStore::SetHandlers(CompleteHandler i_complete, FailedHandler i_failed) {
  State().complete = std::move(i_complete);
  State().failed = std::move(i_failed);
}

bool TestStore::IsBusy() { return State().busy; }

// True means the approver was asked, not that the purchase went through; the handlers tell that.
// On false the failed handler has already been called, before Buy returns.
bool TestStore::Buy(std::string_view i_productId) {
  StoreState& state = State();
  const Product* product = FindProduct(i_productId);
  if (product == nullptr) {
    Fail(i_productId, "ProductUnavailable");
    return false;
  }
  if (state.busy) {
    Fail(i_productId, "ExistingPurchasePending");
    return false;
  }
  (void)Unconsumed();  // settles what an earlier run left pending before a new id is taken
  // One above the highest id on record: 3 and 7 give 8, an empty ledger gives 1. Failed and
  // consumed records count too, so their ids are not taken again.
  int32_t next = 1;
  for (const Purchase& purchase : All()) next = std::max(next, purchase.id + 1);
  Purchase purchase{next, std::string(product->id), STATE::PENDING};
  Write(purchase);
  if (!state.approver) {
    purchase.state = STATE::FAILED;
    Write(purchase);
    Fail(i_productId, "PurchasingUnavailable");
    return false;
  }
  // Set before the call, because an approver may reply at once and Answer ignores a reply while
  // this is false.
  state.busy = true;
  Approver approver = state.approver;
  // The reply function holds its own copy of the purchase, so it can be kept and called long after
  // Buy has returned.
  approver(purchase, *product, [purchase](ANSWER i_answer) { Answer(purchase, i_answer); });
  return true;
}

bool TestStore::Consume(int32_t i_purchaseId) {
  std::optional<Purchase> purchase = Find(i_purchaseId);
  // A second call for the same id finds CONSUMED and returns false, so a purchase is consumed
  // once.
  if (!purchase || purchase->state != STATE::APPROVED) return false;
  purchase->state = STATE::CONSUMED;
  Write(*purchase);
  return true;
}

std::vector<TestStore::Purchase> TestStore::All() {
  std::vector<Purchase> out;
  for (const std::string& key : engine::SaveStore::Keys(kFileName)) {
    const std::optional<int32_t> id = IdOfKey(key);
    if (!id) continue;
    const std::optional<Purchase> purchase = Decode(*id, engine::SaveStore::LoadString(key, "", kFileName));
    if (purchase) {
      out.push_back(*purchase);
    } else {
      engine::LogWarning(std::string("TestStore: unreadable purchase record ") + key + " in " + kFileName +
                         " ignored");
    }
  }
  // Sorted by number, since as text "p10" comes before "p9".
  std::sort(out.begin(), out.end(), [](const Purchase& a, const Purchase& b) { return a.id < b.id; });
  return out;
}

std::optional<TestStore::Purchase> TestStore::Find(int32_t i_purchaseId) {
  if (i_purchaseId <= 0) return std::nullopt;
  const std::string key = KeyOf(i_purchaseId);
  if (!engine::SaveStore::KeyExists(key, kFileName)) return std::nullopt;
  return Decode(i_purchaseId, engine::SaveStore::LoadString(key, "", kFileName));
}

// Lists approved purchases, lowest id first. The first call also changes the ledger: PENDING
// records left by an earlier run become FAILED. Buy calls this before writing its own record, so a
// new purchase is not mistaken for an old one.
std::vector<TestStore::Purchase> TestStore::Unconsumed() {
  StoreState& state = State();
  std::vector<Purchase> out;
  for (Purchase& purchase : All()) {
    if (!state.staleChecked && !state.busy && purchase.state == STATE::PENDING) {
      // Nobody answered it before the game stopped: no money was taken.
      purchase.state = STATE::FAILED;
      Write(purchase);
      engine::Log("TestStore: purchase " + std::to_string(purchase.id) + " was never answered; failed");
    }
    if (purchase.state == STATE::APPROVED) out.push_back(purchase);
  }
  state.staleChecked = true;
  return out;
}

std::string_view TestStore::ToString(STATE i_state) {
  switch (i_state) {
    case STATE::PENDING: return "PENDING";
    case STATE::APPROVED: return "APPROVED";
    case STATE::FAILED: return "FAILED";
    case STATE::CONSUMED: return "CONSUMED";
  }
  return "?";
}

}  // namespace rb

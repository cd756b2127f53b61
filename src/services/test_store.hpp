#pragma once
// TestStore: the store that sells ruby packs for real money, standing in for a platform's
// purchasing package. Nothing is charged: a person (the window's dialog) or a test answers
// each request with Buy, Cancel or Fail.
//
// Every request is a record of the ledger file "store.dat" (a save file with the same
// backups and restore as the others): its id, product and state. A request is PENDING
// until answered, then APPROVED or FAILED; the game marks an approved one CONSUMED once it
// has credited it. Approved purchases the game has not consumed (it stopped before it
// could) are handed out again by Unconsumed() at the next start, as a platform store
// redelivers unconsumed purchases. A request still pending at start was never answered:
// it fails.
//
// Main thread only; answers are delivered on the frame the answer is given.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

class TestStore {
 public:
  static constexpr const char* kFileName = "store.dat";

  enum class STATE : int32_t { PENDING = 0, APPROVED = 1, FAILED = 2, CONSUMED = 3 };
  enum class ANSWER { BUY, CANCEL, FAIL };

  struct Product {
    std::string_view id;
    std::string_view price;  // as the store shows it
  };
  struct Purchase {
    int32_t id = 0;
    std::string product;
    STATE state = STATE::PENDING;
  };

  // The consumable products on sale.
  static const std::vector<Product>& Products();
  static const Product* FindProduct(std::string_view i_id);

  // Asks for the answer to a request; call i_answer once (now or on a later frame).
  using Approver = std::function<void(const Purchase& i_purchase, const Product& i_product,
                                      std::function<void(ANSWER)> i_answer)>;
  static void SetApprover(Approver i_approver);
  // Hears the end of each request: complete with the purchase, or failed with a reason.
  using CompleteHandler = std::function<void(const Purchase& i_purchase)>;
  using FailedHandler = std::function<void(std::string_view i_product, std::string_view i_reason)>;
  static void SetHandlers(CompleteHandler i_complete, FailedHandler i_failed);

  // Starts a purchase. False (and the failed handler with the reason) for an unknown
  // product, while another request waits for its answer, or when the ledger cannot be
  // written. Without an approver nobody can answer: the request fails.
  static bool Buy(std::string_view i_productId);
  static bool IsBusy();

  // Marks an approved purchase credited; true when it was approved and is now consumed.
  static bool Consume(int32_t i_purchaseId);
  // Approved purchases not consumed yet, oldest first. The first call in a run also fails
  // the requests left pending by an earlier run.
  static std::vector<Purchase> Unconsumed();
  static std::optional<Purchase> Find(int32_t i_purchaseId);
  // Every request of the ledger, oldest first.
  static std::vector<Purchase> All();

  static std::string_view ToString(STATE i_state);
};

}  // namespace rb

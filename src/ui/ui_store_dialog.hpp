#pragma once
// UIStoreDialog: the test store's answer, asked of the player: which pack, its price, and
// Buy / Cancel / Fail (a declined payment). Nothing is charged; the dialog says so. The
// back key cancels.
#include <functional>
#include <string>

#include "engine/behaviour.hpp"
#include "services/test_store.hpp"

namespace engine::ui {
class Text;
}

namespace rb {

class UIStoreDialog : public engine::Behaviour {
 public:
  static constexpr int kSortOrder = 1100;  // in front of everything, the alerts too

  // Makes the store ask through this dialog (in the window).
  static void Install();
  // Shows the dialog for one request; i_answer is called once.
  static void Ask(const TestStore::Purchase& i_purchase, const TestStore::Product& i_product,
                  std::function<void(TestStore::ANSWER)> i_answer);

  void Update() override;
  void Answer(TestStore::ANSWER i_answer);

  engine::ui::Text* _textProduct = nullptr;
  engine::ui::Text* _textPrice = nullptr;

 private:
  std::function<void(TestStore::ANSWER)> _answer;
};

}  // namespace rb

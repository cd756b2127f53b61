/*
 * Shows the test store's purchase question and returns the user's choice to the caller. Install
 * registers Ask as the approver; for each request Ask builds a separate canvas with the product,
 * the price and three buttons, and keeps the callback in the dialog. Buttons and back key all end
 * in Answer, which closes the canvas and invokes the callback once.
 */
#include "ui/ui_store_dialog.hpp"

#include <utility>

#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/store_credit.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {
std::string Term(const char* i_term) { return engine::Localization::Get(i_term); }
}  // namespace

void UIStoreDialog::Install() { TestStore::SetApprover(&UIStoreDialog::Ask); }

void UIStoreDialog::Ask(const TestStore::Purchase& i_purchase, const TestStore::Product& i_product,
                        std::function<void(TestStore::ANSWER)> i_answer) {
  using engine::Color;
  // Comes first because the buttons built below need an event system to receive clicks.
  uiw::EnsureEventSystem();
  engine::Node* canvas = uiw::NewCanvas("StoreDialogCanvas", kSortOrder);
  // The veil takes every tap that misses the dialog.
  uiw::AddImage(uiw::Fill(canvas, "Veil"), {}, {0.f, 0.f, 0.f, 0.7f});
  engine::Node* back = uiw::Centred(canvas, "Dialog", {0.f, 0.f}, {600.f, 520.f});
  uiw::AddImage(back, "UI/Panel", {0.96f, 0.96f, 0.98f, 1.f});
  uiw::AddText(uiw::Child(back, "TextTitle", {0.f, 1.f}, {1.f, 1.f}, {0.f, -50.f}, {-40.f, 60.f}), 36,
               {0.1f, 0.1f, 0.15f, 1.f}, Term("TEXT_TESTSTORE"));
  // The component sits on the canvas itself, so destroying its node removes the veil and the
  // dialog together.
  auto* dialog = canvas->AddComponent<UIStoreDialog>();
  dialog->_answer = std::move(i_answer);
  const int32_t rubies = StoreCredit::RubiesOf(i_purchase.product);
  dialog->_textProduct =
      uiw::AddText(uiw::Child(back, "TextProduct", {0.f, 1.f}, {1.f, 1.f}, {0.f, -140.f}, {-40.f, 50.f}), 32,
                   {0.15f, 0.15f, 0.2f, 1.f}, numfmt::Format(rubies, "n0") + " " + Term("TEXT_RUBY"));
  dialog->_textPrice = uiw::AddText(uiw::Child(back, "TextPrice", {0.f, 1.f}, {1.f, 1.f}, {0.f, -200.f}, {-40.f, 50.f}),
                                    40, {0.1f, 0.45f, 0.15f, 1.f}, std::string(i_product.price));
  engine::ui::Text* note =
      uiw::AddText(uiw::Child(back, "TextNote", {0.f, 1.f}, {1.f, 1.f}, {0.f, -280.f}, {-60.f, 70.f}), 22,
                   {0.35f, 0.35f, 0.4f, 1.f}, Term("TEXT_TESTSTORE_NOTE"));
  note->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  struct Choice {
    const char* name;
    const char* term;
    Color colour;
    TestStore::ANSWER answer;
  };
  const Choice choices[3] = {
      {"BtnBuy", "TEXT_TESTSTORE_BUY", {0.3f, 0.72f, 0.35f, 1.f}, TestStore::ANSWER::BUY},
      {"BtnCancel", "TEXT_CANCEL", {0.45f, 0.45f, 0.52f, 1.f}, TestStore::ANSWER::CANCEL},
      {"BtnFail", "TEXT_TESTSTORE_FAIL", {0.8f, 0.3f, 0.25f, 1.f}, TestStore::ANSWER::FAIL},
  };
  for (int i = 0; i < 3; ++i) {
    const Choice& choice = choices[i];
    // The centres lie at -190, 0 and 190; with a width of 170 the buttons are 20 apart.
    engine::Node* node = uiw::Child(back, choice.name, {0.5f, 0.f}, {0.5f, 0.f},
                                    {-190.f + 190.f * static_cast<float>(i), 80.f}, {170.f, 90.f});
    engine::ui::Button* button = uiw::AddButton(node, "UI/Button", choice.colour, Term(choice.term), 28);
    // Copied by value because the choices array ends with this call, while the click handler lives
    // on.
    const TestStore::ANSWER answer = choice.answer;
    button->onClick.Add(dialog, [dialog, answer] { dialog->Answer(answer); });
  }
}

void UIStoreDialog::Update() {
  if (engine::Device::backKeyDown()) Answer(TestStore::ANSWER::CANCEL);
}

void UIStoreDialog::Answer(TestStore::ANSWER i_answer) {
  // An empty callback means the question has been answered, so a further tap or back key does
  // nothing, not even the click sound.
  if (!_answer) return;
  UIPopupManager::PlayClickSound();
  // Taken first: the answer may start another request.
  std::function<void(TestStore::ANSWER)> answer = std::move(_answer);
  // A moved-from std::function is in an unspecified state; setting it to null makes the check
  // above reliable.
  _answer = nullptr;
  engine::World::Destroy(node());
  // Runs from the local copy, so it does not depend on the dialog that was just given up for
  // destruction.
  answer(i_answer);
}

}  // namespace rb

/*
 * Moves a whole save through the clipboard in answer to two buttons. Export finishes inside its
 * click handler, while import takes two steps: the clipboard text waits in _pendingCode during a
 * yes/no popup, and OnEventAlert then imports or drops it. _listening records whether this object
 * is registered with the popup manager, so that it registers once and is removed on the answer or
 * on destruction.
 */
#include "ui/ui_save_transfer.hpp"

#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/paths.hpp"
#include "engine/save_bundle.hpp"
#include "player/save_transfer.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {

namespace {
std::string Term(const char* i_term) { return engine::Localization::Get(i_term); }
}  // namespace

void UISaveTransfer::Alert(int32_t i_id, UIPanelAlert::TYPE i_type, const std::string& i_message) {
  UIPopupManager* popup = UIPopupManager::Instance();
  if (popup == nullptr) return;
  // Only the import question needs its answer, so other ids are shown without a listener.
  // Registration comes before the popup is shown.
  if (i_id == kAlertImport) {
    if (!_listening) popup->AddClickAlertListener<&UISaveTransfer::OnEventAlert>(this);
    _listening = true;
  }
  popup->ShowAlert(i_id, i_type, Term("TEXT_SAVE_TRANSFER"), i_message);
}

void UISaveTransfer::OnClickExport() {
  UIPopupManager::PlayClickSound();
  std::string code;
  const SaveTransfer::Result exported = SaveTransfer::ExportToCode(code);
  if (!exported.ok) {
    Alert(0, UIPanelAlert::TYPE::CLOSE, numfmt::Substitute(Term("TEXT_SAVE_EXPORT_FAILED"), {exported.message}));
    return;
  }
  // The code reaches the clipboard before the file is tried, so a failed write still leaves an
  // export and only changes the message.
  engine::Device::SetClipboardText(code);
  const std::string name = SaveTransfer::ExportFileName();
  const SaveTransfer::Result written = SaveTransfer::ExportToFile(engine::DataDir() / name);
  Alert(0, UIPanelAlert::TYPE::CLOSE,
        numfmt::Substitute(Term(written.ok ? "TEXT_SAVE_EXPORTED" : "TEXT_SAVE_EXPORTED_CODE_ONLY"), {name}));
}

void UISaveTransfer::OnClickImport() {
  UIPopupManager::PlayClickSound();
  const std::string text = engine::Device::GetClipboardText();
  if (!engine::SaveBundle::LooksLikeCode(text)) {
    Alert(0, UIPanelAlert::TYPE::CLOSE, Term("TEXT_SAVE_IMPORT_NOCODE"));
    return;
  }
  _pendingCode = text;
  Alert(kAlertImport, UIPanelAlert::TYPE::YESNO, Term("TEXT_SAVE_IMPORT_ASK"));
}

void UISaveTransfer::OnEventAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result) {
  // Answers to other alerts leave the pending code and the listener alone.
  if (i_idAlert != kAlertImport) return;
  if (UIPopupManager* popup = UIPopupManager::InstanceIfExists()) {
    popup->RemoveClickAlertListener<&UISaveTransfer::OnEventAlert>(this);
  }
  _listening = false;
  const std::string code = std::move(_pendingCode);
  // A moved-from string has no guaranteed content, so it is emptied explicitly. This comes before
  // the result check, so a refusal drops the code too.
  _pendingCode.clear();
  if (i_result != UIPanelAlert::RESULT::YES) return;
  // Staged only: the running game saves on its way out, then the next start moves the
  // imported files in before anything reads them.
  const SaveTransfer::Result result = SaveTransfer::Import(code, false);
  if (!result.ok) {
    Alert(0, UIPanelAlert::TYPE::CLOSE, numfmt::Substitute(Term("TEXT_SAVE_IMPORT_FAILED"), {result.message}));
    return;
  }
  // Reached only after a successful import; a failure leaves the game running.
  engine::Device::RequestRestart();
}

void UISaveTransfer::OnDestroy() {
  if (!_listening) return;
  if (UIPopupManager* popup = UIPopupManager::InstanceIfExists()) {
    popup->RemoveClickAlertListener<&UISaveTransfer::OnEventAlert>(this);
  }
}

}  // namespace rb

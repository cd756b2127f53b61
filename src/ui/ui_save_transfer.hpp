#pragma once
// UISaveTransfer: the settings' export and import of the whole game. Export copies the game
// to the clipboard as a code and writes it as a file in the data folder; import takes a code
// from the clipboard, asks first, and restarts the game on the imported save (or says why
// it cannot).
#include <cstdint>
#include <string>

#include "engine/behaviour.hpp"
#include "ui/ui_panel_alert.hpp"

namespace rb {

class UISaveTransfer : public engine::Behaviour {
 public:
  static constexpr int32_t kAlertImport = 310;

  void OnClickExport();
  void OnClickImport();
  void OnEventAlert(int32_t i_idAlert, UIPanelAlert::RESULT i_result);
  void OnDestroy() override;

 private:
  void Alert(int32_t i_id, UIPanelAlert::TYPE i_type, const std::string& i_message);

  std::string _pendingCode;
  bool _listening = false;
};

}  // namespace rb

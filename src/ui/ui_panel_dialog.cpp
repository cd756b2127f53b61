/*
 * Prepares the data in Awake, before Start runs the costume callback once.
 */
#include "ui/ui_panel_dialog.hpp"

#include "data/initialize_manager.hpp"

namespace rb {

void UIPanelDialog::Awake() { InitializeManager::Init(); }

void UIPanelDialog::Start() {
  if (_dressed || !_costume) return;
  _dressed = true;
  _costume();
}

}  // namespace rb

#pragma once
// UIPanelDialog: a dialog panel that only prepares the data: it runs the one-time start-up
// (InitializeManager::Init) when created, then dresses its character in the saved costume.
#include <functional>

#include "engine/behaviour.hpp"

namespace rb {

class UIPanelDialog : public engine::Behaviour {
 public:
  // What loads the saved costume onto the dialog's character (its CostumeChange::Load); the
  // scene that builds the character sets it. Not set: nothing is dressed.
  std::function<void()> _costume;

  void Awake() override;
  void Start() override;

 private:
  bool _dressed = false;
};

}  // namespace rb

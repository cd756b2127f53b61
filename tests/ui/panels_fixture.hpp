#pragma once
// The battle scene with its screens and the progression panels plugged in.
#include "engine/node.hpp"
#include "player/char_data.hpp"
#include "player/user_data.hpp"
#include "scenes/panels_setup.hpp"
#include "ui/screens_fixture.hpp"

namespace uitest {

class PanelsTest : public rbtest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    rb::PanelsSetup::Register();
  }

  // Opens the menu panel of that index and lets it settle; its component of type T.
  template <class T>
  T* Open(int i_index) {
    ui->OnClickToolBar(i_index);
    Step();
    engine::Node* panel = ui->_objPanel[static_cast<std::size_t>(i_index)];
    if (panel == nullptr) return nullptr;
    return panel->GetComponentInChildren<T>(true);
  }

  static void SetLevel(int i_level) { User()->charData().SetLevelAndExp(i_level, 0.f); }
};

}  // namespace uitest

#pragma once
// The screens' fixture: a fresh world with an event system, so alerts can be answered by
// tapping their buttons as a player would, and a recorder of the host's alert answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect.hpp"
#include "support/world_fixture.hpp"
#include "ui/ui_popup_manager.hpp"

namespace uitest {

// Hears the host's alert answers; unsubscribes itself on the first one, as callers do.
class AnswerRecorder {
 public:
  void Listen(rb::UIPopupManager* i_host) {
    _host = i_host;
    i_host->_delClickAlert.Add<&AnswerRecorder::OnEventAlert>(this);
  }
  void OnEventAlert(int32_t i_idAlert, rb::UIPanelAlert::RESULT i_result) {
    _host->_delClickAlert.Remove<&AnswerRecorder::OnEventAlert>(this);
    answers.emplace_back(i_idAlert, i_result);
  }
  std::vector<std::pair<int32_t, rb::UIPanelAlert::RESULT>> answers;

 private:
  rb::UIPopupManager* _host = nullptr;
};

class PopupTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    world().CreateNode("EventSystem")->AddComponent<engine::ui::EventSystem>();
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }

  // A tap on the middle of a widget, then one frame.
  void TapOn(const engine::Node* i_widget) {
    const engine::Vec2 centre = engine::ui::RectOf(i_widget).center();
    engine::Input::Tap({centre.x, 1280.f - centre.y});
    Step();
  }
};

}  // namespace uitest

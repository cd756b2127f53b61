#pragma once
// A canvas with an event system, and helpers that place widgets and drive the pointer in
// canvas coordinates (top left origin, y down).
#include <gtest/gtest.h>

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "support/world_fixture.hpp"

namespace uitest {

class UiFixture : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    world().CreateNode("EventSystem")->AddComponent<engine::ui::EventSystem>();
    _canvasNode = world().CreateNode("Canvas");
    _canvas = _canvasNode->AddComponent<engine::ui::Canvas>();
  }

  // A widget at a canvas rect (x, y from the top left), anchored to the parent's top left.
  engine::Node* Place(const char* i_name, engine::ui::Rect i_rect, engine::Node* i_parent = nullptr) {
    engine::Node* n = world().CreateNode(i_name, i_parent != nullptr ? i_parent : _canvasNode);
    engine::RectData& r = n->rect();
    const engine::ui::Rect parent = engine::ui::RectOf(n->parent());
    r.anchorMin = {0.f, 1.f};
    r.anchorMax = {0.f, 1.f};
    r.pivot = {0.f, 1.f};
    r.anchoredPosition = {i_rect.x - parent.x, -(i_rect.y - parent.y)};
    r.sizeDelta = {i_rect.w, i_rect.h};
    return n;
  }

  struct Clickable {
    engine::Node* node;
    engine::ui::Button* button;
    int* clicks;
  };
  // A button with an image that counts its clicks.
  Clickable MakeButton(const char* i_name, engine::ui::Rect i_rect, engine::Node* i_parent = nullptr) {
    engine::Node* n = Place(i_name, i_rect, i_parent);
    n->AddComponent<engine::ui::Image>();
    auto* button = n->AddComponent<engine::ui::Button>();
    _clickCounts.push_back(std::make_unique<int>(0));
    int* count = _clickCounts.back().get();
    button->onClick.Add(count, [count] { ++*count; });
    return {n, button, count};
  }

  static engine::Vec2 ToInput(engine::Vec2 i_canvas) { return {i_canvas.x, 1280.f - i_canvas.y}; }
  void Tap(engine::Vec2 i_at) {
    engine::Input::Tap(ToInput(i_at));
    Step();
  }
  void Down(engine::Vec2 i_at) {
    engine::Input::SetPointerDown(ToInput(i_at));
    Step();
  }
  void MoveTo(engine::Vec2 i_at) {
    engine::Input::SetPointerPosition(ToInput(i_at));
    Step();
  }
  void Up(engine::Vec2 i_at) {
    engine::Input::SetPointerUp(ToInput(i_at));
    Step();
  }

  engine::Node* _canvasNode = nullptr;
  engine::ui::Canvas* _canvas = nullptr;
  std::vector<std::unique_ptr<int>> _clickCounts;
};

}  // namespace uitest

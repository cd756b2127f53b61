/*
 * Keeps a list of back-key takers and gives a press to one of them. Register and Unregister edit
 * the list, whose order decides ties within a layer; Dispatch picks the front taker and notes the
 * frame, so further calls in that frame find the press used.
 */
#include "ui/ui_back_key.hpp"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/device.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"

namespace rb {

namespace {

struct Taker {
  const void* owner = nullptr;
  UIBackKey::LAYER layer = UIBackKey::LAYER::SCREEN;
  std::function<void()> onBack;
};

struct State {
  std::vector<Taker> takers;  // in registration order
  int dispatchedFrame = -1;
};

// Created on first use, so it is ready even for code that runs during static initialisation.
State& Get() {
  static State s_state;
  return s_state;
}

const bool s_reset = engine::StaticResets::Register([] { Get() = State{}; });

}  // namespace

void UIBackKey::Register(const void* i_owner, LAYER i_layer, std::function<void()> i_onBack) {
  (void)s_reset;
  // Removing first keeps one entry per owner and puts a repeated registration at the end of the
  // list.
  Unregister(i_owner);
  Get().takers.push_back({i_owner, i_layer, std::move(i_onBack)});
}

void UIBackKey::Unregister(const void* i_owner) {
  std::erase_if(Get().takers, [i_owner](const Taker& i_taker) { return i_taker.owner == i_owner; });
}

bool UIBackKey::IsRegistered(const void* i_owner) {
  const std::vector<Taker>& takers = Get().takers;
  return std::any_of(takers.begin(), takers.end(), [i_owner](const Taker& i_taker) { return i_taker.owner == i_owner; });
}

void UIBackKey::Dispatch() {
  State& state = Get();
  if (!engine::Device::backKeyDown() || state.dispatchedFrame == engine::Time::frameCount()) return;
  state.dispatchedFrame = engine::Time::frameCount();
  const Taker* front = nullptr;
  for (const Taker& taker : state.takers) {
    // With >= a later taker wins a tie: of two PANEL entries the second is chosen, while an ALERT
    // registered before both still beats them.
    if (front == nullptr || taker.layer >= front->layer) front = &taker;
  }
  if (front == nullptr) return;
  // The handler may register or unregister takers: call a copy.
  const std::function<void()> onBack = front->onBack;
  if (onBack) onBack();
}

}  // namespace rb

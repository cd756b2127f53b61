/*
 * Turns one pointer into a press, an optional drag and an optional click. ProcessFrame runs Press,
 * Move and Release in that order, so a tap that begins and ends within one frame still completes.
 * Press picks the target and its handler, Move may hand the gesture to a drag handler, Release
 * sends the closing calls, and CancelPress ends a gesture without a click. Handlers are raw
 * pointers kept beside a weak lifetime, through which Alive tells whether the owner still exists.
 */
#include "engine/ui/event_system.hpp"

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/widget_tree.hpp"

namespace engine::ui {

namespace {

EventSystem* s_current = nullptr;
const bool s_reset = StaticResets::Register([] { s_current = nullptr; });

// The handlers of one node that are switched on, in component order.
template <class F>
bool ForEachHandler(Node* i_node, F&& i_visit) {
  for (IPointerHandler* h : i_node->GetComponents<IPointerHandler>()) {
    // IPointerHandler is no Behaviour, so a cross cast is needed to reach the enabled state; a
    // handler that is not a Behaviour is passed over.
    auto* b = dynamic_cast<Behaviour*>(h);
    if (b == nullptr || !b->isActiveAndEnabled()) continue;
    if (i_visit(h, b)) return true;
  }
  return false;
}

// The lifetime of whatever owns a node's components: any behaviour of it will do, so the
// first component stands for the node.
std::weak_ptr<const void> NodeLifetime(Node* i_node) {
  // A node without components yields an empty pointer, which counts as expired.
  const std::vector<Behaviour*> all = i_node->GetComponents<Behaviour>();
  return all.empty() ? std::weak_ptr<const void>() : all.front()->lifetime();
}

}  // namespace

EventSystem* EventSystem::current() {
  (void)s_reset;
  return s_current;
}

void EventSystem::OnEnable() { s_current = this; }

void EventSystem::OnDisable() {
  CancelPress();
  // Another system enabled later may be current by now, and it must stay so.
  if (s_current == this) s_current = nullptr;
}

bool EventSystem::PointerOverUI() {
  EventSystem* es = current();
  if (es == nullptr) return false;
  es->ProcessFrame();
  // Asked for rarely, so the raycast is made only when someone asks.
  if (es->_overFrame != Time::frameCount()) {
    es->_overFrame = Time::frameCount();
    es->_over = RaycastWidgets(Input::pointerPosition()) != nullptr;
  }
  return es->_over;
}

bool EventSystem::TookTapThisFrame() {
  EventSystem* es = current();
  if (es == nullptr) return false;
  es->ProcessFrame();
  return es->_tookTap;
}

Vec2 EventSystem::ToCanvas(Vec2 i_input) const { return CanvasPointFromInput(i_input, _canvasHeight); }

void EventSystem::ProcessFrame() {
  if (_frame == Time::frameCount()) return;
  // Marked before the work, so a handler that calls one of the queries from its callback does not
  // start the frame again.
  _frame = Time::frameCount();
  _tookTap = false;

  const Vec2 position = Input::pointerPosition();
  if (Input::pointerDown()) Press(position);
  if (_pressActive && (Input::pointerHeld() || Input::pointerUp())) Move(position);
  if (Input::pointerUp()) Release(position);
}

void EventSystem::Press(Vec2 i_input) {
  // A press that is still open gets its closing calls before its state is overwritten.
  CancelPress();
  Vec2 point;
  Node* target = RaycastWidgets(i_input, &point);
  if (target == nullptr) return;
  // Move and Release flip y with this height: input y 200 on a canvas 1280 high becomes 1080.
  if (Canvas* canvas = Canvas::RootOf(target)) _canvasHeight = canvas->size().y;
  _pressActive = true;
  _clickCancelled = false;
  _pressTarget = target;
  _pressTargetAlive = NodeLifetime(target);
  _data = PointerEventData{};
  _data.position = point;
  _data.pressPosition = point;
  _data.pressTarget = target;
  // The press climbs from the target to the first handler that takes it.
  for (Node* n = target; n != nullptr; n = n->parent()) {
    const bool taken = ForEachHandler(n, [&](IPointerHandler* h, Behaviour* b) {
      if (!h->OnPointerDown(_data)) return false;
      _press = {h, b, b->lifetime()};
      return true;
    });
    if (taken) break;
  }
}

void EventSystem::Move(Vec2 i_input) {
  const Vec2 point = ToCanvas(i_input);
  _data.delta = point - _data.position;
  _data.position = point;
  if (_pressTargetAlive.expired()) _pressTarget = nullptr;
  _data.pressTarget = _pressTarget;

  if (!_drag.handler && !_clickCancelled) {
    const Vec2 moved = point - _data.pressPosition;
    // Compares squares: with a threshold of 10, a move of (6, 8) gives 100 >= 100 and asks for a
    // drag. While no handler takes it, later frames beyond the threshold ask again.
    if (moved.SqrMagnitude() >= dragThreshold * dragThreshold && _pressTarget != nullptr) {
      for (Node* n = _pressTarget; n != nullptr; n = n->parent()) {
        const bool taken = ForEachHandler(n, [&](IPointerHandler* h, Behaviour* b) {
          if (!h->OnBeginDrag(_data)) return false;
          _drag = {h, b, b->lifetime()};
          return true;
        });
        if (taken) break;
      }
      // A drag taken by someone else ends the press without a click.
      if (_drag.handler != nullptr && _drag.handler != _press.handler) {
        if (_press.Alive()) _press.handler->OnPointerUp(_data);
        _press.Clear();
        _clickCancelled = true;
      }
      // The frame that asks for a drag sends no OnDrag; OnBeginDrag already received its movement.
      return;
    }
  }
  if (_drag.Alive()) _drag.handler->OnDrag(_data);
}

void EventSystem::Release(Vec2 i_input) {
  if (!_pressActive) return;
  const Vec2 point = ToCanvas(i_input);
  _data.delta = point - _data.position;
  _data.position = point;

  if (_drag.Alive()) _drag.handler->OnEndDrag(_data);
  // Tests the pointer and not Alive: a drag whose handler has since been destroyed still rules out
  // the click.
  const bool dragged = _drag.handler != nullptr;
  if (_press.Alive()) {
    _press.handler->OnPointerUp(_data);
    // A click needs the release over the pressed handler (or something inside it).
    bool over = false;
    if (!_clickCancelled && _press.behaviour->isActiveAndEnabled()) {
      for (Node* n = RaycastWidgets(i_input); n != nullptr && !over; n = n->parent()) {
        over = n == _press.behaviour->node();
      }
    }
    if (over && !dragged) {
      if (_press.handler->OnPointerClick(_data)) _tookTap = true;
    }
  }
  _press.Clear();
  _drag.Clear();
  _pressTarget = nullptr;
  _pressActive = false;
}

// Closes in the same order as Release, drag before press, but reports neither a click nor a tap.
void EventSystem::CancelPress() {
  if (_drag.Alive()) _drag.handler->OnEndDrag(_data);
  if (_press.Alive()) _press.handler->OnPointerUp(_data);
  _press.Clear();
  _drag.Clear();
  _pressTarget = nullptr;
  _pressActive = false;
}

}  // namespace engine::ui

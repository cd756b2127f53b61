#pragma once
// What the event system tells widgets about the pointer. Positions are canvas coordinates
// (rect.hpp: origin top left, y down).
//
// A press goes to the topmost raycast target under the pointer, then up its ancestors to the
// first handler whose OnPointerDown returns true. Releasing over the same handler without a
// drag is a click (a tap). Moving further than the drag threshold from the press point starts
// a drag: it goes, again from the pressed target up, to the first handler whose OnBeginDrag
// returns true (a slider drags itself; a button inside a scroll view leaves it to the view),
// and a press held by another handler is then let go without a click.
#include "engine/math.hpp"

namespace engine {
class Node;
}

namespace engine::ui {

struct PointerEventData {
  Vec2 position;       // now
  Vec2 pressPosition;  // where the press began
  Vec2 delta;          // since the last event of this press
  Node* pressTarget = nullptr;  // the raycast target under the press
};

class IPointerHandler {
 public:
  virtual ~IPointerHandler() = default;
  // True takes the press: this handler then gets the release and maybe the click.
  virtual bool OnPointerDown(const PointerEventData&) { return false; }
  virtual void OnPointerUp(const PointerEventData&) {}
  // True when the tap did something (the battle field must not strike as well).
  virtual bool OnPointerClick(const PointerEventData&) { return false; }
  // True takes the drag.
  virtual bool OnBeginDrag(const PointerEventData&) { return false; }
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine::ui

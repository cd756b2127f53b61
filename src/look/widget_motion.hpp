#pragma once
// WidgetMotion: what a widget's animator states look like, as its scale and offset over time.
//
// The animator on the same node keeps the clips (lengths, loops, events); this component
// turns the current state and its time into the node's local scale and an offset of its
// anchored position, which the canvas drawing honours. A state without motion leaves the
// widget at rest (scale 1, its own position, opaque).
//
// A motion may follow another node's animator (SetSource): a panel's plate shrinks with the
// panel's own close. Keys with an alpha fade the node's CanvasGroup (when it has one).
//
//   auto* motion = node->AddComponent<look::WidgetMotion>();
//   motion->SetMotion("second3", {{0.f, 1.f}, {0.1f, 1.3f}, {0.5f, 1.f}});
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <memory>

#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"

namespace engine {
class Animator;
}

namespace rb::look {

struct MotionKey {
  float time = 0.f;   // seconds into the state
  float scale = 1.f;  // uniform local scale
  engine::Vec2 offset{};  // added to the anchored position, canvas units, y up
  float alpha = 1.f;      // the node's CanvasGroup alpha, if it has a group
};

class WidgetMotion : public engine::Behaviour {
 public:
  // Keys in time order; a looping clip of the state repeats them over the clip's length.
  void SetMotion(std::string i_state, std::vector<MotionKey> i_keys);
  bool HasMotion(std::string_view i_state) const;
  // The animator whose states drive this motion; null (the default): the node's own. It must
  // live at least as long as this node (an ancestor's, or the node's own).
  void SetSource(const engine::Animator* i_anim) { _source = i_anim; }

  // The keys' value at i_time (linear between keys, held past the ends).
  static MotionKey Sample(const std::vector<MotionKey>& i_keys, float i_time);

  void LateUpdate() override;
  void OnDisable() override;

 private:
  void Apply(const MotionKey& i_key);

  std::unordered_map<std::string, std::vector<MotionKey>> _motions;
  const engine::Animator* _source = nullptr;
  engine::Vec2 _offset{};  // the offset applied last
  // Each frame asks for the animator and its state's keys: both kept until they change (the
  // controller is held so its state cannot be replaced by another at the same address).
  engine::CachedComponent<engine::Animator> _anim;
  std::shared_ptr<const engine::AnimatorController> _keysController;
  const engine::AnimatorState* _keysState = nullptr;
  const std::vector<MotionKey>* _keys = nullptr;
};

}  // namespace rb::look

#pragma once
// FighterClips: what each of the fighter's animator states looks like.
//
// The clips' timings are the animator's: lengths and hit events come from the controller the
// scene gives the fighter (GameScene::FighterController), never from here. A strike's
// keyframes are laid out around its hit events, so the fist (or foot, or hip) is at full
// reach exactly when the event fires and the rock takes the blow; a clip whose length or
// events change keeps that match. States the look does not know stand in the idle guard.
#include <string_view>
#include <vector>

#include "look/fighter_pose.hpp"

namespace engine {
struct AnimationClip;
}

namespace rb::look {

class FighterClips {
 public:
  // The event the strikes carry when the blow lands.
  static constexpr std::string_view kHitEvent = "OnHitEvent";

  // What lands the blow of a strike.
  enum class STRIKER : int { NONE = 0, NEAR_FIST = 1, FAR_FIST = 2, NEAR_FOOT = 3, HIP = 4 };

  // The pose of state i_state at i_time seconds into it. i_clip gives the length and hit
  // events (none: the look's own defaults); i_danceIndex picks the dance.
  static FighterPose PoseAt(std::string_view i_state, const engine::AnimationClip* i_clip, float i_time,
                            int i_danceIndex = 0);
  // Times of the clip's hit events, in order.
  static std::vector<float> HitTimes(const engine::AnimationClip& i_clip);
  // Which limb lands blow i_hitIndex of the state.
  static STRIKER StrikerOf(std::string_view i_state, int i_hitIndex);
  // The idle guard at i_time (it bobs).
  static FighterPose Guard(float i_time);
};

const char* ToString(FighterClips::STRIKER i_striker);

}  // namespace rb::look

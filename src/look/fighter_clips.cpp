/*
 * Finds the fighter's pose for an animator state at a given time. PoseAt tries the catalog's keyed
 * clips first, then the dances, then free-running motions, and last the idle guard. For a keyed
 * clip, PlayKeys turns the animation's length and hit events into named moments, and the catalog
 * samples its keyframes against them. Nothing is stored here between calls.
 */
#include "look/fighter_clips.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animator.hpp"
#include "look/clip_catalog.hpp"

namespace rb::look {

namespace {

// The one-blow punch: what a two-blow clip plays when its animation carries a single event.
constexpr std::string_view kOneBlow = "punchNormal";
constexpr std::string_view kGuard = "guard";
constexpr std::string_view kDance = "dance";

// The clip's own hit events when it has them, else i_default blows from a third of the way.
std::vector<float> HitsOrDefault(const engine::AnimationClip* i_clip, float i_length, int i_default) {
  std::vector<float> hits;
  if (i_clip != nullptr) hits = FighterClips::HitTimes(*i_clip);
  if (hits.empty()) {
    // For a length of 0.5 two default blows fall at 0.15 and 0.325.
    for (int i = 0; i < i_default; ++i) hits.push_back(i_length * (0.3f + 0.35f * static_cast<float>(i)));
  }
  // The upper bound is raised to 0.02 too, since std::clamp needs its bounds in order.
  for (float& h : hits) h = std::clamp(h, 0.02f, std::max(0.02f, i_length));
  return hits;
}

FighterPose PlayKeys(const ClipCatalog& i_catalog, const ClipCatalog::Clip& i_keys, const engine::AnimationClip* i_clip,
                     float i_length, float i_time) {
  using MOMENT = ClipCatalog::MOMENT;
  ClipCatalog::Moments moments;
  const auto set = [&moments](MOMENT i_moment, float i_value) { moments.at[static_cast<int>(i_moment)] = i_value; };
  // Ramps take a fifth of the length, at most 0.35: a length of 1 ramps until 0.2 and from 0.8, a
  // length of 2 until 0.35 and from 1.65.
  const float rampIn = std::min(0.35f, i_length * 0.2f);
  set(MOMENT::RAMP_IN, rampIn);
  set(MOMENT::RAMP_OUT, std::max(rampIn, i_length - rampIn));
  set(MOMENT::END, i_length);
  const ClipCatalog::Clip* keys = &i_keys;
  if (keys->blows > 0) {
    const std::vector<float> hits = HitsOrDefault(i_clip, i_length, keys->blows);
    // Only real events can be too few, as the defaults always match the blow count. A two-blow
    // clip with one event then plays the one-blow keys.
    if (static_cast<int>(hits.size()) < keys->blows) {
      keys = i_catalog.ClipOf(kOneBlow);
      if (keys == nullptr) return FighterClips::Guard(i_time);
    }
    const float h1 = hits.front();
    set(MOMENT::HIT1, h1);
    // Keeps the moments in order when events coincide or sit at the end. Two hits at 0.5 in a clip
    // of 0.5 give HIT1 0.5, HIT2 0.54 and END 0.55.
    if (hits.size() >= 2) set(MOMENT::HIT2, std::max(hits[1], h1 + 0.04f));
    set(MOMENT::END, std::max(i_length, h1 + 0.05f));
  }
  return ClipCatalog::Sample(*keys, moments, i_time);
}

}  // namespace

FighterPose FighterClips::Guard(float i_time) {
  const ClipCatalog::Motion* guard = ClipCatalog::Shipped().MotionOf(kGuard);
  return guard != nullptr ? guard->At(i_time) : FighterPose{};
}

std::vector<float> FighterClips::HitTimes(const engine::AnimationClip& i_clip) {
  std::vector<float> hits;
  for (const engine::AnimationEventKey& e : i_clip.events) {
    if (e.name == kHitEvent) hits.push_back(e.time);
  }
  // Events may be listed in any order, while PlayKeys takes the first entry as the first blow.
  std::sort(hits.begin(), hits.end());
  return hits;
}

FighterClips::STRIKER FighterClips::StrikerOf(std::string_view i_state, int i_hitIndex) {
  if (i_state == "kick") return STRIKER::NEAR_FOOT;
  if (i_state == "buttStrike") return STRIKER::HIP;
  // Only here does the index matter; whatever is not 0 means the second fist.
  if (i_state == "punchDouble") return i_hitIndex == 0 ? STRIKER::NEAR_FIST : STRIKER::FAR_FIST;
  if (i_state == "punchNormal") return STRIKER::NEAR_FIST;
  return STRIKER::NONE;
}

FighterPose FighterClips::PoseAt(std::string_view i_state, const engine::AnimationClip* i_clip, float i_time,
                                 int i_danceIndex) {
  const ClipCatalog& catalog = ClipCatalog::Shipped();
  if (const ClipCatalog::Clip* keys = catalog.ClipOf(i_state)) {
    // A missing or non-positive length becomes 0.5, which also keeps fmod from dividing by zero.
    const float length = i_clip != nullptr && i_clip->length > 0.f ? i_clip->length : 0.5f;
    const bool loop = i_clip != nullptr && i_clip->loop;
    float t = std::max(0.f, i_time);
    if (loop) t = std::fmod(t, length);
    return PlayKeys(catalog, *keys, i_clip, length, t);
  }
  if (i_state == kDance && !catalog.dances().empty()) {
    const int count = static_cast<int>(catalog.dances().size());
    // The double modulo also wraps negative indices: with 3 dances, -1 gives 2.
    return catalog.dances()[static_cast<std::size_t>(((i_danceIndex % count) + count) % count)]->At(i_time);
  }
  if (const ClipCatalog::Motion* motion = catalog.MotionOf(i_state)) return motion->At(i_time);
  return Guard(i_time);
}

const char* ToString(FighterClips::STRIKER i_striker) {
  switch (i_striker) {
    case FighterClips::STRIKER::NONE: return "NONE";
    case FighterClips::STRIKER::NEAR_FIST: return "NEAR_FIST";
    case FighterClips::STRIKER::FAR_FIST: return "FAR_FIST";
    case FighterClips::STRIKER::NEAR_FOOT: return "NEAR_FOOT";
    case FighterClips::STRIKER::HIP: return "HIP";
  }
  return "NONE";
}

}  // namespace rb::look

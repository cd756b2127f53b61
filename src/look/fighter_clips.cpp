#include "look/fighter_clips.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "engine/animator.hpp"

namespace rb::look {

using engine::Vec2;

namespace {

constexpr float kTau = 2.f * engine::Mathf::PI;

enum class Ease { SMOOTH, OUT, IN, LINEAR };

struct Key {
  float time;
  FighterPose pose;
  Ease ease = Ease::SMOOTH;  // how the segment ending at this key runs
};

float Eased(float i_t, Ease i_ease) {
  const float t = engine::Mathf::Clamp01(i_t);
  switch (i_ease) {
    case Ease::SMOOTH: return t * t * (3.f - 2.f * t);
    case Ease::OUT: return 1.f - (1.f - t) * (1.f - t) * (1.f - t);
    case Ease::IN: return t * t;
    case Ease::LINEAR: return t;
  }
  return t;
}

FighterPose Sample(std::initializer_list<Key> i_keys, float i_time) {
  const Key* prev = i_keys.begin();
  if (i_time <= prev->time) return prev->pose;
  for (const Key* k = i_keys.begin() + 1; k != i_keys.end(); ++k) {
    if (i_time <= k->time) {
      const float span = k->time - prev->time;
      const float t = span > 1e-6f ? (i_time - prev->time) / span : 1.f;
      return FighterPose::Lerp(prev->pose, k->pose, Eased(t, k->ease));
    }
    prev = k;
  }
  return prev->pose;
}

FighterPose GuardPose() {
  FighterPose p;
  p.torso = 8.f;
  p.head = -4.f;
  p.nearShoulder = 38.f;
  p.nearElbow = 100.f;
  p.farShoulder = 22.f;
  p.farElbow = 122.f;
  p.nearHip = 20.f;
  p.nearKnee = 14.f;
  p.farHip = -16.f;
  p.farKnee = 12.f;
  return p;
}

FighterPose NearPunch(bool i_cocked) {
  FighterPose p = GuardPose();
  if (i_cocked) {
    p.root = {-2.f, 0.f};
    p.torso = 2.f;
    p.nearShoulder = 22.f;
    p.nearElbow = 128.f;
    p.farShoulder = 48.f;
    p.farElbow = 92.f;
  } else {
    p.root = {6.f, 0.f};
    p.torso = 17.f;
    p.head = 0.f;
    p.nearShoulder = 88.f;
    p.nearElbow = 2.f;
    p.farShoulder = 26.f;
    p.farElbow = 118.f;
    p.nearHip = 30.f;
    p.nearKnee = 22.f;
    p.farHip = -24.f;
    p.farKnee = 4.f;
  }
  return p;
}

FighterPose FarPunch(bool i_cocked) {
  FighterPose p = GuardPose();
  if (i_cocked) {
    p.root = {1.f, 0.f};
    p.torso = 6.f;
    p.nearShoulder = 30.f;
    p.nearElbow = 118.f;
    p.farShoulder = 18.f;
    p.farElbow = 130.f;
  } else {
    p.root = {8.f, 0.f};
    p.torso = 21.f;
    p.head = 2.f;
    p.farShoulder = 88.f;
    p.farElbow = 2.f;
    p.nearShoulder = 18.f;
    p.nearElbow = 125.f;
    p.nearHip = 32.f;
    p.nearKnee = 24.f;
    p.farHip = -26.f;
    p.farKnee = 4.f;
  }
  return p;
}

FighterPose Kick(bool i_chambered) {
  FighterPose p = GuardPose();
  p.farHip = -6.f;
  p.farKnee = 6.f;
  if (i_chambered) {
    p.torso = -8.f;
    p.nearHip = 82.f;
    p.nearKnee = 112.f;
    p.nearShoulder = 55.f;
    p.nearElbow = 70.f;
    p.farShoulder = -15.f;
    p.farElbow = 70.f;
  } else {
    p.root = {4.f, 0.f};
    p.torso = -24.f;
    p.head = 10.f;
    p.nearHip = 98.f;
    p.nearKnee = 0.f;
    p.nearShoulder = 45.f;
    p.nearElbow = 60.f;
    p.farShoulder = -35.f;
    p.farElbow = 40.f;
  }
  return p;
}

// She turns her back to the rock and bumps it with her hips.
FighterPose Butt(bool i_impact) {
  FighterPose p = GuardPose();
  p.facing = -1.f;
  if (!i_impact) {
    p.root = {0.f, 7.f};
    p.torso = 18.f;
    p.head = -15.f;
    p.nearShoulder = 40.f;
    p.nearElbow = 60.f;
    p.farShoulder = 60.f;
    p.farElbow = 40.f;
    p.nearHip = 25.f;
    p.nearKnee = 40.f;
    p.farHip = 5.f;
    p.farKnee = 45.f;
  } else {
    // root is in the rock's direction; facing -1 mirrors the figure about it.
    p.root = {-9.f, 0.f};
    p.torso = 42.f;
    p.head = -30.f;
    p.nearShoulder = -35.f;
    p.nearElbow = 25.f;
    p.farShoulder = -45.f;
    p.farElbow = 20.f;
    p.nearHip = 12.f;
    p.nearKnee = 18.f;
    p.farHip = -8.f;
    p.farKnee = 22.f;
  }
  return p;
}

FighterPose Kneel() {
  FighterPose p;
  p.torso = 30.f;
  p.head = 24.f;
  p.nearShoulder = 18.f;
  p.nearElbow = 22.f;
  p.farShoulder = 6.f;
  p.farElbow = 16.f;
  p.nearHip = 80.f;
  p.nearKnee = 85.f;
  p.farHip = 4.f;
  p.farKnee = 96.f;
  return p;
}

FighterPose Upright() {
  FighterPose p;
  p.head = -4.f;
  p.nearShoulder = 6.f;
  p.nearElbow = 12.f;
  p.farShoulder = -4.f;
  p.farElbow = 12.f;
  p.nearHip = 4.f;
  p.nearKnee = 2.f;
  p.farHip = -4.f;
  p.farKnee = 2.f;
  return p;
}

FighterPose SaluteHeld() {
  FighterPose p = Upright();
  p.head = -6.f;
  p.nearShoulder = 128.f;
  p.nearElbow = 102.f;
  return p;
}

// Two blows at most: the clip's own events when it has them, else a third of the way.
std::vector<float> HitsOrDefault(const engine::AnimationClip* i_clip, float i_length, int i_default) {
  std::vector<float> hits;
  if (i_clip != nullptr) hits = FighterClips::HitTimes(*i_clip);
  if (hits.empty()) {
    for (int i = 0; i < i_default; ++i) hits.push_back(i_length * (0.3f + 0.35f * static_cast<float>(i)));
  }
  for (float& h : hits) h = std::clamp(h, 0.02f, std::max(0.02f, i_length));
  return hits;
}

FighterPose Strike(std::string_view i_state, float i_length, const std::vector<float>& i_hits, float i_time) {
  const FighterPose guard = GuardPose();
  const float h1 = i_hits.front();
  const float end = std::max(i_length, h1 + 0.05f);
  const float hold = h1 + (end - h1) * 0.3f;
  if (i_state == "kick") {
    return Sample({{0.f, guard},
                   {h1 * 0.55f, Kick(true)},
                   {h1, Kick(false), Ease::OUT},
                   {hold, Kick(false)},
                   {end, guard}},
                  i_time);
  }
  if (i_state == "buttStrike") {
    return Sample({{0.f, guard},
                   {h1 * 0.6f, Butt(false)},
                   {h1, Butt(true), Ease::OUT},
                   {hold, Butt(true)},
                   {end, guard}},
                  i_time);
  }
  if (i_state == "punchDouble" && i_hits.size() >= 2) {
    const float h2 = std::max(i_hits[1], h1 + 0.04f);
    const float hold2 = h2 + (end - h2) * 0.3f;
    return Sample({{0.f, guard},
                   {h1 * 0.55f, NearPunch(true)},
                   {h1, NearPunch(false), Ease::OUT},
                   {h1 + (h2 - h1) * 0.55f, FarPunch(true)},
                   {h2, FarPunch(false), Ease::OUT},
                   {hold2, FarPunch(false)},
                   {end, guard}},
                  i_time);
  }
  return Sample({{0.f, guard},
                 {h1 * 0.55f, NearPunch(true)},
                 {h1, NearPunch(false), Ease::OUT},
                 {hold, NearPunch(false)},
                 {end, guard}},
                i_time);
}

FighterPose Dance(int i_index, float i_time) {
  FighterPose p = Upright();
  const float beat = i_time * kTau * 1.f;  // one sway a second
  const float s = std::sin(beat);
  const float bounce = std::fabs(std::sin(beat));
  switch (((i_index % 4) + 4) % 4) {
    case 0:  // arms up, waving side to side
      p.root = {s * 4.f, 0.f};
      p.torso = s * 8.f;
      p.head = -s * 6.f;
      p.nearShoulder = 160.f + s * 18.f;
      p.nearElbow = 15.f + s * 10.f;
      p.farShoulder = 160.f - s * 18.f;
      p.farElbow = 15.f - s * 10.f;
      p.nearHip = 8.f + s * 8.f;
      p.nearKnee = 10.f + bounce * 12.f;
      p.farHip = -8.f + s * 8.f;
      p.farKnee = 10.f + (1.f - bounce) * 12.f;
      break;
    case 1: {  // hops with pumping fists
      const float hop = std::fabs(std::sin(beat * 1.f));
      p.root = {0.f, hop * 7.f};
      p.head = -8.f;
      p.nearShoulder = 70.f + std::sin(beat * 2.f) * 55.f;
      p.nearElbow = 95.f;
      p.farShoulder = 70.f - std::sin(beat * 2.f) * 55.f;
      p.farElbow = 95.f;
      p.nearHip = 18.f;
      p.nearKnee = 30.f * (1.f - hop);
      p.farHip = -12.f;
      p.farKnee = 30.f * (1.f - hop);
      break;
    }
    case 2:  // a slow spin with the arms out
      p.facing = std::cos(i_time * kTau * 0.5f);
      p.root = {0.f, bounce * 2.f};
      p.nearShoulder = 95.f;
      p.nearElbow = 10.f + bounce * 20.f;
      p.farShoulder = 95.f;
      p.farElbow = 10.f + bounce * 20.f;
      p.nearHip = 6.f;
      p.farHip = -6.f;
      p.nearKnee = p.farKnee = bounce * 10.f;
      break;
    default:  // the twist
      p.facing = 0.75f + 0.25f * std::sin(beat * 2.f);
      p.root = {std::sin(beat * 2.f) * 3.f, 0.f};
      p.torso = 6.f;
      p.head = std::sin(beat * 2.f) * 8.f;
      p.nearShoulder = 50.f + std::sin(beat * 2.f) * 25.f;
      p.nearElbow = 90.f;
      p.farShoulder = 50.f - std::sin(beat * 2.f) * 25.f;
      p.farElbow = 90.f;
      p.nearHip = 14.f;
      p.nearKnee = 24.f + bounce * 10.f;
      p.farHip = -10.f;
      p.farKnee = 24.f + (1.f - bounce) * 10.f;
      break;
  }
  return p;
}

FighterPose DanceReady(float i_time) {
  // Claps in front of her chest, bouncing to the beat.
  FighterPose p = Upright();
  const float beat = std::fabs(std::sin(i_time * kTau * 0.66f));
  p.root = {0.f, beat * 1.5f};
  p.nearShoulder = 62.f;
  p.nearElbow = 55.f + beat * 30.f;
  p.farShoulder = 62.f;
  p.farElbow = 65.f + beat * 30.f;
  p.nearKnee = 6.f + (1.f - beat) * 10.f;
  p.farKnee = 6.f + (1.f - beat) * 10.f;
  return p;
}

}  // namespace

FighterPose FighterClips::Guard(float i_time) {
  FighterPose p = GuardPose();
  const float bob = 0.5f - 0.5f * std::cos(i_time * kTau);  // one breath a second
  p.nearKnee += bob * 8.f;
  p.farKnee += bob * 8.f;
  p.nearShoulder += bob * 3.f;
  p.farShoulder += bob * 3.f;
  p.head += bob * 2.f;
  return p;
}

std::vector<float> FighterClips::HitTimes(const engine::AnimationClip& i_clip) {
  std::vector<float> hits;
  for (const engine::AnimationEventKey& e : i_clip.events) {
    if (e.name == kHitEvent) hits.push_back(e.time);
  }
  std::sort(hits.begin(), hits.end());
  return hits;
}

FighterClips::STRIKER FighterClips::StrikerOf(std::string_view i_state, int i_hitIndex) {
  if (i_state == "kick") return STRIKER::NEAR_FOOT;
  if (i_state == "buttStrike") return STRIKER::HIP;
  if (i_state == "punchDouble") return i_hitIndex == 0 ? STRIKER::NEAR_FIST : STRIKER::FAR_FIST;
  if (i_state == "punchNormal") return STRIKER::NEAR_FIST;
  return STRIKER::NONE;
}

FighterPose FighterClips::PoseAt(std::string_view i_state, const engine::AnimationClip* i_clip, float i_time,
                                 int i_danceIndex) {
  const float length = i_clip != nullptr && i_clip->length > 0.f ? i_clip->length : 0.5f;
  const bool loop = i_clip != nullptr && i_clip->loop;
  float t = std::max(0.f, i_time);
  if (loop) t = std::fmod(t, length);

  if (i_state == "punchNormal" || i_state == "kick" || i_state == "buttStrike") {
    return Strike(i_state, length, HitsOrDefault(i_clip, length, 1), t);
  }
  if (i_state == "punchDouble") return Strike(i_state, length, HitsOrDefault(i_clip, length, 2), t);
  if (i_state == "kneeldown") {
    return Sample({{0.f, GuardPose()}, {length * 0.45f, Kneel(), Ease::IN}, {length, Kneel()}}, t);
  }
  if (i_state == "kneeldowntoup") {
    return Sample({{0.f, Kneel()}, {length * 0.7f, Upright()}, {length, GuardPose()}}, t);
  }
  if (i_state == "salute") {
    const float in = std::min(0.35f, length * 0.2f);
    return Sample({{0.f, GuardPose()}, {in * 0.5f, Upright()}, {in, SaluteHeld(), Ease::OUT},
                   {std::max(in, length - in), SaluteHeld()}, {length, GuardPose()}},
                  t);
  }
  if (i_state == "dance") return Dance(i_danceIndex, i_time);
  if (i_state == "danceready") return DanceReady(i_time);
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

#pragma once
// ClipCatalog: the fighter's poses and how they move, as data.
//   "Tables/FighterPose"  named poses: _name and every joint angle of FighterPose (rootX, rootY,
//                         torso, head, nearShoulder ... farKnee, facing).
//   "Tables/FighterClip"  the keyframes of the animator states that play once (strikes,
//                         kneeling, the salute), in order: _state, the pose, its ease, and
//                         when it is reached, fromStr + (toStr - fromStr) x part, between two
//                         of the clip's moments (START, HIT1, HIT2, END, RAMP_IN, RAMP_OUT).
//   "Tables/FighterWave"  the moving poses (the guard's breathing, the dances): the _motion's
//                         rest pose is the pose of the same name, and each row adds to one
//                         joint amount x wave(time x 2 pi x speed).
// The moments are the clip's own: HIT1 and HIT2 its hit events (or a third of the way and
// the next 35 %), END its length (for a strike at least 0.05 s past the first blow), RAMP_IN
// the smaller of 0.35 s and a fifth of it, RAMP_OUT as long before the end.
// The tables are strict (look_table.hpp): a row that does not parse, or names a pose the pose
// table lacks, stops that table's load with one error line.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/table_reader.hpp"
#include "look/fighter_pose.hpp"
#include "engine/enum_names.hpp"

namespace rb::look {

class ClipCatalog {
 public:
  static constexpr const char* kPoseTable = "Tables/FighterPose";
  static constexpr const char* kClipTable = "Tables/FighterClip";
  static constexpr const char* kWaveTable = "Tables/FighterWave";

  // How the segment ending at a key runs.
  enum class EASE : int { SMOOTH = 0, OUT = 1, IN = 2, LINEAR = 3 };
  enum class MOMENT : int { START = 0, HIT1 = 1, HIT2 = 2, END = 3, RAMP_IN = 4, RAMP_OUT = 5 };
  enum class WAVE : int { SIN = 0, COS = 1, ABS_SIN = 2, ONE_MINUS_ABS_SIN = 3, BREATH = 4 };
  enum class JOINT : int {
    ROOT_X = 0, ROOT_Y, TORSO, HEAD, NEAR_SHOULDER, NEAR_ELBOW, FAR_SHOULDER, FAR_ELBOW,
    NEAR_HIP, NEAR_KNEE, FAR_HIP, FAR_KNEE, FACING
  };

  static constexpr engine::EnumNames<EASE, 4> kEaseNames{
      {{EASE::SMOOTH, "SMOOTH"}, {EASE::OUT, "OUT"}, {EASE::IN, "IN"}, {EASE::LINEAR, "LINEAR"}}};
  static constexpr engine::EnumNames<MOMENT, 6> kMomentNames{{{MOMENT::START, "START"},
                                                              {MOMENT::HIT1, "HIT1"},
                                                              {MOMENT::HIT2, "HIT2"},
                                                              {MOMENT::END, "END"},
                                                              {MOMENT::RAMP_IN, "RAMP_IN"},
                                                              {MOMENT::RAMP_OUT, "RAMP_OUT"}}};
  static constexpr engine::EnumNames<WAVE, 5> kWaveNames{{{WAVE::SIN, "SIN"},
                                                          {WAVE::COS, "COS"},
                                                          {WAVE::ABS_SIN, "ABS_SIN"},
                                                          {WAVE::ONE_MINUS_ABS_SIN, "ONE_MINUS_ABS_SIN"},
                                                          {WAVE::BREATH, "BREATH"}}};
  // The pose table's column names.
  static constexpr engine::EnumNames<JOINT, 13> kJointNames{{{JOINT::ROOT_X, "rootX"},
                                                             {JOINT::ROOT_Y, "rootY"},
                                                             {JOINT::TORSO, "torso"},
                                                             {JOINT::HEAD, "head"},
                                                             {JOINT::NEAR_SHOULDER, "nearShoulder"},
                                                             {JOINT::NEAR_ELBOW, "nearElbow"},
                                                             {JOINT::FAR_SHOULDER, "farShoulder"},
                                                             {JOINT::FAR_ELBOW, "farElbow"},
                                                             {JOINT::NEAR_HIP, "nearHip"},
                                                             {JOINT::NEAR_KNEE, "nearKnee"},
                                                             {JOINT::FAR_HIP, "farHip"},
                                                             {JOINT::FAR_KNEE, "farKnee"},
                                                             {JOINT::FACING, "facing"}}};

  static_assert(engine::enums::Unique(kEaseNames));
  static_assert(engine::enums::Unique(kMomentNames));
  static_assert(engine::enums::Unique(kWaveNames));
  static_assert(engine::enums::Unique(kJointNames));

  struct Key {
    MOMENT from = MOMENT::START;
    MOMENT to = MOMENT::START;
    float part = 0.f;
    FighterPose pose;
    EASE ease = EASE::SMOOTH;
  };
  struct Clip {
    std::vector<Key> keys;
    int blows = 0;  // how many hit moments the keys use (0: not a strike)
  };
  // The clip's moments in seconds, indexed by MOMENT.
  struct Moments {
    float at[6] = {};
    float operator[](MOMENT i_moment) const { return at[static_cast<int>(i_moment)]; }
  };

  struct Wave {
    JOINT joint = JOINT::TORSO;
    WAVE wave = WAVE::SIN;
    float speed = 1.f;
    float amount = 0.f;
  };
  struct Motion {
    FighterPose rest;
    std::vector<Wave> waves;
    FighterPose At(float i_time) const;
  };

  // The shipped tables, read on first use (a test's static reset forgets them).
  static const ClipCatalog& Shipped();

  // Read the poses first: clips and motions name them. Each replaces what it reads; false
  // (after one error line) when the table had an error.
  bool ReadPoses(const engine::Table& i_table);
  bool ReadClips(const engine::Table& i_table);
  bool ReadWaves(const engine::Table& i_table);

  // nullptr when there is none of that name.
  const FighterPose* PoseOf(std::string_view i_name) const { return Find(_poses, i_name); }
  const Clip* ClipOf(std::string_view i_state) const { return Find(_clips, i_state); }
  const Motion* MotionOf(std::string_view i_name) const { return Find(_motions, i_name); }
  // The motions "dance0", "dance1" ... in order.
  const std::vector<const Motion*>& dances() const { return _dances; }

  // The pose of i_clip's keys at i_time seconds.
  static FighterPose Sample(const Clip& i_clip, const Moments& i_moments, float i_time);
  static float& JointOf(FighterPose& io_pose, JOINT i_joint);

 private:
  template <class T>
  static const T* Find(const std::map<std::string, T, std::less<>>& i_rows, std::string_view i_name) {
    const auto it = i_rows.find(i_name);
    return it == i_rows.end() ? nullptr : &it->second;
  }

  std::map<std::string, FighterPose, std::less<>> _poses;
  std::map<std::string, Clip, std::less<>> _clips;
  std::map<std::string, Motion, std::less<>> _motions;
  std::vector<const Motion*> _dances;
};

}  // namespace rb::look

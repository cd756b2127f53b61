/*
 * Loads named poses, keyframed clips and wave-driven motions from three tables, then works out the
 * pose for a given time. The Row structs bind table columns to fields, and the Read methods check
 * each row's pose name and file the row under its own name. Poses have to be read before clips and
 * waves, because both look them up through PoseOf and keep copies. Sample then blends between a
 * clip's keys, while Motion::At adds waves to a rest pose. Shipped keeps one shared catalog,
 * filled on first use.
 */
#include "look/clip_catalog.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/math.hpp"
#include "engine/static_resets.hpp"
#include "look/look_table.hpp"

namespace rb::look {

namespace {

constexpr const char* kWho = "ClipCatalog";
constexpr float kTau = 2.f * engine::Mathf::PI;

// Deriving from FighterPose lets JointOf write parsed angles straight into the row. A joint added
// to kJointNames gets its column here, but without its own case in JointOf it would overwrite
// facing.
struct PoseRow : FighterPose, LookRow {
  std::string _name;
  static void Columns(engine::ColumnMap<PoseRow>& io_map) {
    look_columns::Name(io_map, "_name", &PoseRow::_name);
    for (const auto& [joint, column] : ClipCatalog::kJointNames) {
      look_columns::Float(io_map, std::string(column),
                          [joint = joint](PoseRow& io_row) -> float& { return ClipCatalog::JointOf(io_row, joint); });
    }
  }
};

struct KeyRow : LookRow {
  std::string _state;
  ClipCatalog::MOMENT from = ClipCatalog::MOMENT::START;
  ClipCatalog::MOMENT to = ClipCatalog::MOMENT::START;
  float part = 0.f;
  std::string pose;
  ClipCatalog::EASE ease = ClipCatalog::EASE::SMOOTH;
  static void Columns(engine::ColumnMap<KeyRow>& io_map) {
    using namespace look_columns;
    Name(io_map, "_state", &KeyRow::_state);
    Enum(io_map, "fromStr", ClipCatalog::kMomentNames, &KeyRow::from);
    Enum(io_map, "toStr", ClipCatalog::kMomentNames, &KeyRow::to);
    Float(io_map, "part", &KeyRow::part);
    Name(io_map, "pose", &KeyRow::pose);
    Enum(io_map, "easeStr", ClipCatalog::kEaseNames, &KeyRow::ease);
  }
};

// The wave's fields are reached through lambdas because a plain member pointer can't name a field
// inside a nested struct.
struct WaveRow : LookRow {
  std::string _motion;
  ClipCatalog::Wave wave;
  static void Columns(engine::ColumnMap<WaveRow>& io_map) {
    using namespace look_columns;
    Name(io_map, "_motion", &WaveRow::_motion);
    Enum(io_map, "jointStr", ClipCatalog::kJointNames, [](WaveRow& r) -> ClipCatalog::JOINT& { return r.wave.joint; });
    Enum(io_map, "waveStr", ClipCatalog::kWaveNames, [](WaveRow& r) -> ClipCatalog::WAVE& { return r.wave.wave; });
    Float(io_map, "speed", [](WaveRow& r) -> float& { return r.wave.speed; });
    Float(io_map, "amount", [](WaveRow& r) -> float& { return r.wave.amount; });
  }
};

// Each curve runs from 0 to 1 and differs in between: at t = 0.5 SMOOTH gives 0.5, OUT 0.875, IN
// 0.25. Times outside the segment are clamped to its ends.
float Eased(float i_t, ClipCatalog::EASE i_ease) {
  const float t = engine::Mathf::Clamp01(i_t);
  switch (i_ease) {
    case ClipCatalog::EASE::SMOOTH: return t * t * (3.f - 2.f * t);
    case ClipCatalog::EASE::OUT: return 1.f - (1.f - t) * (1.f - t) * (1.f - t);
    case ClipCatalog::EASE::IN: return t * t;
    case ClipCatalog::EASE::LINEAR: return t;
  }
  return t;
}

// BREATH swings from 0 to 1 and back once a turn and never goes negative; ABS_SIN peaks twice a
// turn.
float WaveAt(ClipCatalog::WAVE i_wave, float i_angle) {
  switch (i_wave) {
    case ClipCatalog::WAVE::SIN: return std::sin(i_angle);
    case ClipCatalog::WAVE::COS: return std::cos(i_angle);
    case ClipCatalog::WAVE::ABS_SIN: return std::fabs(std::sin(i_angle));
    case ClipCatalog::WAVE::ONE_MINUS_ABS_SIN: return 1.f - std::fabs(std::sin(i_angle));
    case ClipCatalog::WAVE::BREATH: return 0.5f - 0.5f * std::cos(i_angle);
  }
  return 0.f;
}

// The key's time; a part of 0 or 1 is exactly its moment.
float TimeOf(const ClipCatalog::Key& i_key, const ClipCatalog::Moments& i_moments) {
  const float from = i_moments[i_key.from];
  if (i_key.part == 0.f) return from;
  const float to = i_moments[i_key.to];
  // Returned directly because from + (to - from) can differ from to by a rounding error.
  if (i_key.part == 1.f) return to;
  return from + (to - from) * i_key.part;
}

// Gives the blow's number, not a count, so a clip that names only HIT2 still has two blows.
int BlowsOf(ClipCatalog::MOMENT i_moment) {
  if (i_moment == ClipCatalog::MOMENT::HIT2) return 2;
  return i_moment == ClipCatalog::MOMENT::HIT1 ? 1 : 0;
}

std::optional<ClipCatalog>& ShippedSlot() {
  static std::optional<ClipCatalog> s_catalog;
  return s_catalog;
}

}  // namespace

float& ClipCatalog::JointOf(FighterPose& io_pose, JOINT i_joint) {
  switch (i_joint) {
    case JOINT::ROOT_X: return io_pose.root.x;
    case JOINT::ROOT_Y: return io_pose.root.y;
    case JOINT::TORSO: return io_pose.torso;
    case JOINT::HEAD: return io_pose.head;
    case JOINT::NEAR_SHOULDER: return io_pose.nearShoulder;
    case JOINT::NEAR_ELBOW: return io_pose.nearElbow;
    case JOINT::FAR_SHOULDER: return io_pose.farShoulder;
    case JOINT::FAR_ELBOW: return io_pose.farElbow;
    case JOINT::NEAR_HIP: return io_pose.nearHip;
    case JOINT::NEAR_KNEE: return io_pose.nearKnee;
    case JOINT::FAR_HIP: return io_pose.farHip;
    case JOINT::FAR_KNEE: return io_pose.farKnee;
    case JOINT::FACING: break;
  }
  return io_pose.facing;
}

// Waves on the same joint add up. With a rest torso of 10, a SIN wave of speed 0.5 and amount 4
// reaches a quarter turn at 0.5 s, giving 14.
FighterPose ClipCatalog::Motion::At(float i_time) const {
  FighterPose pose = rest;
  const float turns = i_time * kTau;
  for (const Wave& w : waves) {
    float& value = JointOf(pose, w.joint);
    value = value + WaveAt(w.wave, turns * w.speed) * w.amount;
  }
  return pose;
}

// Holds the first pose before the first key and the last pose after the last. Keys are scanned in
// stored order, so their times must not decrease. The ease is that of the key being approached:
// between keys at 0.2 s and 0.6 s, time 0.3 gives t = 0.25, which SMOOTH turns into about 0.156.
FighterPose ClipCatalog::Sample(const Clip& i_clip, const Moments& i_moments, float i_time) {
  if (i_clip.keys.empty()) return FighterPose{};
  const Key* prev = &i_clip.keys.front();
  float prevTime = TimeOf(*prev, i_moments);
  if (i_time <= prevTime) return prev->pose;
  for (std::size_t i = 1; i < i_clip.keys.size(); ++i) {
    const Key& key = i_clip.keys[i];
    const float time = TimeOf(key, i_moments);
    if (i_time <= time) {
      const float span = time - prevTime;
      // Nearly coincident keys snap to the later one instead of dividing by a tiny span.
      const float t = span > 1e-6f ? (i_time - prevTime) / span : 1.f;
      return FighterPose::Lerp(prev->pose, key.pose, Eased(t, key.ease));
    }
    prev = &key;
    prevTime = time;
  }
  return prev->pose;
}

const ClipCatalog& ClipCatalog::Shipped() {
  // The static initializer registers the reset once, however often Shipped is called. After a
  // reset, references and pointers taken from the old catalog are dangling.
  static const bool s_reset = engine::StaticResets::Register([] { ShippedSlot().reset(); });
  (void)s_reset;
  std::optional<ClipCatalog>& slot = ShippedSlot();
  if (!slot) {
    // The slot is filled before the tables are read, so a failed load isn't retried on the next
    // call.
    slot.emplace();
    if (auto table = engine::Table::FromResource(kPoseTable)) slot->ReadPoses(*table);
    if (auto table = engine::Table::FromResource(kClipTable)) slot->ReadClips(*table);
    if (auto table = engine::Table::FromResource(kWaveTable)) slot->ReadWaves(*table);
  }
  return *slot;
}

bool ClipCatalog::ReadPoses(const engine::Table& i_table) {
  _poses.clear();
  return ReadLookRows<PoseRow>(i_table, kWho, [this](PoseRow& io_row) -> std::string {
    // The cast keeps only the pose part of the row. With a duplicate name, emplace leaves the
    // first pose in place.
    if (!_poses.emplace(io_row._name, static_cast<const FighterPose&>(io_row)).second) {
      return "column \"_name\": a second pose \"" + io_row._name + "\"";
    }
    return {};
  });
}

bool ClipCatalog::ReadClips(const engine::Table& i_table) {
  _clips.clear();
  return ReadLookRows<KeyRow>(i_table, kWho, [this](KeyRow& io_row) -> std::string {
    const FighterPose* pose = PoseOf(io_row.pose);
    if (pose == nullptr) return "column \"pose\": no pose \"" + io_row.pose + "\" in " + kPoseTable;
    // Created only after the pose is found, so a refused row leaves no empty clip behind.
    Clip& clip = _clips[io_row._state];
    clip.keys.push_back(Key{io_row.from, io_row.to, io_row.part, *pose, io_row.ease});
    clip.blows = std::max({clip.blows, BlowsOf(io_row.from), BlowsOf(io_row.to)});
    return {};
  });
}

bool ClipCatalog::ReadWaves(const engine::Table& i_table) {
  _motions.clear();
  // These pointers lead into _motions, so both are cleared together.
  _dances.clear();
  const bool ok = ReadLookRows<WaveRow>(i_table, kWho, [this](WaveRow& io_row) -> std::string {
    auto it = _motions.find(io_row._motion);
    if (it == _motions.end()) {
      const FighterPose* rest = PoseOf(io_row._motion);
      if (rest == nullptr) return "column \"_motion\": no rest pose \"" + io_row._motion + "\" in " + kPoseTable;
      it = _motions.emplace(io_row._motion, Motion{*rest, {}}).first;
    }
    it->second.waves.push_back(io_row.wave);
    return {};
  });
  // Stops at the first gap: dance0, dance1 and dance3 give two dances. The pointers stay valid
  // because map nodes don't move.
  for (int i = 0;; ++i) {
    const Motion* dance = MotionOf("dance" + std::to_string(i));
    if (dance == nullptr) break;
    _dances.push_back(dance);
  }
  return ok;
}

}  // namespace rb::look

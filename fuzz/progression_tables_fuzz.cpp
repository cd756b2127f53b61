// The relic, artifact and achievement registries on arbitrary table text: the first byte
// picks the registry, the rest is the table. Every record kept must answer the questions the
// rules and screens ask of it without fault.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/node.hpp"
#include "engine/world.hpp"
#include "fuzz_env.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/relic_info_manager.hpp"

namespace {

// The static is per R, so a registry's node is created by the first input that picks it, and later
// inputs load into that same object.
template <class R>
R& Registry() {
  static R* s_registry = engine::World::Current().CreateNode("InfoManager")->AddComponent<R>();
  return *s_registry;
}

std::string WriteTable(std::string_view i_text) {
  const std::string path = (rbfuzz::Env() / "table.tsv").string();
  // The stream is a temporary that closes when this statement ends, so the bytes are on file
  // before a loader opens the path.
  std::ofstream(path, std::ios::binary) << i_text;
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  rbfuzz::Env();
  std::string_view bytes = rbfuzz::AsText(i_data, i_size);
  // Empty input takes 0 and so loads an empty relic table; a first byte of 7 gives 1, the
  // artifacts.
  const auto pick = rbfuzz::Take<uint8_t>(bytes) % 3;
  const std::string path = WriteTable(bytes);
  volatile double sink = 0;
  if (pick == 0) {
    auto& relics = Registry<rb::RelicInfoManager>();
    relics.Load(path, false);
    for (auto& [id, info] : relics.GetDictionary()) {
      // Start at the cap, so AddCount() runs on a full relic and the check below catches a count
      // beyond it.
      info._count = info._levelMax;
      info._isCollected = true;
      sink = sink + static_cast<double>(info.GetInfoText().size()) + info.AddCount();
      if (info.Count() > info._levelMax || info._levelMax < 1) __builtin_trap();
    }
  } else if (pick == 1) {
    auto& artifacts = Registry<rb::ArtifactInfoManager>();
    artifacts.Load(path, false);
    for (auto& [id, info] : artifacts.GetDictionary()) {
      sink = sink + info._price + info._activeValue + info._upgradeValue;
      info.Process(nullptr, nullptr);
      info.Affect(nullptr);
    }
  } else {
    auto& achievements = Registry<rb::AchieveInfoManager>();
    achievements.Load(path, false);
    for (auto& [id, info] : achievements.GetDictionary()) {
      if (info.TargetCount() != info.RewardCount() || info.TargetCount() == 0) __builtin_trap();
      // With 3 targets this tries -2 to 4: two levels below zero and two past the last index, 2.
      for (int level = -2; level <= info.TargetCount() + 1; ++level) {
        info._level = level;
        info._achieveValueCur = static_cast<double>(level) * 1000.0;
        sink = sink + info.AchieveValue() + info.RewardValue() + (info.IsClaimable() ? 1 : 0);
      }
    }
    // Runs with each record still at the loop's last level, one above its target count.
    achievements.RefreshCheckList();
  }
  return 0;
}

#pragma once
// SkillInfoManager: every skill definition of "Tables/SkillInfo" by id, in file order (the
// skill screens list them so). Loads when its node wakes.
#include <memory>
#include <string_view>

#include "data/mono_singleton.hpp"
#include "data/skill_info.hpp"

namespace rb {

class SkillInfoManager : public MonoSingleton<SkillInfoManager> {
 public:
  static constexpr std::string_view TypeName = "SkillInfoManager";
  static constexpr const char* kResource = "Tables/SkillInfo";

  void Awake() override;

  // Reads the resource again into a fresh map. A bad skill stops the reading there (the
  // skills before it stay, IsComplete() turns false); the result is true all the same.
  bool Load();
  // From another resource or file (tools, tests).
  bool Load(std::string_view i_name, bool i_isResource);

  // Null when absent.
  const SkillInfo* Get(int i_id) const { return _dicSkillInfo.Get(i_id); }
  std::shared_ptr<const SkillInfo> GetShared(int i_id) const { return _dicSkillInfo.GetShared(i_id); }
  int Count() const { return _dicSkillInfo.Count(); }
  // The i-th in file order; null out of range.
  const SkillInfo* GetByIndex(int i_index) const { return _dicSkillInfo.GetByIndex(i_index); }
  const SkillInfoDictionary& Dictionary() const { return _dicSkillInfo; }

  bool IsLoaded() const { return _isLoaded; }
  // The last load read the whole document.
  bool IsComplete() const { return _isComplete; }

 private:
  SkillInfoDictionary _dicSkillInfo;
  bool _isLoaded = false;
  bool _isComplete = false;
};

}  // namespace rb

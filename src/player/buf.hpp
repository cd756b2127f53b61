#pragma once
// Buf: a timed effect attached to a skill. While alive it counts its life down; when it
// dies the skill is told (Skill::EndBuf) so its cool-down starts. Potions do not use it.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rb {

class Buf;
class STAT;
struct PowerRates;

// Who is told when a buff dies (the skill it belongs to).
class BufOwner {
 public:
  virtual void EndBuf(Buf* i_buf) = 0;

 protected:
  BufOwner() = default;
  ~BufOwner() = default;
  BufOwner(const BufOwner&) = default;
  BufOwner& operator=(const BufOwner&) = default;
};

enum class BUFTYPE : int32_t {
  NONE = 0,
  AUTO_ATTACK = 1,
  ADD_DAMAGE = 2,
  ADD_CRIRATE = 3,
  ADD_GOLDRATE = 4,
};

std::string_view ToString(BUFTYPE i_type);
std::optional<BUFTYPE> ParseBufType(std::string_view i_name);
bool Parse(std::string_view i_name, BUFTYPE& o_value);

class Buf {
 public:
  // Alive, with both lifetimes set to i_lifeTime.
  void Create(BUFTYPE i_type, BufOwner* i_skill, float i_value, float i_lifeTime);

  // Current / maximum lifetime; 1 when the maximum is 0.
  float LifeTimeRate() const;
  bool IsDie() const { return _isDie; }

  // Counts down while alive; dead at 0 or less.
  void Process(float i_deltaTime);
  // Tells the skill and logs.
  void Die();
  // ADD_GOLDRATE scales the battle's gold rate, ADD_CRIRATE the fighter's critical rate,
  // ADD_DAMAGE her power; other types change nothing.
  void Affect(STAT& i_core, PowerRates& io_rates);

  BUFTYPE _type = BUFTYPE::NONE;
  bool _isDie = false;
  float _value = 1.f;
  float _curLifeTime = 0.f;
  float _maxLifeTime = 1.f;
  BufOwner* _skill = nullptr;
};

}  // namespace rb

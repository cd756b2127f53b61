/*
 * Runs a timed multiplier: Create starts it, Process counts it down and marks it dead, and Affect
 * applies it to one stat or rate. The owner hears of the end through Die, which Process does not
 * call.
 */
#include "player/buf.hpp"

#include <string>

#include "data/power_rates.hpp"
#include "data/stat.hpp"
#include "engine/enum_names.hpp"
#include "engine/log.hpp"

namespace rb {

constexpr engine::EnumNames<BUFTYPE, 5> kBufTypeNames{{
    {BUFTYPE::NONE, "NONE"},
    {BUFTYPE::AUTO_ATTACK, "AUTO_ATTACK"},
    {BUFTYPE::ADD_DAMAGE, "ADD_DAMAGE"},
    {BUFTYPE::ADD_CRIRATE, "ADD_CRIRATE"},
    {BUFTYPE::ADD_GOLDRATE, "ADD_GOLDRATE"},
}};
static_assert(engine::enums::Unique(kBufTypeNames));

std::string_view ToString(BUFTYPE i_type) { return engine::enums::Name(kBufTypeNames, i_type); }

std::optional<BUFTYPE> ParseBufType(std::string_view i_name) {
  return engine::enums::Parse(kBufTypeNames, i_name);
}

bool Parse(std::string_view i_name, BUFTYPE& o_value) {
  const auto parsed = ParseBufType(i_name);
  // An unknown name leaves o_value as it was.
  if (parsed) o_value = *parsed;
  return parsed.has_value();
}

void Buf::Create(BUFTYPE i_type, BufOwner* i_skill, float i_value, float i_lifeTime) {
  _type = i_type;
  _skill = i_skill;
  _value = i_value;
  _isDie = false;
  _curLifeTime = i_lifeTime;
  _maxLifeTime = i_lifeTime;
}

float Buf::LifeTimeRate() const {
  if (_maxLifeTime == 0.f) return 1.f;
  // Can fall below 0, since the last step is not clamped: 0.25 left of 1 after a step of 0.5 gives
  // -0.25.
  return _curLifeTime / _maxLifeTime;
}

void Buf::Process(float i_deltaTime) {
  if (_isDie) return;
  engine::Log("Buf.Process : " + std::string(ToString(_type)));
  _curLifeTime -= i_deltaTime;
  if (_curLifeTime <= 0.f) _isDie = true;
}

void Buf::Die() {
  if (_skill != nullptr) _skill->EndBuf(this);
  engine::Log("Buf.Die : " + std::string(ToString(_type)));
}

// Multiplies in place without looking at _isDie, so repeated calls on the same stats compound:
// power 20 with value 2 becomes 40, then 80.
void Buf::Affect(STAT& i_core, PowerRates& io_rates) {
  switch (_type) {
    case BUFTYPE::ADD_GOLDRATE:
      io_rates._goldRate *= _value;
      break;
    case BUFTYPE::ADD_CRIRATE:
      i_core._criRate *= _value;
      break;
    case BUFTYPE::ADD_DAMAGE:
      i_core._power *= static_cast<double>(_value);
      break;
    default:
      break;
  }
}

}  // namespace rb

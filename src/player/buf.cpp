#include "player/buf.hpp"

#include <string>

#include "data/power_rates.hpp"
#include "data/stat.hpp"
#include "engine/log.hpp"

namespace rb {

std::string_view ToString(BUFTYPE i_type) {
  switch (i_type) {
    case BUFTYPE::NONE:
      return "NONE";
    case BUFTYPE::AUTO_ATTACK:
      return "AUTO_ATTACK";
    case BUFTYPE::ADD_DAMAGE:
      return "ADD_DAMAGE";
    case BUFTYPE::ADD_CRIRATE:
      return "ADD_CRIRATE";
    case BUFTYPE::ADD_GOLDRATE:
      return "ADD_GOLDRATE";
  }
  return {};
}

std::optional<BUFTYPE> ParseBufType(std::string_view i_name) {
  for (int v = 0; v <= 4; ++v) {
    const auto type = static_cast<BUFTYPE>(v);
    if (ToString(type) == i_name) return type;
  }
  return std::nullopt;
}

bool Parse(std::string_view i_name, BUFTYPE& o_value) {
  const auto parsed = ParseBufType(i_name);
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

#pragma once
// The fighter's faces. The face controller shows the face named like the member.
#include <cstdint>
#include <optional>
#include <string_view>

namespace rb {

enum class FACE_TYPE : std::int32_t {
  DEFAULT = 0,
  SMILE = 1,
  ANGRY = 2,
  CONFUSE = 3,
  SAD = 4,
  SCOLD = 5,
  STRAIN = 6,
  SURPRISE = 7,
  DAMAGED = 8,
  SMILE2 = 9,
  RELAX = 10,
  EYE_CLOSE = 11,
  MOUTH_A = 12,
  MOUTH_I = 13,
  MOUTH_U = 14,
  MOUTH_E = 15,
  MOUTH_O = 16,
  MOUTH_L = 17,
  MOUTH_R = 18,
};

// The member name ("SMILE"); an unknown value gives "".
std::string_view ToString(FACE_TYPE i_type);
// Exact member name to value; anything else gives none.
std::optional<FACE_TYPE> ParseFaceType(std::string_view i_name);
bool Parse(std::string_view i_name, FACE_TYPE& o_type);

}  // namespace rb

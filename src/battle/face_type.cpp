/*
 * Turns face values into names and names into values through one shared table, so the two
 * directions cannot drift apart.
 */
#include "battle/face_type.hpp"

#include <array>
#include <utility>

#include "engine/enum_names.hpp"

namespace rb {

namespace {
// The 19 is the number of rows: a new face needs its own row and a higher count, or its value has
// no name to give.
constexpr engine::EnumNames<FACE_TYPE, 19> kNames{{
    {FACE_TYPE::DEFAULT, "DEFAULT"}, {FACE_TYPE::SMILE, "SMILE"},       {FACE_TYPE::ANGRY, "ANGRY"},
    {FACE_TYPE::CONFUSE, "CONFUSE"}, {FACE_TYPE::SAD, "SAD"},           {FACE_TYPE::SCOLD, "SCOLD"},
    {FACE_TYPE::STRAIN, "STRAIN"},   {FACE_TYPE::SURPRISE, "SURPRISE"}, {FACE_TYPE::DAMAGED, "DAMAGED"},
    {FACE_TYPE::SMILE2, "SMILE2"},   {FACE_TYPE::RELAX, "RELAX"},       {FACE_TYPE::EYE_CLOSE, "EYE_CLOSE"},
    {FACE_TYPE::MOUTH_A, "MOUTH_A"}, {FACE_TYPE::MOUTH_I, "MOUTH_I"},   {FACE_TYPE::MOUTH_U, "MOUTH_U"},
    {FACE_TYPE::MOUTH_E, "MOUTH_E"}, {FACE_TYPE::MOUTH_O, "MOUTH_O"},   {FACE_TYPE::MOUTH_L, "MOUTH_L"},
    {FACE_TYPE::MOUTH_R, "MOUTH_R"},
}};
// A table that fails this check does not compile, so the mistake shows up before a lookup does.
static_assert(engine::enums::Unique(kNames));
}  // namespace

std::string_view ToString(FACE_TYPE i_type) { return engine::enums::Name(kNames, i_type); }
std::optional<FACE_TYPE> ParseFaceType(std::string_view i_name) {
  return engine::enums::Parse(kNames, i_name);
}
bool Parse(std::string_view i_name, FACE_TYPE& o_type) {
  return engine::enums::Parse(kNames, i_name, o_type);
}

}  // namespace rb

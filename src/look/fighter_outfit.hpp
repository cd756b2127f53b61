#pragma once
// FighterOutfit: the fighter's 2D parts as her costume slots choose them (body 0-7,
// hair 100-107, accessory 200-205, -1 none): clothes and their colours, the hair style,
// the accessory. She always wears her fighting gloves and boots; their colours follow the
// body costume. An id the look does not know falls back to the training suit and the
// ponytail (an unknown accessory: none), so the fighter is never drawn without clothes.
#include <cstdint>

#include "look/draw_list.hpp"

namespace rb::look {

enum class BODY_STYLE : int { TRAINING = 0, SCHOOL = 1, KARATE = 2, NINJA = 3, MAID = 4, KNIGHT = 5, SUMMER = 6, ROYAL = 7 };
enum class HAIR_STYLE : int { PONYTAIL = 0, TWIN_TAILS = 1, BOB = 2, LONG = 3, BUN = 4, BRAID = 5, WAVE = 6, SILVER_LONG = 7 };
enum class ACCESSORY : int { NONE = 0, HEADBAND = 1, GLASSES = 2, CAT_EARS = 3, RIBBON = 4, STAR_PIN = 5, CROWN = 6 };
// What covers her legs.
enum class BOTTOM : int { SHORTS = 0, SKIRT = 1, PANTS = 2, DRESS = 3, GOWN = 4 };

const char* ToString(BODY_STYLE i_value);
const char* ToString(HAIR_STYLE i_value);
const char* ToString(ACCESSORY i_value);

struct FighterOutfit {
  static constexpr int kBodyBase = 0;
  static constexpr int kHairBase = 100;
  static constexpr int kAccessoryBase = 200;

  BODY_STYLE body = BODY_STYLE::TRAINING;
  HAIR_STYLE hair = HAIR_STYLE::PONYTAIL;
  ACCESSORY accessory = ACCESSORY::NONE;
  BOTTOM bottom = BOTTOM::SHORTS;
  int sleeves = 0;  // 0 bare arms, 1 short, 2 long

  Rgba skin = Rgba::Hex(0xFFE1CC);
  Rgba hairColor = Rgba::Hex(0x7A4A2A);
  Rgba eyes = Rgba::Hex(0x6A3A2A);
  Rgba top = Rgba::Hex(0xE8474A);
  Rgba topTrim = Rgba::Hex(0xFFFFFF);
  Rgba bottomColor = Rgba::Hex(0x2B3A67);
  Rgba bottomTrim = Rgba::Hex(0xFFFFFF);
  Rgba belt = Rgba::Hex(0x2B3A67);
  Rgba gloves = Rgba::Hex(0xE33B3B);
  Rgba gloveCuff = Rgba::Hex(0xFFFFFF);
  Rgba boots = Rgba::Hex(0xF4F4F8);
  Rgba bootTrim = Rgba::Hex(0xE33B3B);
  Rgba accessoryColor = Rgba::Hex(0xE33B3B);
  bool apron = false;  // maid
  bool scarf = false;  // ninja, school bow
  Rgba scarfColor = Rgba::Hex(0xD8342C);
  bool armor = false;  // knight plates

  // The parts for the three slot ids (ClothData's body, hair, accessory).
  static FighterOutfit FromSlots(std::int32_t i_bodyId, std::int32_t i_hairId, std::int32_t i_accessoryId);
};

}  // namespace rb::look

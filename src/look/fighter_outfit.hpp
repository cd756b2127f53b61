#pragma once
// FighterOutfit: the fighter's 2D parts as her costume slots choose them (body 0-7,
// hair 100-107, accessory 200-205, -1 none): clothes and their colours, the hair style,
// the accessory. She always wears her fighting gloves and boots; their colours follow the
// body costume. What each costume id looks like is data (OutfitCatalog, from the look tables
// "Tables/ClothBodyLook", "Tables/ClothHairLook" and "Tables/ClothAccLook"); the styles are
// the shapes the painter knows how to draw. An id the tables do not know falls back to the
// training suit and the ponytail (an unknown accessory: none), so the fighter is never drawn
// without clothes.
#include <cstdint>

#include "look/draw_list.hpp"
#include "engine/enum_names.hpp"

namespace rb::look {

enum class BODY_STYLE : int { TRAINING = 0, SCHOOL = 1, KARATE = 2, NINJA = 3, MAID = 4, KNIGHT = 5, SUMMER = 6, ROYAL = 7 };
enum class HAIR_STYLE : int { PONYTAIL = 0, TWIN_TAILS = 1, BOB = 2, LONG = 3, BUN = 4, BRAID = 5, WAVE = 6, SILVER_LONG = 7 };
enum class ACCESSORY : int { NONE = 0, HEADBAND = 1, GLASSES = 2, CAT_EARS = 3, RIBBON = 4, STAR_PIN = 5, CROWN = 6 };
// What covers her legs.
enum class BOTTOM : int { SHORTS = 0, SKIRT = 1, PANTS = 2, DRESS = 3, GOWN = 4 };

inline constexpr engine::EnumNames<BODY_STYLE, 8> kBodyStyleNames{{{BODY_STYLE::TRAINING, "TRAINING"},
                                                                   {BODY_STYLE::SCHOOL, "SCHOOL"},
                                                                   {BODY_STYLE::KARATE, "KARATE"},
                                                                   {BODY_STYLE::NINJA, "NINJA"},
                                                                   {BODY_STYLE::MAID, "MAID"},
                                                                   {BODY_STYLE::KNIGHT, "KNIGHT"},
                                                                   {BODY_STYLE::SUMMER, "SUMMER"},
                                                                   {BODY_STYLE::ROYAL, "ROYAL"}}};
inline constexpr engine::EnumNames<HAIR_STYLE, 8> kHairStyleNames{{{HAIR_STYLE::PONYTAIL, "PONYTAIL"},
                                                                   {HAIR_STYLE::TWIN_TAILS, "TWIN_TAILS"},
                                                                   {HAIR_STYLE::BOB, "BOB"},
                                                                   {HAIR_STYLE::LONG, "LONG"},
                                                                   {HAIR_STYLE::BUN, "BUN"},
                                                                   {HAIR_STYLE::BRAID, "BRAID"},
                                                                   {HAIR_STYLE::WAVE, "WAVE"},
                                                                   {HAIR_STYLE::SILVER_LONG, "SILVER_LONG"}}};
inline constexpr engine::EnumNames<ACCESSORY, 7> kAccessoryNames{{{ACCESSORY::NONE, "NONE"},
                                                                  {ACCESSORY::HEADBAND, "HEADBAND"},
                                                                  {ACCESSORY::GLASSES, "GLASSES"},
                                                                  {ACCESSORY::CAT_EARS, "CAT_EARS"},
                                                                  {ACCESSORY::RIBBON, "RIBBON"},
                                                                  {ACCESSORY::STAR_PIN, "STAR_PIN"},
                                                                  {ACCESSORY::CROWN, "CROWN"}}};
inline constexpr engine::EnumNames<BOTTOM, 5> kBottomNames{{{BOTTOM::SHORTS, "SHORTS"},
                                                            {BOTTOM::SKIRT, "SKIRT"},
                                                            {BOTTOM::PANTS, "PANTS"},
                                                            {BOTTOM::DRESS, "DRESS"},
                                                            {BOTTOM::GOWN, "GOWN"}}};

static_assert(engine::enums::Unique(kBodyStyleNames));
static_assert(engine::enums::Unique(kHairStyleNames));
static_assert(engine::enums::Unique(kAccessoryNames));
static_assert(engine::enums::Unique(kBottomNames));

const char* ToString(BODY_STYLE i_value);
const char* ToString(HAIR_STYLE i_value);
const char* ToString(ACCESSORY i_value);
const char* ToString(BOTTOM i_value);

class OutfitCatalog;

struct FighterOutfit {
  static constexpr int kBodyBase = 0;
  static constexpr int kHairBase = 100;
  static constexpr int kAccessoryBase = 200;

  BODY_STYLE body = BODY_STYLE::TRAINING;
  HAIR_STYLE hair = HAIR_STYLE::PONYTAIL;
  ACCESSORY accessory = ACCESSORY::NONE;
  BOTTOM bottom = BOTTOM::SHORTS;
  int sleeves = 0;  // 0 bare arms, 1 short, 2 long

  // The training suit with the ponytail: what she wears when the look tables cannot be read.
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

  // The parts for the three slot ids (ClothData's body, hair, accessory), from the shipped
  // look tables or from i_catalog.
  static FighterOutfit FromSlots(std::int32_t i_bodyId, std::int32_t i_hairId, std::int32_t i_accessoryId);
  static FighterOutfit FromSlots(const OutfitCatalog& i_catalog, std::int32_t i_bodyId, std::int32_t i_hairId,
                                 std::int32_t i_accessoryId);
};

}  // namespace rb::look

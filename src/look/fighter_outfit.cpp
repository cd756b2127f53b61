#include "look/fighter_outfit.hpp"

namespace rb::look {

namespace {

void Body(FighterOutfit& o) {
  switch (o.body) {
    case BODY_STYLE::TRAINING:
      break;
    case BODY_STYLE::SCHOOL:
      o.top = Rgba::Hex(0xF6F6FA);
      o.topTrim = Rgba::Hex(0x2B3A67);
      o.bottom = BOTTOM::SKIRT;
      o.bottomColor = Rgba::Hex(0x2B3A67);
      o.bottomTrim = Rgba::Hex(0xF6F6FA);
      o.belt = Rgba::Hex(0x2B3A67);
      o.sleeves = 1;
      o.scarf = true;
      o.boots = Rgba::Hex(0x3A2A24);
      o.bootTrim = Rgba::Hex(0xF6F6FA);
      break;
    case BODY_STYLE::KARATE:
      o.top = Rgba::Hex(0xF4F0E6);
      o.topTrim = Rgba::Hex(0xD9D2C0);
      o.bottom = BOTTOM::PANTS;
      o.bottomColor = Rgba::Hex(0xF4F0E6);
      o.bottomTrim = Rgba::Hex(0xD9D2C0);
      o.belt = Rgba::Hex(0x1E1E24);
      o.sleeves = 1;
      o.boots = Rgba::Hex(0xD8342C);
      o.bootTrim = Rgba::Hex(0xF4F0E6);
      break;
    case BODY_STYLE::NINJA:
      o.top = Rgba::Hex(0x3B2F5C);
      o.topTrim = Rgba::Hex(0x8A84A0);
      o.bottom = BOTTOM::PANTS;
      o.bottomColor = Rgba::Hex(0x2A2342);
      o.bottomTrim = Rgba::Hex(0x8A84A0);
      o.belt = Rgba::Hex(0xD8342C);
      o.sleeves = 2;
      o.scarf = true;
      o.gloves = Rgba::Hex(0x2A2A33);
      o.gloveCuff = Rgba::Hex(0xD8342C);
      o.boots = Rgba::Hex(0x2A2A33);
      o.bootTrim = Rgba::Hex(0x8A84A0);
      break;
    case BODY_STYLE::MAID:
      o.top = Rgba::Hex(0x2A2633);
      o.topTrim = Rgba::Hex(0xFFFFFF);
      o.bottom = BOTTOM::DRESS;
      o.bottomColor = Rgba::Hex(0x2A2633);
      o.bottomTrim = Rgba::Hex(0xFFFFFF);
      o.belt = Rgba::Hex(0xFFFFFF);
      o.sleeves = 1;
      o.apron = true;
      o.gloves = Rgba::Hex(0xF6F6FA);
      o.gloveCuff = Rgba::Hex(0x2A2633);
      o.boots = Rgba::Hex(0x2A2633);
      o.bootTrim = Rgba::Hex(0xFFFFFF);
      break;
    case BODY_STYLE::KNIGHT:
      o.top = Rgba::Hex(0xBAC6D2);
      o.topTrim = Rgba::Hex(0xE8B830);
      o.bottom = BOTTOM::SKIRT;
      o.bottomColor = Rgba::Hex(0x3157A8);
      o.bottomTrim = Rgba::Hex(0xE8B830);
      o.belt = Rgba::Hex(0x6A4A2A);
      o.sleeves = 2;
      o.armor = true;
      o.gloves = Rgba::Hex(0x9AA7B4);
      o.gloveCuff = Rgba::Hex(0xE8B830);
      o.boots = Rgba::Hex(0x9AA7B4);
      o.bootTrim = Rgba::Hex(0xE8B830);
      break;
    case BODY_STYLE::SUMMER:
      o.top = Rgba::Hex(0xFFD45E);
      o.topTrim = Rgba::Hex(0xFFFFFF);
      o.bottom = BOTTOM::DRESS;
      o.bottomColor = Rgba::Hex(0xFFD45E);
      o.bottomTrim = Rgba::Hex(0xFF8A6A);
      o.belt = Rgba::Hex(0xFF8A6A);
      o.gloves = Rgba::Hex(0xFF7AA8);
      o.gloveCuff = Rgba::Hex(0xFFFFFF);
      o.boots = Rgba::Hex(0xF08A3A);
      o.bootTrim = Rgba::Hex(0xFFFFFF);
      break;
    case BODY_STYLE::ROYAL:
      o.top = Rgba::Hex(0x7B3FA8);
      o.topTrim = Rgba::Hex(0xE8B830);
      o.bottom = BOTTOM::GOWN;
      o.bottomColor = Rgba::Hex(0x7B3FA8);
      o.bottomTrim = Rgba::Hex(0xE8B830);
      o.belt = Rgba::Hex(0xE8B830);
      o.sleeves = 1;
      o.gloves = Rgba::Hex(0xF6F6FA);
      o.gloveCuff = Rgba::Hex(0xE8B830);
      o.boots = Rgba::Hex(0xE8B830);
      o.bootTrim = Rgba::Hex(0x7B3FA8);
      break;
  }
}

Rgba HairColorOf(HAIR_STYLE i_hair) {
  switch (i_hair) {
    case HAIR_STYLE::PONYTAIL: return Rgba::Hex(0x7A4A2A);
    case HAIR_STYLE::TWIN_TAILS: return Rgba::Hex(0x2E2C4A);
    case HAIR_STYLE::BOB: return Rgba::Hex(0xA8502A);
    case HAIR_STYLE::LONG: return Rgba::Hex(0x4A2E1E);
    case HAIR_STYLE::BUN: return Rgba::Hex(0xE8C36A);
    case HAIR_STYLE::BRAID: return Rgba::Hex(0x8A3A22);
    case HAIR_STYLE::WAVE: return Rgba::Hex(0xF08AB8);
    case HAIR_STYLE::SILVER_LONG: return Rgba::Hex(0xD8DCE8);
  }
  return Rgba::Hex(0x7A4A2A);
}

Rgba AccessoryColorOf(ACCESSORY i_accessory) {
  switch (i_accessory) {
    case ACCESSORY::HEADBAND: return Rgba::Hex(0xE33B3B);
    case ACCESSORY::GLASSES: return Rgba::Hex(0x3A2A30);
    case ACCESSORY::CAT_EARS: return Rgba::Hex(0x3A3340);
    case ACCESSORY::RIBBON: return Rgba::Hex(0xFF5A9A);
    case ACCESSORY::STAR_PIN: return Rgba::Hex(0xFFD23A);
    case ACCESSORY::CROWN: return Rgba::Hex(0xF2C230);
    case ACCESSORY::NONE: break;
  }
  return Rgba::Hex(0xE33B3B);
}

}  // namespace

FighterOutfit FighterOutfit::FromSlots(std::int32_t i_bodyId, std::int32_t i_hairId, std::int32_t i_accessoryId) {
  FighterOutfit o;
  const int body = i_bodyId - kBodyBase;
  if (body >= 0 && body <= static_cast<int>(BODY_STYLE::ROYAL)) o.body = static_cast<BODY_STYLE>(body);
  const int hair = i_hairId - kHairBase;
  if (hair >= 0 && hair <= static_cast<int>(HAIR_STYLE::SILVER_LONG)) o.hair = static_cast<HAIR_STYLE>(hair);
  const int accessory = i_accessoryId - kAccessoryBase;
  if (accessory >= 0 && accessory < static_cast<int>(ACCESSORY::CROWN)) o.accessory = static_cast<ACCESSORY>(accessory + 1);
  Body(o);
  o.hairColor = HairColorOf(o.hair);
  o.accessoryColor = AccessoryColorOf(o.accessory);
  if (o.hair == HAIR_STYLE::WAVE) o.eyes = Rgba::Hex(0xC2407A);
  if (o.hair == HAIR_STYLE::SILVER_LONG) o.eyes = Rgba::Hex(0x3A6AC8);
  return o;
}

const char* ToString(BODY_STYLE i_value) {
  static const char* const kNames[] = {"TRAINING", "SCHOOL", "KARATE", "NINJA", "MAID", "KNIGHT", "SUMMER", "ROYAL"};
  const int i = static_cast<int>(i_value);
  return i >= 0 && i < 8 ? kNames[i] : "TRAINING";
}

const char* ToString(HAIR_STYLE i_value) {
  static const char* const kNames[] = {"PONYTAIL", "TWIN_TAILS", "BOB", "LONG", "BUN", "BRAID", "WAVE", "SILVER_LONG"};
  const int i = static_cast<int>(i_value);
  return i >= 0 && i < 8 ? kNames[i] : "PONYTAIL";
}

const char* ToString(ACCESSORY i_value) {
  static const char* const kNames[] = {"NONE", "HEADBAND", "GLASSES", "CAT_EARS", "RIBBON", "STAR_PIN", "CROWN"};
  const int i = static_cast<int>(i_value);
  return i >= 0 && i < 7 ? kNames[i] : "NONE";
}

}  // namespace rb::look

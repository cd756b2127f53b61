/*
 * Builds an outfit by layering catalog entries: the body look fills everything, then the hair and
 * accessory looks overwrite their own fields. The order matters, since the body copy would erase
 * what came before it.
 */
#include "look/fighter_outfit.hpp"

#include "look/outfit_catalog.hpp"

namespace rb::look {

namespace {

// A value missing from the table gets the table's first name, so the result is never null.
template <class E, std::size_t N>
const char* NameOr(const engine::EnumNames<E, N>& i_names, E i_value) {
  const std::string_view name = engine::enums::Name(i_names, i_value);
  // The names are literals, so the view ends in a terminator.
  return name.empty() ? i_names.front().second.data() : name.data();
}

}  // namespace

FighterOutfit FighterOutfit::FromSlots(std::int32_t i_bodyId, std::int32_t i_hairId, std::int32_t i_accessoryId) {
  return FromSlots(OutfitCatalog::Shipped(), i_bodyId, i_hairId, i_accessoryId);
}

FighterOutfit FighterOutfit::FromSlots(const OutfitCatalog& i_catalog, std::int32_t i_bodyId, std::int32_t i_hairId,
                                       std::int32_t i_accessoryId) {
  FighterOutfit o;
  const BodyLook* body = i_catalog.Body(i_bodyId);
  if (body == nullptr) body = i_catalog.Body(kBodyBase);
  // Copies only the FighterOutfit part of the row. If even the base body is missing, the struct's
  // defaults stay.
  if (body != nullptr) o = static_cast<const FighterOutfit&>(*body);
  const HairLook* hair = i_catalog.Hair(i_hairId);
  if (hair == nullptr) hair = i_catalog.Hair(kHairBase);
  if (hair != nullptr) {
    o.hair = hair->hair;
    o.hairColor = hair->hairColor;
    o.eyes = hair->eyes;
  }
  // No base row is tried here: an unknown id, or -1 for none, leaves the accessory fields as the
  // body look set them.
  if (const AccessoryLook* accessory = i_catalog.Accessory(i_accessoryId)) {
    o.accessory = accessory->accessory;
    o.accessoryColor = accessory->accessoryColor;
  }
  return o;
}

const char* ToString(BODY_STYLE i_value) { return NameOr(kBodyStyleNames, i_value); }
const char* ToString(HAIR_STYLE i_value) { return NameOr(kHairStyleNames, i_value); }
const char* ToString(ACCESSORY i_value) { return NameOr(kAccessoryNames, i_value); }
const char* ToString(BOTTOM i_value) { return NameOr(kBottomNames, i_value); }

}  // namespace rb::look

#pragma once
// SpriteArt: the game ships no picture files, so every sprite name an Image asks for is drawn
// from code, as coloured triangles in the image's box (w x h canvas units, origin top left,
// y down). The Image's colour tints the drawing: frames and panels are drawn near white so
// any colour shows through, icons in their own colours (tint them white).
//
// Names drawn (anything else gets a tinted rounded rectangle with a soft edge):
//   currencies   "Image/CoinGold", "Image/CoinCrystal", "Image/CoinRevive"
//   potions      "Image/Potion/bottle_fire", "Image/Potion/bottle_leaf"
//   backgrounds  "Image/grad01" (gold), "Image/grad02" (violet), "Image/grad03" (green)
//   placeholders "Image/RelicNone", "Image/Cloth/cloth"
//   families     "Image/Merc/<any>" portraits, "Image/Cloth/<any>" outfits, "Image/Relic/<any>"
//                gems, "Image/Skill/<any>" emblems, "Image/Artifact/<any>" vases,
//                "Image/Back/<any>" backdrops, "Image/Floor/Material/<any>" floor tiles;
//                each name of a family gets its own colours and details
//   frames       "UI/Panel", "UI/PanelDark", "UI/Button", "UI/Frame", "UI/Round", "UI/Bar",
//                "UI/BarFill", "UI/Badge", "UI/Glow", "UI/Shadow", "UI/Tab", "UI/Slot"
//   icons        "UI/Close", "UI/Arrow", "UI/ArrowLeft", "UI/Lock", "UI/Pin", "UI/Star",
//                "UI/Check", "UI/Gear", "UI/Fist", "UI/Sword", "UI/Skull", "UI/Insect",
//                "UI/Flame", "UI/Map", "UI/Shop", "UI/Trophy", "UI/People", "UI/Book", "UI/Gem",
//                "UI/Vase", "UI/Shirt", "UI/Rebirth", "UI/Clock", "UI/Play", "UI/Plus",
//                "UI/Minus", "UI/Menu", "UI/Spinner", "UI/Boss", "UI/Potion", "UI/Sound"
//   menu tiles   "Image/Icon/<name>": a light tile with the icon embossed on it, so the
//                button's colour tints the tile (Map, Skill, Merc, Artifact, Achieve, Rank,
//                Rebirth, Dungeon, Cloth, Shop, Setting, Relic, Boss, Potion ...)
//   screens      "UI/PanelBack", "UI/TopBar", "UI/BarBack", "UI/CurrencyBack", "UI/CountBack",
//                "UI/InfoBack", "UI/NamePlate", "UI/TitleBack", "UI/IntroBack", "UI/ReviveBack",
//                "UI/ClothBack", "UI/MapBack", "UI/ButtonStart", "UI/ButtonNext", "UI/ButtonClose",
//                "UI/ButtonBoss", "UI/RageButton", "UI/LightRays", "UI/Ring", "UI/PathDot",
//                "UI/MapPin", "UI/MapPinSelected", "UI/MapPinLocked", "UI/AreaSelected",
//                "UI/AreaOpen", "UI/AreaLocked", "UI/TabCursor", "UI/Fire", "UI/BossBand",
//                "UI/BannerShadow", "Image/GemBox"
#include <functional>
#include <string>
#include <string_view>

#include "look/draw_list.hpp"
#include "sdl/mesh.hpp"

namespace rb::sdl {

class SpriteArt {
 public:
  // Draws a sprite into i_list in a box of i_width x i_height from (0, 0); i_name is the full
  // name (a family painter reads its own part of it).
  using Painter = std::function<void(look::DrawList& o_list, float i_width, float i_height, std::string_view i_name)>;

  // Adds or replaces the drawing of one exact name, or of every name starting with i_prefix.
  static void Register(std::string i_name, Painter i_painter);
  static void RegisterFamily(std::string i_prefix, Painter i_painter);

  // Whether i_name has a drawing of its own (not the default box).
  static bool Has(std::string_view i_name);

  // The drawing of i_name in a box of that size, kept in a cache for the next frames.
  static const Mesh& Get(std::string_view i_name, float i_width, float i_height);
  static void Paint(std::string_view i_name, float i_width, float i_height, look::DrawList& o_list);

  static void ClearCache();
  static std::size_t cacheSize();
};

// The built-in drawings (sprite_art_icons.cpp, sprite_art_items.cpp, sprite_art_screens.cpp).
void RegisterIconArt();
void RegisterItemArt();
void RegisterScreenArt();

}  // namespace rb::sdl

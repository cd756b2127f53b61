#pragma once
// ObjInfo: one rock kind of "Tables/ObjInfo". Ids 0-51 are the ordinary rocks an area
// picks at random; bosses follow and are named by the areas' _idBoss.
#include <optional>
#include <string>
#include <string_view>

#include "data/info_base.hpp"
#include "engine/column_map.hpp"

namespace rb {

// The rock's material: picks its hit and crush sounds by member name ("SFX_STONE_CRUSH").
enum class MATERIALTYPE { DEFAULT = 0, STONE = 1, WOOD = 2, METAL = 3, PLASTIC = 4, GLASS = 5 };

std::string_view ToString(MATERIALTYPE i_type);
// Exact member name ("STONE"); none for anything else.
std::optional<MATERIALTYPE> ParseMaterialType(std::string_view i_name);
bool Parse(std::string_view i_name, MATERIALTYPE& o_type);

class ObjInfo : public InfoBase {
 public:
  // Experience base of a smashed rock; the registry sets 3 whatever the table says.
  float _exp = 3.f;
  // Fragment size and burst force when the rock bursts.
  float _breakScale = 0.1f;
  float _explosionForce = 50.f;
  // Lift of the model inside its holder, also given to the burst.
  float _localYPos = 0.f;
  // Model name, loaded from "Prefabs\Obj\" + this.
  std::string _prefPath;
  // From the text column "_materialStr".
  MATERIALTYPE _materialType = MATERIALTYPE::DEFAULT;

  // The level does not matter: every rock pays the same base.
  float GetExp(int /*i_level*/) const { return _exp; }

  static void Columns(engine::ColumnMap<ObjInfo>& io_map);
};

}  // namespace rb

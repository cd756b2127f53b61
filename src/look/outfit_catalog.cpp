/*
 * Binds the columns of the three look tables to their records and fills the catalog's maps from
 * them. Shipped builds one shared catalog on first use by passing the body, hair and accessory
 * tables through the same ReadById. Strictness comes from ReadLookRows, while the id rules are
 * added here.
 */
#include "look/outfit_catalog.hpp"

#include <optional>
#include <string>

#include "engine/static_resets.hpp"

namespace rb::look {

namespace {

constexpr const char* kWho = "OutfitCatalog";

// Rows are keyed by costume id; a negative id or a second row with one id is an error.
template <class T>
bool ReadById(const engine::Table& i_table, std::map<std::int32_t, T>& o_rows) {
  // Old rows go before the table is checked, so a failed load leaves the rows read ahead of the
  // error, or none, and never the previous table's.
  o_rows.clear();
  return ReadLookRows<T>(i_table, kWho, [&o_rows](T& io_row) -> std::string {
    if (io_row._id < 0) return "column \"_id\": a costume id is not negative";
    // emplace keeps the first row of an id. With ids 3, 5, 3 the third row stops the load, and 3
    // and 5 stay.
    if (!o_rows.emplace(io_row._id, io_row).second) {
      return "column \"_id\": a second row with id " + std::to_string(io_row._id);
    }
    return {};
  });
}

// The slot has its own function so that both Shipped and the reset it registers can reach it.
std::optional<OutfitCatalog>& ShippedSlot() {
  static std::optional<OutfitCatalog> s_catalog;
  return s_catalog;
}

}  // namespace

// A column bound here is also a required one, because ReadLookRows refuses a table that lacks any
// binding.
void BodyLook::Columns(engine::ColumnMap<BodyLook>& io_map) {
  using namespace look_columns;
  Int(io_map, "_id", &BodyLook::_id);
  Enum(io_map, "bodyStr", kBodyStyleNames, &BodyLook::body);
  Enum(io_map, "bottomStr", kBottomNames, &BodyLook::bottom);
  Bind<std::int32_t>(
      io_map, "sleeves",
      [](std::string_view i_cell) -> std::optional<std::int32_t> {
        const std::optional<std::int32_t> value = engine::ParseIntCell(i_cell);
        // A whole number outside the range is refused like text, so 3 faults the row instead of
        // reaching the outfit.
        if (!value || *value < 0 || *value > 2) return std::nullopt;
        return value;
      },
      &BodyLook::sleeves, "0, 1 or 2");
  Bool(io_map, "apron", &BodyLook::apron);
  Bool(io_map, "scarf", &BodyLook::scarf);
  Bool(io_map, "armor", &BodyLook::armor);
  Color(io_map, "top", &BodyLook::top);
  Color(io_map, "topTrim", &BodyLook::topTrim);
  Color(io_map, "bottomColor", &BodyLook::bottomColor);
  Color(io_map, "bottomTrim", &BodyLook::bottomTrim);
  Color(io_map, "belt", &BodyLook::belt);
  Color(io_map, "scarfColor", &BodyLook::scarfColor);
  Color(io_map, "gloves", &BodyLook::gloves);
  Color(io_map, "gloveCuff", &BodyLook::gloveCuff);
  Color(io_map, "boots", &BodyLook::boots);
  Color(io_map, "bootTrim", &BodyLook::bootTrim);
}

void HairLook::Columns(engine::ColumnMap<HairLook>& io_map) {
  using namespace look_columns;
  Int(io_map, "_id", &HairLook::_id);
  Enum(io_map, "hairStr", kHairStyleNames, &HairLook::hair);
  Color(io_map, "hairColor", &HairLook::hairColor);
  Color(io_map, "eyes", &HairLook::eyes);
}

void AccessoryLook::Columns(engine::ColumnMap<AccessoryLook>& io_map) {
  using namespace look_columns;
  Int(io_map, "_id", &AccessoryLook::_id);
  Enum(io_map, "accessoryStr", kAccessoryNames, &AccessoryLook::accessory);
  Color(io_map, "accessoryColor", &AccessoryLook::accessoryColor);
}

const OutfitCatalog& OutfitCatalog::Shipped() {
  // The static makes this register once, however often Shipped is called. A reset destroys the
  // catalog, so references and row pointers taken before it must not be used afterwards.
  static const bool s_reset = engine::StaticResets::Register([] { ShippedSlot().reset(); });
  (void)s_reset;
  std::optional<OutfitCatalog>& slot = ShippedSlot();
  if (!slot) {
    // The slot is filled before the reads, so a table that is absent or fails is not tried again
    // until a reset.
    slot.emplace();
    if (auto table = engine::Table::FromResource(kBodyTable)) slot->ReadBodies(*table);
    if (auto table = engine::Table::FromResource(kHairTable)) slot->ReadHairs(*table);
    if (auto table = engine::Table::FromResource(kAccessoryTable)) slot->ReadAccessories(*table);
  }
  return *slot;
}

bool OutfitCatalog::ReadBodies(const engine::Table& i_table) { return ReadById(i_table, _bodies); }
bool OutfitCatalog::ReadHairs(const engine::Table& i_table) { return ReadById(i_table, _hairs); }
bool OutfitCatalog::ReadAccessories(const engine::Table& i_table) { return ReadById(i_table, _accessories); }

}  // namespace rb::look

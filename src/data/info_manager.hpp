#pragma once
// InfoManager<T>: the registry of one data table, keyed by id. Each concrete registry
// is a component on the shared "InfoManager" node (see info_tables.hpp); in its Awake it
// calls SetInstance(this) and Init(), so the table is loaded as soon as it exists.
//
// Loading stops at the first table error (a missing or empty table, a dropped column, a
// short row, a typed cell that does not hold its type, an unknown enumeration name, a bad
// list entry, a second row with the same id) with one error line naming the table, the
// row and the column; the rows read before it stay.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "data/info_base.hpp"
#include "data/initialize_manager.hpp"
#include "data/singleton.hpp"
#include "engine/behaviour.hpp"
#include "engine/column_map.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/table_reader.hpp"

namespace rb {

template <class T>
class InfoManager : public engine::Behaviour {
  static_assert(std::is_base_of_v<InfoBase, T>, "table records derive from rb::InfoBase");

 public:
  // Ordered by id, so screens list records in id order.
  using Dictionary = std::map<int32_t, T>;

  static InfoManager* Instance() { return _instance; }
  static void SetInstance(InfoManager* i_instance) {
    RegisterResetOnce();
    _instance = i_instance;
  }

  bool IsInit() const { return _isInit; }
  int Count() const { return static_cast<int>(_dicInfo.size()); }

  // nullptr for a negative or unknown id.
  const T* Get(int32_t i_id) const {
    if (i_id < 0) {
      return nullptr;
    }
    auto it = _dicInfo.find(i_id);
    return it == _dicInfo.end() ? nullptr : &it->second;
  }
  T* Get(int32_t i_id) { return const_cast<T*>(std::as_const(*this).Get(i_id)); }

  const Dictionary& GetDictionary() const { return _dicInfo; }
  Dictionary& GetDictionary() { return _dicInfo; }

  // Loads once; later calls do nothing. Marks the registry initialised whatever the
  // load gave, so a broken table is reported once, not every frame. A registry the game
  // cannot play without (IsRequired) that ends up with no rows stops the start-up.
  void Init() {
    if (_isInit) {
      return;
    }
    Load();
    _isInit = true;
    if (IsRequired() && _dicInfo.empty()) {
      InitializeManager::ReportBrokenData(_lastError);
    }
  }

  // Concrete registries load their own table here (add `using InfoManager::Load;` so the
  // two-argument form stays visible beside the override).
  virtual bool Load() { return true; }

  // Replaces the records with the rows of the table: a resource name ("Tables/ObjInfo")
  // when i_isResources, else a file path. False after a table error: a missing table, a
  // header without a column the record reads, a row with too few cells, a typed cell that
  // does not hold its type, a registry's own error (TableError), a second row with the same
  // id, or no rows at all. The error line names the table, the row and the column.
  bool Load(std::string_view i_resPath, bool i_isResources) {
    _dicInfo = Dictionary{};
    _lastError.clear();
    std::optional<std::string> text = i_isResources ? engine::Resources::TryLoadText(i_resPath)
                                                    : ReadFile(std::filesystem::path(i_resPath));
    if (!text) {
      return Fail(RegistryName() + ".Load : table \"" + std::string(i_resPath) + "\" is missing; no rows loaded");
    }
    return LoadText(*text, i_resPath);
  }

  // The same from the table's text; i_name names it in the error lines.
  bool LoadText(std::string_view i_text, std::string_view i_name) {
    _dicInfo = Dictionary{};
    _lastError.clear();
    engine::Table table = engine::Table::Parse(i_text, std::string(i_name));
    const engine::ColumnMap<T>& columns = engine::ColumnMap<T>::Of();
    if (const std::string missing = table.MissingColumn(columns); !missing.empty()) {
      return FailAt(table, 0, "the header has no column " + missing);
    }
    const int idColumn = table.ColumnIndex("_id");
    for (int index = 1; index < table.RowCount(); ++index) {
      _loadError.clear();
      if (std::string shape = table.ShapeProblem(index); !shape.empty()) {
        return FailAt(table, index, shape);
      }
      if (std::string cell = table.CellProblemIn(index, columns); !cell.empty()) {
        return FailAt(table, index, cell);
      }
      if (table.Cell(index, idColumn).find_first_not_of(" \t") == std::string::npos) {
        return FailAt(table, index, "column _id is empty");
      }
      std::optional<T> info = LoadInfo(table, index);
      if (!table.FirstUnknownColumn().empty()) {
        return FailAt(table, 0, "the header has no column " + table.FirstUnknownColumn());
      }
      if (!_loadError.empty()) {
        return FailAt(table, index, _loadError);
      }
      if (!info || info->_id < 0) {
        continue;
      }
      const int32_t id = info->_id;
      // Tables list their ids in order: a larger id than the last goes at the end.
      if (!_dicInfo.empty() && _dicInfo.rbegin()->first < id) {
        _dicInfo.emplace_hint(_dicInfo.end(), id, std::move(*info));
        continue;
      }
      if (!_dicInfo.try_emplace(id, std::move(*info)).second) {
        return FailAt(table, index, "column _id: a second row with id " + std::to_string(id));
      }
    }
    if (_dicInfo.empty()) {
      return Fail(RegistryName() + ".Load : table \"" + std::string(i_name) + "\" holds no rows");
    }
    return true;
  }

  // The error line of the last load; empty after a clean one.
  const std::string& LastError() const { return _lastError; }

  // One record from a data row. The base fills the columns bound by T::Columns; concrete
  // registries call it first, then read their "Str" columns from the current row and
  // report a bad cell through TableError.
  virtual std::optional<T> LoadInfo(engine::Table& i_array, int i_index) {
    std::optional<T> info = i_array.template Fill<T>(i_index);
    i_array.SetRow(i_index);
    return info;
  }

  // Saved state of the records (clear counts, levels ...). Nothing in the base.
  virtual bool LoadData() { return true; }

  // Per-frame work of the registries that have some.
  virtual void Process() {}

 protected:
  InfoManager() = default;

  ~InfoManager() override {
    if (_instance == this) {
      _instance = nullptr;
    }
  }

  // Ends the load of the table at the current row with i_reason in the error line.
  void TableError(std::string i_reason) { _loadError = std::move(i_reason); }

  // The enumeration member named by the cell of i_column in the current row (exact
  // case), through the enumeration's Parse(text, value). An empty cell keeps o_value;
  // any other text that names no member is a table error.
  template <class E>
  bool ParseEnumColumn(const engine::Table& i_array, std::string_view i_column, E& o_value) {
    const std::string& cell = i_array.GetString(i_column);
    if (cell.empty()) {
      return true;
    }
    E value = o_value;
    if (!Parse(std::string_view(cell), value)) {
      TableError("unknown " + std::string(i_column) + " \"" + cell + "\"");
      return false;
    }
    o_value = value;
    return true;
  }

  // A comma-separated list of integers ("3,7, 12"); an empty cell is an empty list.
  // Any entry that is not an integer is a table error.
  bool ParseIntList(std::string_view i_column, std::string_view i_cell, std::vector<int32_t>& o_list) {
    o_list.clear();
    if (i_cell.find_first_not_of(" \t") == std::string_view::npos) {
      return true;
    }
    o_list.reserve(static_cast<std::size_t>(std::count(i_cell.begin(), i_cell.end(), ',')) + 1);
    std::size_t start = 0;
    while (true) {
      const std::size_t comma = i_cell.find(',', start);
      const std::string_view entry =
          i_cell.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      const std::optional<int32_t> value = engine::ParseIntCell(entry);
      if (!value) {
        TableError("not an integer in " + std::string(i_column) + ": \"" + std::string(entry) + "\"");
        o_list.clear();
        return false;
      }
      o_list.push_back(*value);
      if (comma == std::string_view::npos) {
        return true;
      }
      start = comma + 1;
    }
  }

  // A table the game cannot play without: no rows after Init() stops the start-up.
  virtual bool IsRequired() const { return false; }

  // "ObjInfoManager": names the registry in its log lines.
  virtual std::string RegistryName() const { return ReadableTypeName(typeid(*this)); }

  static std::optional<std::string> ReadFile(const std::filesystem::path& i_path) {
    return engine::Resources::ReadWholeFile(i_path);
  }

  Dictionary _dicInfo;
  bool _isInit = false;

 private:
  bool FailAt(const engine::Table& i_table, int i_index, const std::string& i_reason) {
    return Fail(RegistryName() + ".Load : " + i_table.Where(i_index) + ": " + i_reason + "; " +
                std::to_string(_dicInfo.size()) + " rows kept, the rest not loaded");
  }

  bool Fail(std::string i_line) {
    _lastError = std::move(i_line);
    engine::LogError(_lastError);
    return false;
  }

  static void ResetInstance() { _instance = nullptr; }

  static void RegisterResetOnce() {
    static const bool s_registered = [] {
      detail::RegisterStaticReset(&InfoManager::ResetInstance);
      return true;
    }();
    (void)s_registered;
  }

  static inline InfoManager* _instance = nullptr;
  std::string _loadError;
  std::string _lastError;
};

}  // namespace rb

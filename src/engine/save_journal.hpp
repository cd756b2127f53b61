#pragma once
// Internal to engine/: how the preferences store takes part in the save store's save points.
// Both stores hold their values in memory as StoredValue rows; a save point writes the
// changed rows of both into the save journal in one transaction.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

// One stored value as the files hold it; type 0 marks a deleted key.
struct StoredValue {
  int type = 0;
  int storage = 0;  // SQLITE_INTEGER, SQLITE_BLOB, SQLITE_TEXT or SQLITE_NULL
  int64_t integer = 0;
  std::string bytes;
};

struct JournalRow {
  std::string file;  // a save file's name; "" for the preferences store
  std::string key;
  StoredValue value;
};

// The preferences store's side.
// Its changes since the last save point, taken out of its changed set.
void PrefsTake(std::vector<JournalRow>& o_rows);
// What the commit of those rows did: in the journal now, or changes again for the next one.
void PrefsSettle(const std::vector<JournalRow>& i_rows, bool i_committed);
int PrefsFold();                                     // writes them into prefs.db; SQLite code
bool PrefsHasFoldWork();

// The save store's side, for the preferences store.
void MarkChanged();                                 // a value changed: a save point is due
std::vector<JournalRow> TakeReplay(const std::string& i_file);  // journal rows not yet folded

}  // namespace engine::detail

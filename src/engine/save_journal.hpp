#pragma once
// Internal to engine/: how the preferences store takes part in the save store's save points.
// Both stores hold their values in memory as StoredValue rows; a save point writes the
// changed rows of both into the save journal in one transaction.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class StorageDb;
}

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

// One file's share of a fold: the values to write into it, copied on the main thread so
// that the writer thread can write them while the game goes on.
struct FoldWork {
  std::string file;               // a save file's name; "" for the preferences store
  StorageDb* db = nullptr;        // its connection; none when there is nothing to write
  bool rewrite = false;           // the file is written whole (it was replaced underneath)
  std::vector<std::string> keys;  // the staged keys this fold settles, written or not
  std::vector<JournalRow> rows;   // the values that differ from the file's; type 0 deletes
  int rc = 0;                     // SQLITE_OK or the failure's code
};

// The preferences store's side.
// Its changes since the last save point, taken out of its changed set.
void PrefsTake(std::vector<JournalRow>& o_rows);
// What the commit of those rows did: in the journal now, or changes again for the next one.
void PrefsSettle(const std::vector<JournalRow>& i_rows, bool i_committed);
int PrefsFold();                                     // writes them into prefs.db; SQLite code
bool PrefsHasFoldWork();
// The same fold in two halves for the writer thread: what to write, the staged keys with
// those of a journal commit that runs first in the same job (SQLITE_OK, SQLITE_BUSY when
// prefs.db is left untouched this run, or the code of a failed open), then what became of it.
int PrefsFoldBegin(FoldWork& o_work, const std::vector<JournalRow>& i_committing);
void PrefsFoldEnd(const FoldWork& i_work);

// The save store's side, for the preferences store.
void MarkChanged();                                 // a value changed: a save point is due
std::vector<JournalRow> TakeReplay(const std::string& i_file);  // journal rows not yet folded

}  // namespace engine::detail

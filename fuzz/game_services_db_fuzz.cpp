// Arbitrary bytes as "game_services.db": the game-services store must open it or start
// afresh, and every read and write afterwards must answer without fault.
//
// The bytes are handed to SQLite as an in-memory database (a shared "memdb" that the
// store opens by its URI), so no file is written or synced for each input.
#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "fuzz_env.hpp"
#include "services/game_services_store.hpp"

namespace {

constexpr const char* kMemoryFile = "file:/game_services_fuzz?vfs=memdb";

// The shared in-memory database the store opens, filled with the input's pages (copied
// with the backup API from a private copy of the bytes). Bytes SQLite cannot read at all
// leave it empty, as a damaged file moved aside would.
class MemoryFile {
 public:
  explicit MemoryFile(std::string_view i_bytes) {
    constexpr int kFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(kMemoryFile, &_shared, kFlags, nullptr) != SQLITE_OK) return;
    sqlite3* bytes = nullptr;
    if (sqlite3_open_v2(":memory:", &bytes, kFlags, nullptr) == SQLITE_OK) {
      const auto size = static_cast<sqlite3_int64>(i_bytes.size());
      auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(size) + 1));
      if (copy != nullptr) {
        std::memcpy(copy, i_bytes.data(), i_bytes.size());
        if (sqlite3_deserialize(bytes, "main", copy, size, size + 1,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) == SQLITE_OK) {
          if (sqlite3_backup* backup = sqlite3_backup_init(_shared, "main", bytes, "main")) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
          }
        }
      }
    }
    sqlite3_close(bytes);
  }
  ~MemoryFile() { sqlite3_close(_shared); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  bool Ok() const { return _shared != nullptr; }

 private:
  sqlite3* _shared = nullptr;
};

// The store makes the folder of its path, here "file:", relative to the working folder:
// let that be the fuzz folder while it opens, and go back before libFuzzer reads files.
template <class F>
auto InFuzzFolder(F i_open) {
  static const std::filesystem::path s_start = std::filesystem::current_path();
  std::error_code ec;
  std::filesystem::current_path(rbfuzz::Env(), ec);
  auto result = i_open();
  std::filesystem::current_path(s_start, ec);
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  static const bool s_ready = [] {
    // The store opens plain file names; URIs must be understood for it to reach the memdb.
    sqlite3_config(SQLITE_CONFIG_URI, 1);
    rbfuzz::FastSqlite();
    rbfuzz::Env();
    return true;
  }();
  (void)s_ready;
  std::string_view bytes = rbfuzz::AsText(i_data, i_size);
  const auto mode = rbfuzz::Take<uint8_t>(bytes);
  MemoryFile file(bytes);
  if (!file.Ok()) return 0;
  const std::filesystem::path path = kMemoryFile;

  auto store = InFuzzFolder([&] { return rb::detail::GameServicesStore::Open(path); });
  if (!store) return 0;
  volatile size_t sink = 0;
  const std::optional<rb::detail::GameServicesStore::Profile> profile = store->LoadProfile();
  if (profile) sink = sink + profile->id.size() + profile->name.size();
  const rb::detail::GameServicesStore::Profile player = profile.value_or(rb::detail::GameServicesStore::Profile{"p1", "Player"});
  for (const char* board : {"leaderboard_level", ""}) {
    for (const auto& score : store->LoadScores(board, 25)) sink = sink + static_cast<size_t>(score.value);
  }
  bool error = false;
  for (const char* name : {"pow", ""}) {
    if (auto game = store->LoadSavedGame(player.id, name, error)) sink = sink + game->data.size() + game->description.size();
  }
  // A quarter of the inputs also write.
  if ((mode & 3) == 1) {
    store->SaveProfile(player);
    store->ReportScore("leaderboard_level", player, 12, 1000);
    rb::detail::GameServicesStore::SavedGame game;
    game.data = {1, 2, 3};
    game.description = "fuzz";
    store->WriteSavedGame(player.id, "pow", game);
    bool readError = false;
    auto back = store->LoadSavedGame(player.id, "pow", readError);
    if (back && back->data != game.data) __builtin_trap();
  }
  return 0;
}

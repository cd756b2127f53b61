// Arbitrary bytes as a save file: opening it through the save store and reading and
// writing keys must never crash, whatever the file holds.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/save_store.hpp"
#include "engine/storage_db.hpp"
#include "engine/storage_faults.hpp"
#include "fuzz_env.hpp"

namespace {

const std::filesystem::path& FuzzDir() {
  static const std::filesystem::path dir = [] {
    // Each input opens a dozen connections, and under the sanitizers their allocations
    // dominate: SQLite's own page buffers and lookaside instead.
    rbfuzz::FastSqlite();
    engine::LogHub::SetStderrEnabled(false);
    // The fuzzer only: no sync reaches the disk, so thousands of inputs a second get through.
    engine::StorageFaults::SetNoSync(true);
    engine::SaveStore::SetAutoBackup(false);
    // Nothing else holds these files: a lock a fuzzed file claims is not waited for.
    engine::SaveStore::SetBusyTimeout(0);
    engine::StorageDb::DefaultOptions().scratch = true;
    // A folder in memory when the system has one: the file work is what is fuzzed, not the disk.
    std::error_code shm;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", shm)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "rb-save-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    std::filesystem::path path = made ? made : "rb-save-fuzz";
    engine::SetDataDir(path);
    // Every run leaves its files; keep the folder from growing without bound.
    atexit([] { std::error_code ec; std::filesystem::remove_all(FuzzDir(), ec); });
    return path;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  const std::filesystem::path& dir = FuzzDir();
  engine::SaveStore::Discard();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
    std::filesystem::remove(entry.path(), ec);
  {
    std::ofstream out(dir / "pow.dat", std::ios::binary);
    out.write(reinterpret_cast<const char*>(i_data), static_cast<std::streamsize>(i_size));
  }
  // The same bytes as a backup too, so restoring from a bad backup is covered.
  if (i_size > 0 && (i_data[0] & 1))
    std::filesystem::copy_file(dir / "pow.dat", dir / "pow.dat.bak1", ec);
  // And as the save journal, whose rows are replayed over the files.
  if (i_size > 0 && (i_data[0] & 2))
    std::filesystem::copy_file(dir / "pow.dat", dir / engine::SaveStore::kJournalName, ec);

  volatile double sink = 0;
  for (const std::string& key : engine::SaveStore::Keys("pow.dat")) {
    switch (engine::SaveStore::KeyType(key, "pow.dat").value_or(engine::SaveType::STRING)) {
      case engine::SaveType::INT: sink = sink + engine::SaveStore::LoadInt(key, 0, "pow.dat"); break;
      case engine::SaveType::FLOAT:
        sink = sink + static_cast<double>(engine::SaveStore::LoadFloat(key, 0, "pow.dat"));
        break;
      case engine::SaveType::DOUBLE: sink = sink + engine::SaveStore::LoadDouble(key, 0, "pow.dat"); break;
      case engine::SaveType::BOOL: sink = sink + engine::SaveStore::LoadBool(key, false, "pow.dat"); break;
      case engine::SaveType::STRING:
        sink = sink + static_cast<double>(engine::SaveStore::LoadString(key, "pow.dat").size());
        break;
    }
  }
  sink = sink + static_cast<double>(engine::SaveStore::LoadFloat("fileVer", 0.1f, "pow.dat"));
  sink = sink + engine::SaveStore::LoadDouble("gold", 0, "pow.dat");
  sink = sink + engine::SaveStore::LoadInt("gold", 0, "pow.dat");
  sink = sink + static_cast<double>(engine::SaveStore::LoadString("msn1", "", "pow.dat").size());
  engine::SaveStore::SaveDouble("gold", 1.5, "pow.dat");
  engine::SaveStore::DeleteKey("crystal", "pow.dat");
  // A quick save point most of the time, a deep one (written into the file) now and then.
  const bool deep = i_size > 0 && (i_data[0] & 4);
  (void)engine::SaveStore::SavePoint(deep ? engine::SavePointKind::DEEP : engine::SavePointKind::QUICK);
  engine::SaveStore::Discard();
  return 0;
}

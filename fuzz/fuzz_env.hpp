#pragma once
// Once-per-process set-up shared by the fuzz targets: the shipped assets, a private data
// folder (removed at exit) and a quiet log, since every rejected input logs a line.
#include <sqlite3.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/log.hpp"
#include "engine/paths.hpp"

namespace rbfuzz {

inline const std::filesystem::path& Env() {
  static const std::filesystem::path dir = [] {
    engine::LogHub::SetStderrEnabled(false);
    engine::LogHub::SetFileSink({});
    engine::SetAssetDir(RB_ASSET_DIR);
    // A memory-backed folder where there is one: the targets that open SQLite files commit
    // on every write, and a sync there costs nothing.
    std::error_code shm;
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", shm)
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string pattern = (base / "rb-fuzz-XXXXXX").string();
    const char* made = mkdtemp(pattern.data());
    std::filesystem::path path = made != nullptr ? made : "rb-fuzz-data";
    engine::SetDataDir(path);
    return path;
  }();
  // Registered only once dir is built, so the clean-up runs before dir is destroyed.
  static const bool s_cleanup = [] {
    atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(Env(), ec);
    });
    return true;
  }();
  (void)s_cleanup;
  return dir;
}

// For the targets that open SQLite files: page buffers of SQLite's own instead of one
// (sanitized, slow) allocation per page, a small per-connection lookaside (cleared on every
// open) and no memory statistics. Call before anything opens a database.
inline void FastSqlite() {
  static const bool s_done = [] {
    static uint64_t s_pages[1024 * (4096 + 256) / sizeof(uint64_t)];
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_config(SQLITE_CONFIG_PAGECACHE, s_pages, 4096 + 256, 1024);
    sqlite3_config(SQLITE_CONFIG_LOOKASIDE, 128, 64);
    return true;
  }();
  (void)s_done;
}

inline std::string_view AsText(const uint8_t* i_data, size_t i_size) {
  return {reinterpret_cast<const char*>(i_data), i_size};
}

// Takes raw bytes off the front of the input for a value of type T (zero when short).
template <class T>
T Take(std::string_view& io_bytes) {
  T value{};
  const size_t n = io_bytes.size() < sizeof(T) ? io_bytes.size() : sizeof(T);
  std::memcpy(&value, io_bytes.data(), n);
  io_bytes.remove_prefix(n);
  return value;
}

}  // namespace rbfuzz

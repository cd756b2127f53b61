// Arbitrary bytes as "prefs.db": the preferences store must read what it can, keep the
// defaults for the rest, and still take a write and save it, whatever the file holds.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "fuzz_env.hpp"

namespace {

// Keys the game reads, and a few of no one's.
constexpr std::string_view kKeys[] = {"sysString", "rage_cooltime", "msn_0_clearcount", "msn_0_iscleared",
                                      "lv_0", "rc_cnt_0", "rc_col_0", "touchCount", "", "key"};

void ClearFolder(const std::filesystem::path& i_dir) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(i_dir, ec)) std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  rbfuzz::FastSqlite();
  const std::filesystem::path& dir = rbfuzz::Env();
  // Copies of the file made on every open would only slow the run down.
  static const bool s_noBackups = [] {
    engine::SaveStore::SetAutoBackup(false);
    return true;
  }();
  (void)s_noBackups;
  engine::PlayerPrefs::Close();
  ClearFolder(dir);
  std::string_view bytes = rbfuzz::AsText(i_data, i_size);
  const auto mode = rbfuzz::Take<uint8_t>(bytes);
  std::ofstream(dir / engine::PlayerPrefs::kFileName, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

  volatile double sink = 0;
  for (std::string_view key : kKeys) {
    sink = sink + engine::PlayerPrefs::GetInt(key, 1) + static_cast<double>(engine::PlayerPrefs::GetFloat(key, 2.f));
    sink = sink + static_cast<double>(engine::PlayerPrefs::GetString(key, "x").size());
    sink = sink + (engine::PlayerPrefs::HasKey(key) ? 1 : 0);
  }
  // Half the inputs also write: over a damaged file the store must move it aside and save.
  if (mode & 1) {
    engine::PlayerPrefs::SetInt("touchCount", 7);
    engine::PlayerPrefs::SetString("sysString", "5249000000000000000");
    if (mode & 2) engine::PlayerPrefs::DeleteKey("rage_cooltime");
    engine::PlayerPrefs::Save();
    if (engine::PlayerPrefs::GetInt("touchCount", 0) != 7) __builtin_trap();
  }
  engine::PlayerPrefs::Close();
  return 0;
}

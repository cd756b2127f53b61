#pragma once
// Once-per-process set-up shared by the fuzz targets: the shipped assets, a private data
// folder (removed at exit) and a quiet log, since every rejected input logs a line.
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
    std::string pattern = (std::filesystem::temp_directory_path() / "rb-fuzz-XXXXXX").string();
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

#pragma once
// Where the game reads its shipped assets and writes everything it saves.
// The front end sets both at start-up; tests point the data folder at a fresh temporary one.
#include <filesystem>

namespace engine {

const std::filesystem::path& AssetDir();
void SetAssetDir(const std::filesystem::path& i_dir);

// Every file the game writes lives here (saves, preferences, logs, services).
const std::filesystem::path& DataDir();
void SetDataDir(const std::filesystem::path& i_dir);

}  // namespace engine

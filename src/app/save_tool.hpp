#pragma once
// --export-save FILE and --import-save FILE: the saved game of a data folder to a file and
// back, without starting the game. Exit 0 when done, 1 with one line saying why not.
#include <filesystem>

namespace rb {

int ExportSave(const std::filesystem::path& i_dataDir, const std::filesystem::path& i_file);
int ImportSave(const std::filesystem::path& i_dataDir, const std::filesystem::path& i_file);

}  // namespace rb

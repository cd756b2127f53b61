/*
 * Runs the saved-game export and import as one-shot commands. Both take the same path: UseFolder
 * settles the data folder, SaveTransfer does the work, and Report closes the stores and turns the
 * Result into one line of output and the exit code.
 */
#include "app/save_tool.hpp"

#include <cstdio>
#include <string>

#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/save_store.hpp"
#include "player/save_transfer.hpp"

namespace rb {

namespace {

bool UseFolder(const std::filesystem::path& i_dataDir) {
  // With an error_code, a path that cannot be examined counts as no folder instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_directory(i_dataDir, ec)) {
    std::fprintf(stderr, "rockbreaker: there is no data folder \"%s\" (choose one with --data-dir DIR)\n",
                 i_dataDir.string().c_str());
    return false;
  }
  engine::LogHub::SetStderrEnabled(false);
  // Also finishes an import a stopped run left half done.
  engine::SetDataDir(i_dataDir);
  return true;
}

int Report(const SaveTransfer::Result& i_result) {
  engine::SaveStore::CloseAll();
  if (!i_result.ok) {
    std::fprintf(stderr, "rockbreaker: %s\n", i_result.message.c_str());
    return 1;
  }
  std::printf("%s\n", i_result.message.c_str());
  return 0;
}

}  // namespace

int ExportSave(const std::filesystem::path& i_dataDir, const std::filesystem::path& i_file) {
  if (!UseFolder(i_dataDir)) return 1;
  return Report(SaveTransfer::ExportToFile(i_file));
}

int ImportSave(const std::filesystem::path& i_dataDir, const std::filesystem::path& i_file) {
  if (!UseFolder(i_dataDir)) return 1;
  SaveTransfer::Result result = SaveTransfer::ImportFile(i_file);
  // A failed import keeps its message as it is, since Report prints it as the reason.
  if (result.ok) result.message = "saved game imported into " + i_dataDir.string() + "; " + result.message;
  return Report(result);
}

}  // namespace rb

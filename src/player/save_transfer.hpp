#pragma once
// SaveTransfer: the player's whole game as one file or one text code, and back.
//
// Export writes every save file and the preferences into one bundle (after saving what is
// pending). Import checks everything before it changes anything: the bundle's format,
// version and checksum, that each file is a save file of ours, and that every value a game
// could hold is in range (amounts finite and not negative, levels and counts within what
// the game reaches). Then it keeps the current game as "backup-YYYYMMDD-HHMMSS.rbsave" in
// the data folder and replaces the files in one step. A bad import changes nothing and
// says why. The caller reloads the game afterwards (the window restarts its session; the
// command line imports before the game starts).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/save_bundle.hpp"

namespace rb {

class SaveTransfer {
 public:
  static constexpr const char* kFileExtension = ".rbsave";

  struct Result {
    bool ok = false;
    std::string message;  // why it failed, or what was done
  };

  // "rockbreaker-YYYYMMDD-HHMMSS.rbsave": a name for an export made now.
  static std::string ExportFileName();

  // The save files that travel with a game.
  static const std::vector<std::string>& FileNames();

  // The bundle of the data folder's game.
  static Result Export(std::string& o_bundle);
  static Result ExportToFile(const std::filesystem::path& i_file);
  static Result ExportToCode(std::string& o_code);

  // A bundle's bytes or a text code. With i_now the files are replaced at once (nothing of
  // the game may be running); without, they are staged and replaced at the next start, so
  // a running game can be stopped and started again on them.
  static Result Import(std::string_view i_bundleOrCode, bool i_now = true);
  static Result ImportFile(const std::filesystem::path& i_file, bool i_now = true);

  // Why these files cannot be a game of ours; empty when they can.
  static std::string Check(const std::vector<engine::SaveBundle::File>& i_files);
};

}  // namespace rb

#pragma once
// SaveBundle: every save file of the data folder in one file, for moving a game to another
// machine. The bundle is itself a small SQLite database (tables "meta" and "files") holding
// each file's bytes, a format version and a checksum; as text it is the prefix "RBSAVE1:"
// and the base64 of the zlib-compressed bundle, short enough to copy and paste.
//
// Installing a bundle replaces the files in one step: the new files are written and synced
// into a staging folder, a marker lists them, then each is renamed into place and the marker
// removed. A run stopped half way finishes the move at the next start (FinishPendingInstall),
// so the folder never holds half of one game and half of another.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SaveBundle {
 public:
  static constexpr int kFormatVersion = 1;
  static constexpr std::string_view kFormatName = "rockbreaker-save";
  static constexpr std::string_view kCodePrefix = "RBSAVE1:";
  static constexpr const char* kStagingFolder = "import.staging";
  static constexpr const char* kMarkerName = "import.pending";
  // Nothing we write comes near this; a larger input is refused before it is unpacked.
  static constexpr std::size_t kMaxBytes = std::size_t{64} * 1024 * 1024;

  struct File {
    std::string name;
    std::string bytes;
  };

  // The bundle's bytes for these files (names unique, plain file names).
  static std::string Pack(const std::vector<File>& i_files);
  // The files of a bundle; false with the reason for anything that is not a whole bundle of
  // this format: not one of ours, a newer version, a checksum that does not match.
  static bool Unpack(std::string_view i_bundle, std::vector<File>& o_files, std::string& o_error);

  // The text form of a bundle, and back (surrounding blanks and line breaks are ignored).
  static std::string ToCode(std::string_view i_bundle);
  static bool FromCode(std::string_view i_code, std::string& o_bundle, std::string& o_error);
  // Text that starts like a code (after blanks).
  static bool LooksLikeCode(std::string_view i_text);

  // One stored value of a save file (the kv table of the save store and preferences).
  struct Value {
    std::string key;
    int type = 0;  // engine::SaveType's code
    int64_t integer = 0;
    double real = 0.0;
    std::string text;
  };
  // The values of a save file's bytes; false when they are no save file of ours.
  static bool ReadValues(std::string_view i_fileBytes, std::vector<Value>& o_values, std::string& o_error);

  // Moves the files into the data folder in one step (see above), and removes the files of
  // i_remove (save files the new game does not have); false, changing nothing in the
  // folder's files, when staging fails.
  static bool Install(const std::vector<File>& i_files, const std::vector<std::string>& i_remove,
                      std::string& o_error);
  // The first half of Install: staged and marked, moved in by the next FinishPendingInstall
  // (the next start, or the next SetDataDir), so a running game can never write over them.
  static bool Stage(const std::vector<File>& i_files, const std::vector<std::string>& i_remove,
                    std::string& o_error);
  static bool HasPendingInstall();
  // Completes an install a stopped run left half done; call before any save file is opened.
  static void FinishPendingInstall();

  // CRC-32 of the names and contents, in name order.
  static uint32_t Checksum(const std::vector<File>& i_files);
  static std::string Base64Encode(std::string_view i_bytes);
  static bool Base64Decode(std::string_view i_text, std::string& o_bytes);
};

}  // namespace engine

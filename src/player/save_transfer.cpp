/*
 * Packs the save files of the data folder into one bundle and installs such a bundle in their
 * place. The exports to a file and to a code both build on Export, and ImportFile only reads bytes
 * for Import. Import decodes, unpacks and checks first, then uses Export again to back up the
 * current game, and only after that touches the save files. FileNames is the list that export,
 * check and removal share, so the three agree on what a game consists of.
 */
#include "player/save_transfer.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"

namespace rb {

namespace {

namespace fs = std::filesystem;
using engine::SaveBundle;

bool EndsWith(std::string_view i_text, std::string_view i_end) {
  return i_text.size() >= i_end.size() && i_text.substr(i_text.size() - i_end.size()) == i_end;
}

// Empty text is not a number here, which keeps a bare "merc" from matching the numbered keys in
// RangeOf.
bool AllDigits(std::string_view i_text) {
  return !i_text.empty() && std::all_of(i_text.begin(), i_text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The range a value of a game could hold; false when the key has no rule beyond finiteness.
bool RangeOf(std::string_view i_file, std::string_view i_key, double& o_min, double& o_max) {
  // The outputs are written only when a rule matches, so the caller must look at the result before
  // using them. Rules depend on the file as well as the key: "gold" is bounded in pow.dat and
  // nowhere else.
  if (i_file == "pow.dat") {
    if (i_key == "gold" || i_key == "crystal" || i_key == "rebirthCoin") {
      o_min = 0.0;
      // This is the largest finite double, so for these amounts the rule in effect only rejects
      // negative numbers.
      o_max = 1.7976931348623157e308;
      return true;
    }
    if (EndsWith(i_key, "_level")) {
      o_min = 1.0;
      o_max = 100000.0;
      return true;
    }
    if (EndsWith(i_key, "_exp") || i_key == "rewardCoolTime") {
      o_min = 0.0;
      o_max = 1e30;
      return true;
    }
    if (EndsWith(i_key, "_skCount")) {
      o_min = 0.0;
      o_max = 10000.0;
      return true;
    }
  }
  // The prefix test has to come before substr(4), which throws when the key is shorter than four
  // characters. "merc12" matches, while "merc" and "merc_1" do not.
  if (i_file == "merc.dat" && i_key.substr(0, 4) == "merc" && AllDigits(i_key.substr(4))) {
    o_min = -1.0;
    o_max = 100000.0;
    return true;
  }
  if (i_file == "buf.dat" && EndsWith(i_key, "time")) {
    o_min = -1.0;
    o_max = 1e7;
    return true;
  }
  return false;
}

// Local time in a fixed width of 15 characters, without spaces or colons, so it can go into a file
// name and names sort by time.
std::string Stamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

bool ReadFile(const fs::path& i_path, std::string& o_bytes, std::size_t i_max) {
  std::error_code ec;
  const auto size = fs::file_size(i_path, ec);
  // The size is tested before anything is read, so an oversized file is turned away without being
  // loaded into memory.
  if (ec || size > i_max) return false;
  std::ifstream in(i_path, std::ios::binary);
  if (!in) return false;
  o_bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return static_cast<bool>(in) || in.eof();
}

// Everything pending reaches the files, and no connection holds them open.
void SettleFiles() {
  // A deep save point writes every change (the preferences' too) into the files, then closes.
  engine::SaveStore::CloseAll();
}

}  // namespace

std::string SaveTransfer::ExportFileName() { return "rockbreaker-" + Stamp() + kFileExtension; }

// A name added here is exported, accepted by Check and, when an imported bundle lacks it, removed
// by Import. A file in a bundle that is not listed here makes the whole import fail.
const std::vector<std::string>& SaveTransfer::FileNames() {
  static const std::vector<std::string> s_names{"pow.dat", "buf.dat", "cth.dat", "merc.dat", "msn.dat",
                                                "ach.dat", "art.dat", "store.dat", "prefs.db"};
  return s_names;
}

SaveTransfer::Result SaveTransfer::Export(std::string& o_bundle) {
  // Must come before the files are read, otherwise changes still pending would be absent from the
  // bundle.
  SettleFiles();
  std::vector<SaveBundle::File> files;
  for (const std::string& name : FileNames()) {
    const fs::path path = engine::DataDir() / name;
    std::error_code ec;
    // A game need not have written all of its files yet, so a missing one is left out. A file that
    // exists but cannot be read stops the export, because the bundle would otherwise be silently
    // incomplete.
    if (!fs::exists(path, ec)) continue;
    SaveBundle::File file{name, {}};
    if (!ReadFile(path, file.bytes, SaveBundle::kMaxBytes)) return {false, "cannot read " + name};
    files.push_back(std::move(file));
  }
  if (files.empty()) return {false, "there is no saved game to export yet"};
  o_bundle = SaveBundle::Pack(files);
  if (o_bundle.empty()) return {false, "the saved game could not be packed"};
  return {true, std::to_string(files.size()) + " save files"};
}

SaveTransfer::Result SaveTransfer::ExportToFile(const fs::path& i_file) {
  std::string bundle;
  Result result = Export(bundle);
  if (!result.ok) return result;
  // The bundle goes to a neighbouring temporary file first and is then renamed over the target, so
  // a failed write leaves an earlier export under that name as it was.
  const fs::path temp = i_file.string() + ".tmp";
  {
    // The inner scope closes the stream before the rename, so the file is no longer open for
    // writing when it takes its final name.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(bundle.data(), static_cast<std::streamsize>(bundle.size()));
    if (!out) {
      std::error_code ec;
      fs::remove(temp, ec);
      return {false, "cannot write " + i_file.string()};
    }
  }
  std::error_code ec;
  fs::rename(temp, i_file, ec);
  if (ec) return {false, "cannot write " + i_file.string() + ": " + ec.message()};
  return {true, "saved game exported to " + i_file.string()};
}

SaveTransfer::Result SaveTransfer::ExportToCode(std::string& o_code) {
  std::string bundle;
  Result result = Export(bundle);
  if (!result.ok) return result;
  o_code = SaveBundle::ToCode(bundle);
  if (o_code.empty()) return {false, "the saved game could not be packed"};
  return {true, "saved game exported as a code"};
}

// Works on the unpacked files in memory and stops at the first problem, returning its text. It
// reads nothing from the data folder, so Import can call it before anything has changed.
std::string SaveTransfer::Check(const std::vector<SaveBundle::File>& i_files) {
  if (i_files.empty()) return "the saved game holds no save files";
  const std::vector<std::string>& known = FileNames();
  bool hasWallet = false;
  for (const SaveBundle::File& file : i_files) {
    if (std::find(known.begin(), known.end(), file.name) == known.end()) {
      return "the saved game holds a file the game does not use (" + file.name + ")";
    }
    hasWallet = hasWallet || file.name == "pow.dat";
    std::vector<SaveBundle::Value> values;
    std::string why;
    if (!SaveBundle::ReadValues(file.bytes, values, why)) return file.name + " is not a save file (" + why + ")";
    for (const SaveBundle::Value& value : values) {
      double number = 0.0;
      // Types 2 and 3 carry their number in real, type 1 in integer, and other types are not
      // range-checked. Finiteness needs its own test because NaN compares false against both
      // bounds and would pass the range check.
      if (value.type == 2 || value.type == 3) {
        number = value.real;
        if (!std::isfinite(number)) return file.name + " holds an impossible value under \"" + value.key + "\"";
      } else if (value.type == 1) {
        number = static_cast<double>(value.integer);
      } else {
        continue;
      }
      double lo = 0.0;
      double hi = 0.0;
      // For example, a key ending in "_level" in pow.dat passes with 1 and with 100000 but fails
      // with 0. A key without a rule passes with any finite number.
      if (RangeOf(file.name, value.key, lo, hi) && (number < lo || number > hi)) {
        return file.name + " holds an impossible value under \"" + value.key + "\"";
      }
    }
  }
  if (!hasWallet) return "the saved game has no player record (pow.dat)";
  return {};
}

// Every return above the backup leaves the data folder's save files unreplaced. Keep new checks
// there, ahead of the Install or Stage call, so that a rejected bundle costs the player nothing.
SaveTransfer::Result SaveTransfer::Import(std::string_view i_bundleOrCode, bool i_now) {
  std::string bundle;
  std::string why;
  if (SaveBundle::LooksLikeCode(i_bundleOrCode)) {
    if (!SaveBundle::FromCode(i_bundleOrCode, bundle, why)) return {false, why};
  } else {
    bundle = std::string(i_bundleOrCode);
  }
  std::vector<SaveBundle::File> files;
  if (!SaveBundle::Unpack(bundle, files, why)) return {false, why};
  const std::string problem = Check(files);
  if (!problem.empty()) return {false, problem};

  // The game that is replaced stays within reach.
  const fs::path backup = engine::DataDir() / ("backup-" + Stamp() + kFileExtension);
  std::string current;
  const Result exported = Export(current);
  // In a data folder without a game Export reports failure because there is nothing to keep; the
  // import then goes on and its message is just "imported". Once there is a current game, a backup
  // that cannot be written ends the import.
  if (exported.ok) {
    std::ofstream out(backup, std::ios::binary | std::ios::trunc);
    out.write(current.data(), static_cast<std::streamsize>(current.size()));
    if (!out) return {false, "cannot keep a backup of the current game, so nothing was changed"};
  }
  SettleFiles();
  // Files the bundle lacks must go, or leftovers of the old game would mix with the new one. A
  // bundle with only pow.dat and prefs.db lists the other seven names here, and the journal makes
  // eight.
  std::vector<std::string> remove;
  for (const std::string& name : FileNames()) {
    const bool carried =
        std::any_of(files.begin(), files.end(), [&name](const SaveBundle::File& f) { return f.name == name; });
    if (!carried) remove.push_back(name);
  }
  // Whatever the save journal still holds belongs to the replaced game.
  remove.push_back(engine::SaveStore::kJournalName);
  if (!(i_now ? SaveBundle::Install(files, remove, why) : SaveBundle::Stage(files, remove, why))) return {false, why};
  // Staged files have not replaced anything yet, so the preferences are read again only after an
  // immediate install.
  if (i_now) engine::PlayerPrefs::Reload();
  engine::Log("SaveTransfer : imported " + std::to_string(files.size()) + " save files");
  return {true, exported.ok ? "the current game was kept as " + backup.filename().string() : "imported"};
}

SaveTransfer::Result SaveTransfer::ImportFile(const fs::path& i_file, bool i_now) {
  std::string bytes;
  // The file may hold bundle bytes or a text code; Import tells them apart. The limit is therefore
  // twice that of a single save file in Export.
  if (!ReadFile(i_file, bytes, SaveBundle::kMaxBytes * 2)) return {false, "cannot read " + i_file.string()};
  return Import(bytes, i_now);
}

}  // namespace rb

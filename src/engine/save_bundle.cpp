/*
 * Packs named save files into one SQLite image, reads such an image back, and carries it as
 * pasteable text or into the data folder. Pack stores the files with a format name, version and
 * checksum, and Unpack accepts them only when all three hold. ToCode and FromCode wrap the image
 * in a length, zlib and base64. Installing has two halves: Stage writes the files aside and then
 * creates a marker, and FinishPendingInstall moves what the marker lists. The state between the
 * halves is on disk, so a later run can finish a move that was cut off.
 */
#include "engine/save_bundle.hpp"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/storage_db.hpp"

namespace engine {

namespace {

namespace fs = std::filesystem;

// sqlite3_close refuses while a statement is open, so each Statement below is declared after its
// Db and is destroyed before it.
struct DbCloser {
  void operator()(sqlite3* i_db) const { sqlite3_close(i_db); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;

// The length is given because the header's sixteenth byte is a zero, where a view made from the
// bare literal would stop.
constexpr std::string_view kSqliteHeader{"SQLite format 3\0", 16};

// Neither a slash nor a newline passes, so an accepted name is one entry directly inside a folder
// and one line of the install marker.
bool PlainName(std::string_view i_name) {
  if (i_name.empty() || i_name.size() > 64 || i_name == "." || i_name == "..") return false;
  return std::all_of(i_name.begin(), i_name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
  });
}

// A read-only database over a copy of i_bytes; none when they are no SQLite database.
Db OpenImage(std::string_view i_bytes, std::string& o_error) {
  // The size test also keeps the header bytes changed below inside the copy.
  if (i_bytes.size() < 512 || i_bytes.substr(0, kSqliteHeader.size()) != kSqliteHeader) {
    o_error = "not a database";
    return nullptr;
  }
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
    // A failed open can still hand back a connection, which has to be closed.
    sqlite3_close(raw);
    o_error = "out of memory";
    return nullptr;
  }
  Db db(raw);
  // The buffer comes from SQLite's own allocator because FREEONCLOSE passes ownership to SQLite,
  // which frees it with the connection, or at once when sqlite3_deserialize fails. It must not be
  // freed here after that call.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(i_bytes.size()));
  if (copy == nullptr) {
    o_error = "out of memory";
    return nullptr;
  }
  std::memcpy(copy, i_bytes.data(), i_bytes.size());
  // A file last written in WAL mode says so in its header; a memory image must read it as a
  // plain database (its WAL was folded in before the file was taken).
  if (copy[18] == 2) copy[18] = 1;
  if (copy[19] == 2) copy[19] = 1;
  const auto size = static_cast<sqlite3_int64>(i_bytes.size());
  if (sqlite3_deserialize(db.get(), "main", copy, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    o_error = "not a database";
    return nullptr;
  }
  Statement check(db.get(), "PRAGMA quick_check");
  // A sound database gives the single row "ok"; otherwise the first row describes a problem, so
  // one step is enough.
  if (!check.Ok() || check.Step() != SQLITE_ROW ||
      std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0))) != "ok") {
    o_error = "a damaged database";
    return nullptr;
  }
  return db;
}

// The text is fetched before its length because fetching may convert the value, and the length
// must be that of the converted text. SQL NULL becomes an empty string.
std::string ColumnText(sqlite3_stmt* i_stmt, int i_column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(i_stmt, i_column));
  return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(i_stmt, i_column)))
                         : std::string();
}

// SQLite gives a null pointer for a zero-length blob, so an empty file comes back as an empty
// string, just as NULL does.
std::string ColumnBlob(sqlite3_stmt* i_stmt, int i_column) {
  const void* blob = sqlite3_column_blob(i_stmt, i_column);
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(i_stmt, i_column));
  return blob != nullptr ? std::string(static_cast<const char*>(blob), size) : std::string();
}

// Always eight digits, so checksums can be compared as text: 0x1a2b becomes "00001a2b".
std::string Hex(uint32_t i_value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%08x", i_value);
  return buffer;
}

// Written and synced before it counts, so a crash never leaves a short file in its place.
bool WriteSynced(const fs::path& i_path, std::string_view i_bytes) {
  const int fd = ::open(i_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  // One write may take only part of the bytes, so the loop goes on from where it stopped. A
  // failure leaves the partial file behind for the caller to remove.
  while (done < i_bytes.size()) {
    const ssize_t n = ::write(fd, i_bytes.data() + done, i_bytes.size() - done);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  const bool synced = ::fsync(fd) == 0;
  // close comes first in the condition so that the descriptor is released even when the sync
  // failed.
  return ::close(fd) == 0 && synced;
}

// Syncing a file does not make its folder entry durable; new names and renames need the folder
// synced as well. This is best effort, and a failure is not reported.
void SyncFolder(const fs::path& i_dir) {
  const int fd = ::open(i_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

// What SQLite may keep beside a database; stale ones would be replayed into the new file.
void RemoveCompanions(const fs::path& i_file) {
  std::error_code ec;
  for (const char* suffix : {"-wal", "-shm", "-journal"}) fs::remove(i_file.string() + suffix, ec);
  // Numbered backups of the replaced file go too, so no copy from the old game stays beside the
  // new file. Most of these names may not exist, hence the ignored error.
  for (int k = 1; k <= 9; ++k) fs::remove(i_file.string() + ".bak" + std::to_string(k), ec);
}

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

}  // namespace

// Files are taken in name order, so the caller's order does not matter: Pack sums them as given,
// while Unpack sums them as the query returns them. Sorting pointers avoids copying the contents.
uint32_t SaveBundle::Checksum(const std::vector<File>& i_files) {
  std::vector<const File*> sorted;
  for (const File& file : i_files) sorted.push_back(&file);
  std::sort(sorted.begin(), sorted.end(), [](const File* a, const File* b) { return a->name < b->name; });
  uLong crc = crc32(0L, Z_NULL, 0);
  for (const File* file : sorted) {
    // The extra byte is the name's terminating zero. It separates name from contents, so "a"
    // holding "bc" and "ab" holding "c" feed different bytes to the sum.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(file->name.data()), static_cast<uInt>(file->name.size() + 1));
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(file->bytes.data()), file->bytes.size());
  }
  return static_cast<uint32_t>(crc);
}

// Builds the database in memory and returns its image, or an empty string on any failure. Two
// files with the same name count as a failure, because the name is the primary key.
std::string SaveBundle::Pack(const std::vector<File>& i_files) {
  sqlite3* raw = nullptr;
  if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
    sqlite3_close(raw);
    return {};
  }
  Db db(raw);
  if (sqlite3_exec(db.get(),
                   "CREATE TABLE meta(key TEXT PRIMARY KEY NOT NULL, value TEXT NOT NULL);"
                   "CREATE TABLE files(name TEXT PRIMARY KEY NOT NULL, bytes BLOB NOT NULL);",
                   nullptr, nullptr, nullptr) != SQLITE_OK) {
    return {};
  }
  Statement meta(db.get(), "INSERT INTO meta(key, value) VALUES(?1, ?2)");
  const std::pair<std::string, std::string> rows[] = {{"format", std::string(kFormatName)},
                                                       {"version", std::to_string(kFormatVersion)},
                                                       {"checksum", Hex(Checksum(i_files))}};
  for (const auto& [key, value] : rows) {
    meta.BindText(1, key);
    meta.BindText(2, value);
    if (meta.Step() != SQLITE_DONE) return {};
    // A statement that has been stepped must be reset before new values can be bound to it.
    meta.Reset();
  }
  Statement insert(db.get(), "INSERT INTO files(name, bytes) VALUES(?1, ?2)");
  for (const File& file : i_files) {
    insert.BindText(1, file.name);
    insert.BindBlob(2, file.bytes);
    if (insert.Step() != SQLITE_DONE) return {};
    insert.Reset();
  }
  sqlite3_int64 size = 0;
  unsigned char* image = sqlite3_serialize(db.get(), "main", &size, 0);
  if (image == nullptr) return {};
  std::string out(reinterpret_cast<const char*>(image), static_cast<std::size_t>(size));
  // The image is a separate allocation owned by this function, so it is freed once copied.
  sqlite3_free(image);
  return out;
}

// The checks run from cheap to costly: size before the image is copied, then format and version
// before any file is read, and the checksum last, over everything read. Each failure sets its own
// message.
bool SaveBundle::Unpack(std::string_view i_bundle, std::vector<File>& o_files, std::string& o_error) {
  o_files.clear();
  if (i_bundle.size() > kMaxBytes) {
    o_error = "the file is too large to be a saved game";
    return false;
  }
  std::string why;
  Db db = OpenImage(i_bundle, why);
  if (db == nullptr) {
    o_error = "not a Rockbreaker saved game (" + why + ")";
    return false;
  }
  std::map<std::string, std::string, std::less<>> meta;
  {
    Statement st(db.get(), "SELECT key, value FROM meta");
    if (!st.Ok()) {
      o_error = "not a Rockbreaker saved game";
      return false;
    }
    while (st.Step() == SQLITE_ROW) meta[ColumnText(st.Get(), 0)] = ColumnText(st.Get(), 1);
  }
  // Looking up an absent key yields an empty text, which fails this test, and likewise the version
  // parse below.
  if (meta["format"] != kFormatName) {
    o_error = "not a Rockbreaker saved game";
    return false;
  }
  int version = 0;
  const std::string& versionText = meta["version"];
  // The whole text must be a number of at least 1: "2x" stops before the end and is refused, as
  // are "" and "0". Older versions down to 1 are accepted.
  const auto [end, ec] = std::from_chars(versionText.data(), versionText.data() + versionText.size(), version);
  if (ec != std::errc{} || end != versionText.data() + versionText.size() || version < 1) {
    o_error = "the saved game has no readable version";
    return false;
  }
  if (version > kFormatVersion) {
    o_error = "the saved game was made by a newer version of the game";
    return false;
  }
  Statement st(db.get(), "SELECT name, bytes FROM files ORDER BY name");
  if (!st.Ok()) {
    o_error = "not a Rockbreaker saved game";
    return false;
  }
  while (st.Step() == SQLITE_ROW) {
    File file{ColumnText(st.Get(), 0), ColumnBlob(st.Get(), 1)};
    // Names are checked on reading because they later become paths in the data folder.
    if (!PlainName(file.name)) {
      o_error = "the saved game names a file that is not a save file";
      return false;
    }
    o_files.push_back(std::move(file));
  }
  if (meta["checksum"] != Hex(Checksum(o_files))) {
    o_files.clear();
    o_error = "the saved game is damaged (its checksum does not match)";
    return false;
  }
  return true;
}

// Each three bytes become four characters of six bits, and a remainder is padded with '='. "M"
// (0x4D) is shifted to 0x4D0000, whose top six-bit groups are 19 and 16, giving "TQ==".
std::string SaveBundle::Base64Encode(std::string_view i_bytes) {
  std::string out;
  out.reserve((i_bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  // Written as i + 2 < size because size - 2 would wrap around for inputs shorter than two bytes.
  for (; i + 2 < i_bytes.size(); i += 3) {
    const uint32_t n = (static_cast<uint32_t>(static_cast<unsigned char>(i_bytes[i])) << 16) |
                       (static_cast<uint32_t>(static_cast<unsigned char>(i_bytes[i + 1])) << 8) |
                       static_cast<uint32_t>(static_cast<unsigned char>(i_bytes[i + 2]));
    for (int s = 18; s >= 0; s -= 6) out.push_back(kBase64[(n >> s) & 63u]);
  }
  const std::size_t rest = i_bytes.size() - i;
  if (rest > 0) {
    uint32_t n = static_cast<uint32_t>(static_cast<unsigned char>(i_bytes[i])) << 16;
    if (rest == 2) n |= static_cast<uint32_t>(static_cast<unsigned char>(i_bytes[i + 1])) << 8;
    out.push_back(kBase64[(n >> 18) & 63u]);
    out.push_back(kBase64[(n >> 12) & 63u]);
    out.push_back(rest == 2 ? kBase64[(n >> 6) & 63u] : '=');
    out.push_back('=');
  }
  return out;
}

// Collects six bits per character and emits a byte whenever eight are held. For "TQ==", 19 and 16
// make 1232 with 12 bits; shifting right by 4 gives 77, "M", and the 4 spare bits are dropped. Old
// bits that overflow the buffer have already been emitted. Whitespace is skipped, so a code broken
// across lines still decodes, and absent padding is not an error.
bool SaveBundle::Base64Decode(std::string_view i_text, std::string& o_bytes) {
  o_bytes.clear();
  uint32_t buffer = 0;
  int bits = 0;
  bool padded = false;
  for (char c : i_text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      padded = true;
      continue;
    }
    if (padded) return false;  // data after the padding
    const char* at = std::strchr(kBase64, c);
    // strchr also matches the alphabet's terminating zero, so a zero character has to be refused
    // separately.
    if (at == nullptr || c == '\0') return false;
    buffer = (buffer << 6) | static_cast<uint32_t>(at - kBase64);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      o_bytes.push_back(static_cast<char>((buffer >> bits) & 0xFFu));
    }
  }
  return true;
}

// The code is the prefix followed by base64 of a four-byte length, high byte first, and the zlib
// data. A length of 4096 is stored as 00 00 10 00 and lets FromCode size its buffer. Returns an
// empty string when compression fails.
std::string SaveBundle::ToCode(std::string_view i_bundle) {
  uLongf size = compressBound(static_cast<uLong>(i_bundle.size()));
  std::string packed(4 + size, '\0');
  const auto length = static_cast<uint32_t>(i_bundle.size());
  for (int k = 0; k < 4; ++k) packed[static_cast<std::size_t>(k)] = static_cast<char>((length >> (24 - 8 * k)) & 0xFFu);
  if (compress2(reinterpret_cast<Bytef*>(packed.data() + 4), &size, reinterpret_cast<const Bytef*>(i_bundle.data()),
                static_cast<uLong>(i_bundle.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  // compress2 has replaced the upper bound in size with the real length, so the unused tail is cut
  // off.
  packed.resize(4 + size);
  return std::string(kCodePrefix) + Base64Encode(packed);
}

bool SaveBundle::LooksLikeCode(std::string_view i_text) {
  const std::size_t start = i_text.find_first_not_of(" \t\r\n");
  return start != std::string_view::npos && i_text.substr(start, kCodePrefix.size()) == kCodePrefix;
}

bool SaveBundle::FromCode(std::string_view i_code, std::string& o_bundle, std::string& o_error) {
  o_bundle.clear();
  const std::size_t start = i_code.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || i_code.substr(start, kCodePrefix.size()) != kCodePrefix) {
    o_error = "not a Rockbreaker save code";
    return false;
  }
  std::string packed;
  // Five bytes are the least that can hold the length and some compressed data.
  if (!Base64Decode(i_code.substr(start + kCodePrefix.size()), packed) || packed.size() < 5) {
    o_error = "the save code is cut short or mistyped";
    return false;
  }
  uint32_t length = 0;
  for (int k = 0; k < 4; ++k) length = (length << 8) | static_cast<unsigned char>(packed[static_cast<std::size_t>(k)]);
  // The length is checked before the buffer is sized, so a mistyped one cannot ask for a huge
  // allocation.
  if (length == 0 || length > kMaxBytes) {
    o_error = "the save code is cut short or mistyped";
    return false;
  }
  o_bundle.resize(length);
  uLongf size = length;
  // size goes in as the room available and comes out as the bytes written. Data that unpacks to
  // more than length fails the call, data that unpacks to less fails the comparison, and zlib's
  // own checksum catches altered contents.
  if (uncompress(reinterpret_cast<Bytef*>(o_bundle.data()), &size, reinterpret_cast<const Bytef*>(packed.data() + 4),
                 static_cast<uLong>(packed.size() - 4)) != Z_OK ||
      size != length) {
    o_bundle.clear();
    o_error = "the save code is cut short or mistyped";
    return false;
  }
  return true;
}

// Turns the kv table of one save file into typed values. After a failure o_values may still hold
// the rows read before the bad one, so it counts only when the result is true.
bool SaveBundle::ReadValues(std::string_view i_fileBytes, std::vector<Value>& o_values, std::string& o_error) {
  o_values.clear();
  std::string why;
  Db db = OpenImage(i_fileBytes, why);
  if (db == nullptr) {
    o_error = why;
    return false;
  }
  Statement st(db.get(), "SELECT key, type, value FROM kv");
  if (!st.Ok()) {
    o_error = "no table of saved values";
    return false;
  }
  while (st.Step() == SQLITE_ROW) {
    Value value;
    value.key = ColumnText(st.Get(), 0);
    value.type = sqlite3_column_int(st.Get(), 1);
    switch (value.type) {
      case 1:
      // Types 1 and 4 share the integer field, so value.type is what tells them apart afterwards.
      case 4: value.integer = sqlite3_column_int64(st.Get(), 2); break;
      case 2: {
        const std::optional<float> f = DecodeFloat(ColumnBlob(st.Get(), 2));
        if (!f) {
          o_error = "an unreadable number under \"" + value.key + "\"";
          return false;
        }
        value.real = static_cast<double>(*f);
        break;
      }
      case 3: {
        const std::optional<double> d = DecodeDouble(ColumnBlob(st.Get(), 2));
        if (!d) {
          o_error = "an unreadable number under \"" + value.key + "\"";
          return false;
        }
        value.real = *d;
        break;
      }
      case 5: value.text = ColumnText(st.Get(), 2); break;
      default: o_error = "a value of unknown type under \"" + value.key + "\""; return false;
    }
    o_values.push_back(std::move(value));
  }
  return true;
}

// The result tells whether staging succeeded; trouble while moving the files is only logged.
bool SaveBundle::Install(const std::vector<File>& i_files, const std::vector<std::string>& i_remove,
                         std::string& o_error) {
  if (!Stage(i_files, i_remove, o_error)) return false;
  FinishPendingInstall();
  return true;
}

bool SaveBundle::HasPendingInstall() {
  std::error_code ec;
  return fs::exists(DataDir() / kMarkerName, ec);
}

// Drops any earlier unfinished install, then writes the new files aside without touching the
// current game's files. Until the marker is in place, a stop leaves the old game as it was.
bool SaveBundle::Stage(const std::vector<File>& i_files, const std::vector<std::string>& i_remove,
                       std::string& o_error) {
  std::error_code ec;
  const fs::path data = DataDir();
  const fs::path staging = data / kStagingFolder;
  fs::remove_all(staging, ec);
  fs::remove(data / kMarkerName, ec);
  if (!fs::create_directories(staging, ec) && !fs::is_directory(staging)) {
    o_error = "cannot write to the data folder";
    return false;
  }
  // One name per line, with "-" before a file to delete: "prefs.db" is moved in, "-old.db" is
  // removed.
  std::string marker;
  for (const File& file : i_files) {
    if (!PlainName(file.name) || !WriteSynced(staging / file.name, file.bytes)) {
      fs::remove_all(staging, ec);
      o_error = "cannot write to the data folder (is the disk full?)";
      return false;
    }
    marker += file.name + "\n";
  }
  for (const std::string& name : i_remove) {
    // An unsuitable name to remove is skipped, whereas one among the files to install fails the
    // whole stage.
    if (PlainName(name)) marker += "-" + name + "\n";
  }
  // The staged names must be durable before the marker exists, or after a crash it could list
  // files that were lost.
  SyncFolder(staging);
  // From the marker on, the move is finished even by a later run.
  const fs::path markerTemp = data / (std::string(kMarkerName) + ".tmp");
  // The rename puts the marker in place whole or not at all. It returns nothing, so the comma
  // expression makes ec the tested value.
  if (!WriteSynced(markerTemp, marker) || (fs::rename(markerTemp, data / kMarkerName, ec), ec)) {
    fs::remove(markerTemp, ec);
    fs::remove_all(staging, ec);
    o_error = "cannot write to the data folder (is the disk full?)";
    return false;
  }
  SyncFolder(data);
  return true;
}

// Can be repeated after a stop at any point, since work already done is skipped. Files are
// replaced by rename, so a connection still open on one would go on using the old file; databases
// must be closed beforehand.
void SaveBundle::FinishPendingInstall() {
  std::error_code ec;
  const fs::path data = DataDir();
  const fs::path markerPath = data / kMarkerName;
  if (!fs::exists(markerPath, ec)) {
    fs::remove_all(data / kStagingFolder, ec);  // staged but never marked: the old game stays
    return;
  }
  std::ifstream in(markerPath);
  std::string name;
  while (std::getline(in, name)) {
    if (!name.empty() && name.front() == '-') {
      const std::string gone = name.substr(1);
      if (PlainName(gone)) {
        fs::remove(data / gone, ec);
        RemoveCompanions(data / gone);
      }
      continue;
    }
    if (!PlainName(name)) continue;
    const fs::path staged = data / kStagingFolder / name;
    if (!fs::exists(staged, ec)) continue;  // moved already by the run that stopped
    // Companions go before the move. In the other order a stop in between would leave the new
    // database beside an old log, and the next run would skip the file as already moved.
    RemoveCompanions(data / name);
    fs::rename(staged, data / name, ec);
    if (ec) LogError("SaveBundle : cannot move " + name + " into the data folder: " + ec.message());
  }
  in.close();
  // The moves must be durable before the marker goes, because without it no later run would repeat
  // them.
  SyncFolder(data);
  fs::remove(markerPath, ec);
  // A stop just before this leaves only the staging folder, which the unmarked case at the top
  // clears on the next call.
  fs::remove_all(data / kStagingFolder, ec);
  SyncFolder(data);
  Log("SaveBundle : imported saved game installed");
}

}  // namespace engine

#pragma once
// Text resources by engine path: "Tables/ObjInfo" reads assets/Tables/ObjInfo.tsv
// (or .xml, .json, .txt, in that order). A missing resource returns none and logs an
// error; nothing throws into game code. Prefab factories live in prefabs.hpp.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
 public:
  static std::optional<std::string> LoadText(std::string_view i_path);
  // Same lookup without the error line, for callers that probe.
  static std::optional<std::string> TryLoadText(std::string_view i_path);
  // A file's bytes read in one go; none when it cannot be opened.
  static std::optional<std::string> ReadWholeFile(const std::filesystem::path& i_file);
};

}  // namespace engine

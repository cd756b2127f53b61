#include "engine/resources.hpp"

#include <fstream>
#include <sstream>

#include "engine/log.hpp"
#include "engine/paths.hpp"

namespace engine {

std::optional<std::string> Resources::TryLoadText(std::string_view i_path) {
  std::string rel(i_path);
  for (char& c : rel)
    if (c == '\\') c = '/';
  if (rel.find("..") != std::string::npos) return std::nullopt;
  static constexpr const char* kExtensions[] = {"", ".tsv", ".xml", ".json", ".txt"};
  for (const char* ext : kExtensions) {
    std::filesystem::path file = AssetDir() / (rel + ext);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) continue;
    if (std::optional<std::string> text = ReadWholeFile(file)) return text;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::ReadWholeFile(const std::filesystem::path& i_file) {
  std::ifstream in(i_file, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  // Only a plain file's end is its size (a folder's may be any number).
  std::error_code ec;
  const std::streamoff size = std::filesystem::is_regular_file(i_file, ec) ? std::streamoff(in.tellg()) : -1;
  in.seekg(0);
  if (size <= 0 || !in) {
    // No size to go by (an empty or special file): as a stream.
    in.clear();
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
  }
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), size);
  text.resize(static_cast<size_t>(in.gcount()));
  // A file that grew meanwhile is read to its end.
  for (char c = 0; in.get(c);) text.push_back(c);
  return text;
}

std::optional<std::string> Resources::LoadText(std::string_view i_path) {
  auto text = TryLoadText(i_path);
  if (!text) LogError("Resources.Load : missing resource \"" + std::string(i_path) + "\"");
  return text;
}

}  // namespace engine

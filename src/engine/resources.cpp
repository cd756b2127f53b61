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
    std::ifstream in(file, std::ios::binary);
    if (!in) continue;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view i_path) {
  auto text = TryLoadText(i_path);
  if (!text) LogError("Resources.Load : missing resource \"" + std::string(i_path) + "\"");
  return text;
}

}  // namespace engine

#include "engine/paths.hpp"

#include "engine/save_bundle.hpp"

namespace engine {
namespace {
std::filesystem::path& AssetDirRef() {
  static std::filesystem::path dir = "assets";
  return dir;
}
std::filesystem::path& DataDirRef() {
  static std::filesystem::path dir = "data";
  return dir;
}
}  // namespace

const std::filesystem::path& AssetDir() { return AssetDirRef(); }
void SetAssetDir(const std::filesystem::path& i_dir) { AssetDirRef() = i_dir; }

const std::filesystem::path& DataDir() { return DataDirRef(); }
void SetDataDir(const std::filesystem::path& i_dir) {
  std::error_code ec;
  std::filesystem::create_directories(i_dir, ec);
  DataDirRef() = i_dir;
  // An imported game a stopped run left half moved in is finished before any file opens.
  SaveBundle::FinishPendingInstall();
}

}  // namespace engine

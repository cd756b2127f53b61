#include "support/temp_dir.hpp"

#include <unistd.h>

#include <atomic>
#include <string>
#include <system_error>

namespace rbtest {
namespace {
std::filesystem::path Base() {
#ifdef RB_BINARY_DIR
  return std::filesystem::path(RB_BINARY_DIR) / "test-tmp";
#else
  return std::filesystem::temp_directory_path() / "rockbreaker-test";
#endif
}
}  // namespace

TempDir::TempDir(std::string_view i_tag) {
  static std::atomic<unsigned> s_counter{0};
  // The process id keeps test programs that ctest runs side by side apart.
  for (;;) {
    _path = Base() / (std::string(i_tag) + "-" + std::to_string(::getpid()) + "-" +
                      std::to_string(s_counter++));
    std::error_code ec;
    std::filesystem::create_directories(_path.parent_path(), ec);
    if (std::filesystem::create_directory(_path, ec)) break;  // false when it already exists
    if (ec) break;  // give up on a folder that cannot be made; the test will say so
  }
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(_path, ec);
}

}  // namespace rbtest

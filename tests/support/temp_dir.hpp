#pragma once
// A fresh, empty folder for the life of the object, removed with everything in it afterwards.
#include <filesystem>
#include <string_view>

namespace rbtest {

class TempDir {
 public:
  explicit TempDir(std::string_view i_tag = "test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

}  // namespace rbtest

#pragma once
// The world fixture plus a helper for tables read from a path.
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/world_fixture.hpp"

namespace rbtest {

class DataTest : public WorldFixture {
 protected:
  // A text file in the test's data folder.
  std::filesystem::path WriteFile(const std::string& i_name, const std::string& i_text) const {
    const auto path = dataDir() / i_name;
    std::filesystem::create_directories(path.parent_path());
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    if (file != nullptr) {
      std::fwrite(i_text.data(), 1, i_text.size(), file);
      std::fclose(file);
    }
    return path;
  }
};

}  // namespace rbtest

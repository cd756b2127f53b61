#include <cstdio>
#include <string_view>

#include "engine/log.hpp"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--has-window") return 1;
  }
  std::puts("Rockbreaker: the battle is not built yet.");
  return 0;
}

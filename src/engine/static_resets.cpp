#include "engine/static_resets.hpp"

#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& Resets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}
}  // namespace

bool StaticResets::Register(std::function<void()> i_reset) {
  Resets().push_back(std::move(i_reset));
  return true;
}

void StaticResets::RunAll() {
  // By index: a reset may register another (a template first used inside a reset).
  for (std::size_t i = 0; i < Resets().size(); ++i) {
    auto reset = Resets()[i];
    reset();
  }
}

}  // namespace engine

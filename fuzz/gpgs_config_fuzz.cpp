// GPGSIds::LoadFromText ("Config/GameServices") on any bytes: a text that is refused keeps
// the identifiers as they were; one that is taken leaves every board with an identifier,
// and the board names resolve to them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_env.hpp"
#include "player/social_manager.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  rbfuzz::Env();
  rb::GPGSIds::Reset();
  const std::string before = rb::GPGSIds::leaderboard_level() + "\n" + rb::GPGSIds::leaderboard_mission();
  const bool taken = rb::GPGSIds::LoadFromText(rbfuzz::AsText(i_data, i_size));
  const std::string after = rb::GPGSIds::leaderboard_level() + "\n" + rb::GPGSIds::leaderboard_mission();
  if (!taken && before != after) __builtin_trap();
  if (rb::GPGSIds::Resolve(rb::GPGSIds::kLeaderboardLevel) != rb::GPGSIds::leaderboard_level()) __builtin_trap();
  if (rb::GPGSIds::Resolve(rb::GPGSIds::kLeaderboardRelicLevel) != rb::GPGSIds::leaderboard_relic_level())
    __builtin_trap();
  volatile size_t sink = rb::GPGSIds::leaderboard_rebirth_coin().size() + rb::GPGSIds::Resolve("other").size();
  (void)sink;
  return 0;
}

// The ad configuration reader on any bytes: it never throws or crashes, and a configuration
// it takes reads back the same from its own document form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "ads/ad_config.hpp"
#include "fuzz_env.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  const std::string_view text = rbfuzz::AsText(i_data, i_size);
  std::string error;
  const std::optional<qor::ad::AdConfig> config = qor::ad::ParseAdConfig(text, error);
  if (!config) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  const std::optional<qor::ad::AdConfig> back = qor::ad::ParseAdConfig(qor::ad::ToJson(*config), error);
  if (!back) std::abort();
  if (back->version != config->version || back->androidProfile.banner != config->androidProfile.banner ||
      back->admob.banners != config->admob.banners || back->interLimit.skipStep != config->interLimit.skipStep) {
    std::abort();
  }
  (void)qor::ad::ParseAdsMasterSetting(text, error);
  return 0;
}

// Rich text from tables and translations: any bytes parse, nothing is lost but the tags.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/http.hpp"
#include "engine/ui/rich_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_data, std::size_t i_size) {
  const std::string_view text(reinterpret_cast<const char*>(i_data), i_size);
  const auto runs = engine::ui::ParseRichText(text);
  std::size_t kept = 0;
  for (const auto& run : runs) {
    if (run.text.empty()) __builtin_trap();
    kept += run.text.size();
  }
  if (kept > text.size()) __builtin_trap();
  // Addresses come from the same kind of outside text.
  (void)engine::HttpCheckUrl(text);
  return 0;
}

// Localization::LoadFromText on any bytes. Every term of the text is found afterwards, with
// the text of its first row in each language, and lookups of anything else give "".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "engine/localization.hpp"
#include "engine/table_reader.hpp"
#include "fuzz_env.hpp"

namespace {

constexpr struct {
  const char* code;
  const char* column;
} kLanguages[] = {{"en", "English"}, {"ko", "Korean"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  rbfuzz::Env();
  const std::string_view text = rbfuzz::AsText(i_data, i_size);
  engine::Localization::LoadFromText(text, "fuzz");

  // The same text through the table reader tells which terms the loader must know.
  const engine::Table table = engine::Table::Parse(text, "fuzz");
  for (const auto& language : kLanguages) {
    if (!engine::Localization::SetLanguage(language.code)) std::abort();
    const int column = table.ColumnIndex(language.column);
    std::set<std::string_view> seen;
    for (int row = 1; row < table.RowCount() && row < 512; ++row) {
      const std::string& term = table.Cell(row, 0);
      if (term.empty() || !seen.insert(term).second) continue;
      if (!engine::Localization::Has(term)) std::abort();
      const std::string& expected = column >= 0 ? table.Cell(row, column) : std::string();
      if (engine::Localization::Get(term) != expected) std::abort();
      // Asked twice: the once-only warning must not change the answer.
      if (engine::Localization::Get(term) != expected) std::abort();
    }
  }

  // The raw text as a term and as a language name: never a crash, "" when unknown.
  const std::string_view line = text.substr(0, text.find('\n'));
  if (!engine::Localization::Has(line) && !engine::Localization::Get(line).empty()) std::abort();
  const std::string before = engine::Localization::Language();
  if (!engine::Localization::SetLanguage(line) && engine::Localization::Language() != before) std::abort();

  engine::Localization::Clear();
  return 0;
}

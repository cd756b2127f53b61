/*
 * Turns a table of terms into a map from each term to its texts, one per language, and answers
 * lookups in the current language. Load and LoadFromText both go through Fill, which replaces the
 * whole map; Get and Has load on first use. The language is kept apart from the terms, so a reload
 * leaves it unchanged and a language switch needs no reload.
 */
#include "engine/localization.hpp"

#include <array>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/log.hpp"
#include "engine/resources.hpp"
#include "engine/static_resets.hpp"
#include "engine/table_reader.hpp"

namespace engine {
namespace {

constexpr const char* kResource = "Localization/terms";

struct Language {
  const char* code;
  const char* column;
};
// The position here is the language index used everywhere: in byLanguage, in the columns of Fill
// and in State::language. SystemLanguage also relies on Korean being at 1.
constexpr std::array<Language, 2> kLanguages{{{"en", "English"}, {"ko", "Korean"}}};

struct Texts {
  std::array<std::string, kLanguages.size()> byLanguage;
};

struct State {
  bool loaded = false;
  size_t language = 0;
  std::string languageCode = "en";
  std::map<std::string, Texts, std::less<>> terms;
  std::set<std::string, std::less<>> reported;  // terms already warned about
  bool missing = false;  // no terms file: said once at load, not once per term
};

State& S() {
  static State state;
  // Being a static local, this registers the reset once, on the first use of the state.
  static const bool s_reset = StaticResets::Register([] { Localization::Clear(); });
  (void)s_reset;
  return state;
}

const std::string kEmpty;

std::string Lower(std::string_view i_text) {
  std::string out(i_text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// "ko", "KO", "ko_KR.UTF-8", "ko-KR" -> index of "ko".
std::optional<size_t> LanguageIndex(std::string_view i_language) {
  // Without a separator the whole text is the code. "C.UTF-8" gives "c" and an empty text gives
  // "", and neither matches a language.
  std::string code = Lower(i_language.substr(0, i_language.find_first_of("_-.@")));
  for (size_t i = 0; i < kLanguages.size(); ++i)
    if (code == kLanguages[i].code) return i;
  return std::nullopt;
}

void Fill(const Table& i_table) {
  State& s = S();
  s.terms.clear();
  s.reported.clear();
  // Set even for an empty table, so a failed load is not tried again on every Get.
  s.loaded = true;
  s.missing = false;
  if (i_table.RowCount() == 0) return;
  std::array<int, kLanguages.size()> columns{};
  for (size_t i = 0; i < kLanguages.size(); ++i) {
    columns[i] = i_table.ColumnIndex(kLanguages[i].column);
    if (columns[i] < 0)
      LogWarning("Localization : " + i_table.Where(0) + " has no column \"" +
                 kLanguages[i].column + "\"");
  }
  // Row 0 is the header, so terms start at row 1.
  for (int row = 1; row < i_table.RowCount(); ++row) {
    const std::string& term = i_table.Cell(row, 0);
    if (term.empty()) continue;
    Texts texts;
    for (size_t i = 0; i < kLanguages.size(); ++i) texts.byLanguage[i] = i_table.Cell(row, columns[i]);
    if (!s.terms.emplace(term, std::move(texts)).second)
      LogWarning("Localization : term \"" + term + "\" appears again in " + i_table.Where(row) +
                 "; the first one is kept");
  }
}

}  // namespace

bool Localization::Load() {
  auto text = Resources::TryLoadText(kResource);
  if (!text) {
    Fill(Table{});
    // Must follow Fill, which resets this flag.
    S().missing = true;
    LogError(std::string("Localization : \"") + kResource + "\" is missing; every text is empty");
    return false;
  }
  Fill(Table::Parse(*text, kResource));
  return true;
}

void Localization::LoadFromText(std::string_view i_text, std::string i_name) {
  Fill(Table::Parse(i_text, std::move(i_name)));
}

bool Localization::SetLanguage(std::string_view i_language) {
  auto index = LanguageIndex(i_language);
  if (!index) {
    LogWarning("Localization : unknown language \"" + std::string(i_language) + "\"; staying with \"" +
               S().languageCode + "\"");
    return false;
  }
  State& s = S();
  // A term reported in one language may lack text in the other too, so a real switch allows a new
  // warning. Setting the same language again keeps the list.
  if (s.language != *index) s.reported.clear();
  s.language = *index;
  s.languageCode = kLanguages[*index].code;
  return true;
}

const std::string& Localization::Language() { return S().languageCode; }

std::string Localization::SystemLanguage() {
  // The first of these that is set and not empty decides, as in POSIX.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) {
      auto index = LanguageIndex(value);
      // The first non-empty variable ends the search even when its language is unknown: LC_ALL "C"
      // with LANG "ko_KR.UTF-8" gives "en".
      return index && *index == 1 ? "ko" : "en";
    }
  }
  return "en";
}

const std::string& Localization::Get(std::string_view i_term) {
  State& s = S();
  if (!s.loaded) Load();
  auto it = s.terms.find(i_term);
  if (it != s.terms.end() && !it->second.byLanguage[s.language].empty())
    return it->second.byLanguage[s.language];
  // emplace succeeds only the first time a term is added, which limits the warning to one per
  // term.
  if (!s.missing && s.reported.emplace(i_term).second) {
    if (it == s.terms.end())
      LogWarning("Localization : unknown term \"" + std::string(i_term) + "\"");
    else
      LogWarning("Localization : term \"" + std::string(i_term) + "\" has no text in \"" +
                 s.languageCode + "\"");
  }
  return kEmpty;
}

bool Localization::Has(std::string_view i_term) {
  State& s = S();
  if (!s.loaded) Load();
  // A term whose text is empty in the current language still counts, and nothing is logged.
  return s.terms.find(i_term) != s.terms.end();
}

// The fresh state is not loaded, so the next Get or Has reads the resource again, in English.
void Localization::Clear() { S() = State{}; }

}  // namespace engine

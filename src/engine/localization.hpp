#pragma once
// Display texts by term ("Object/OBJNAME_3", "Alert/TEXT_ALERT_NOTENOUGH_GOLD", "TEXT_SHOP")
// from the resource "Localization/terms" (assets/Localization/terms.tsv, header
// "Key\tEnglish\tKorean"). A term without text in the current language gives the empty text;
// each such term is logged once as a warning.
#include <string>
#include <string_view>

namespace engine {

class Localization {
 public:
  // Reads "Localization/terms"; false (and one error) when the resource is missing.
  // Get() loads on first use, so calling this is only needed to reload.
  static bool Load();
  // Same from a text in the terms format (tests, tools).
  static void LoadFromText(std::string_view i_text, std::string i_name = "Localization/terms");

  // "en" or "ko" (case-insensitive; "ko_KR.UTF-8" reads as "ko"). False, language kept,
  // and a warning for anything else.
  static bool SetLanguage(std::string_view i_language);
  // "en" until set. The front end sets it from SystemLanguage() or --lang.
  static const std::string& Language();
  // "ko" when the process locale (LC_ALL, LC_MESSAGES, LANG) is Korean, else "en".
  static std::string SystemLanguage();

  // The text in the current language. The reference stays valid until the next load.
  static const std::string& Get(std::string_view i_term);
  static bool Has(std::string_view i_term);

  // Forgets every term and the language (tests).
  static void Clear();
};

}  // namespace engine

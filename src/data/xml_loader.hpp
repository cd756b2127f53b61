#pragma once
// Small readers over pugixml. Each Get... looks for the first child element with the given
// name and parses its inner text; the default comes back when there is no such child, and
// none when the child is there but its text is not a value of that kind.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace rb {

class XmlLoader {
 public:
  // Decimal integer (blanks around it allowed).
  static std::optional<int32_t> GetXmlInt(const pugi::xml_node& i_node, std::string_view i_name,
                                          int32_t i_default);
  // Single-precision decimal.
  static std::optional<float> GetXmlFloat(const pugi::xml_node& i_node, std::string_view i_name,
                                          float i_default);
  // Double-precision decimal.
  static std::optional<double> GetXmlDouble(const pugi::xml_node& i_node, std::string_view i_name,
                                            double i_default);
  // "True" or "False" in any letter case.
  static std::optional<bool> GetXmlBool(const pugi::xml_node& i_node, std::string_view i_name,
                                        bool i_default);
  // The text as it stands.
  static std::string GetXmlString(const pugi::xml_node& i_node, std::string_view i_name,
                                  std::string_view i_default = "");
  // The first child element of that name; an empty node when there is none.
  static pugi::xml_node Child(const pugi::xml_node& i_node, std::string_view i_name);

  // The same parsers on a text.
  static std::optional<int32_t> ParseInt(std::string_view i_text);
  static std::optional<float> ParseFloat(std::string_view i_text);
  static std::optional<double> ParseDouble(std::string_view i_text);
  static std::optional<bool> ParseBool(std::string_view i_text);

  // A parsed document from the text resource of that name (i_isResource) or from the file
  // at that path. Null when the source is missing or is not well-formed XML; either case
  // logs one line naming the source ("Skill Info TextAsset is null : " + name for a missing
  // resource).
  static std::unique_ptr<pugi::xml_document> LoadXML(std::string_view i_name, bool i_isResource);
  // The same from a text in memory; i_sourceName names it in the log.
  static std::unique_ptr<pugi::xml_document> ParseXML(std::string_view i_text,
                                                      std::string_view i_sourceName);
};

}  // namespace rb

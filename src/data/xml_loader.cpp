/*
 * Turns text into typed values and XML text into pugixml documents, reporting failure as an empty
 * optional or a null document. LoadXML fetches the text from a resource or a file and hands it to
 * ParseXML; readers then pull values out of the nodes with the Get functions. The numeric and
 * boolean ones pass the element's text to the same parsing code as the Parse functions, so a value
 * follows one set of rules wherever it comes from.
 */
#include "data/xml_loader.hpp"

#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/log.hpp"
#include "engine/resources.hpp"

namespace rb {

namespace {

// Returns a view into the same buffer, so the caller's text must outlive it. A text of blanks
// alone comes back empty.
std::string_view Trim(std::string_view i_text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!i_text.empty() && blank(i_text.front())) i_text.remove_prefix(1);
  while (!i_text.empty() && blank(i_text.back())) i_text.remove_suffix(1);
  return i_text;
}

// The whole trimmed text must be one number: " +12 " gives 12, while "12px" gives none because
// parsing stops before the end. An integer too large for N, such as 2147483648 for int32_t, also
// gives none.
template <class N>
std::optional<N> ParseNumber(std::string_view i_text) {
  std::string_view text = Trim(i_text);
  // std::from_chars takes a leading minus but not a plus, so the plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  N value{};
  const char* end = text.data() + text.size();
  std::from_chars_result result;
  if constexpr (std::is_floating_point_v<N>) {
    result = std::from_chars(text.data(), end, value, std::chars_format::general);
  } else {
    result = std::from_chars(text.data(), end, value);
  }
  if (result.ec != std::errc{} || result.ptr != end) return std::nullopt;
  // The general format also accepts "inf" and "nan", which would otherwise pass as numbers.
  if constexpr (std::is_floating_point_v<N>) {
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// pugixml wants a zero-terminated name.
pugi::xml_node FirstChild(const pugi::xml_node& i_node, std::string_view i_name) {
  return i_node.child(std::string(i_name).c_str());
}

template <class N>
std::optional<N> GetNumber(const pugi::xml_node& i_node, std::string_view i_name, N i_default) {
  pugi::xml_node child = FirstChild(i_node, i_name);
  // Only a missing element yields the default. One that is present but empty has the text "",
  // which ParseNumber turns down, so the caller can tell a bad value from an absent one.
  if (!child) return i_default;
  return ParseNumber<N>(child.child_value());
}

}  // namespace

std::optional<int32_t> XmlLoader::ParseInt(std::string_view i_text) { return ParseNumber<int32_t>(i_text); }
std::optional<float> XmlLoader::ParseFloat(std::string_view i_text) { return ParseNumber<float>(i_text); }
std::optional<double> XmlLoader::ParseDouble(std::string_view i_text) { return ParseNumber<double>(i_text); }

std::optional<bool> XmlLoader::ParseBool(std::string_view i_text) {
  const std::string_view text = Trim(i_text);
  const auto equalsNoCase = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      // The cast matters for bytes above 127: std::tolower is undefined for most negative values,
      // which a plain char may hold.
      if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
        return false;
    }
    return true;
  };
  if (equalsNoCase(text, "true")) return true;
  if (equalsNoCase(text, "false")) return false;
  return std::nullopt;
}

std::optional<int32_t> XmlLoader::GetXmlInt(const pugi::xml_node& i_node, std::string_view i_name,
                                            int32_t i_default) {
  return GetNumber<int32_t>(i_node, i_name, i_default);
}

std::optional<float> XmlLoader::GetXmlFloat(const pugi::xml_node& i_node, std::string_view i_name,
                                            float i_default) {
  return GetNumber<float>(i_node, i_name, i_default);
}

std::optional<double> XmlLoader::GetXmlDouble(const pugi::xml_node& i_node, std::string_view i_name,
                                              double i_default) {
  return GetNumber<double>(i_node, i_name, i_default);
}

std::optional<bool> XmlLoader::GetXmlBool(const pugi::xml_node& i_node, std::string_view i_name,
                                          bool i_default) {
  pugi::xml_node child = FirstChild(i_node, i_name);
  if (!child) return i_default;
  return ParseBool(child.child_value());
}

std::string XmlLoader::GetXmlString(const pugi::xml_node& i_node, std::string_view i_name,
                                    std::string_view i_default) {
  pugi::xml_node child = FirstChild(i_node, i_name);
  if (!child) return std::string(i_default);
  // Not trimmed, unlike numbers and booleans; an empty element gives "" and not the default.
  return child.child_value();
}

pugi::xml_node XmlLoader::Child(const pugi::xml_node& i_node, std::string_view i_name) {
  return FirstChild(i_node, i_name);
}

std::unique_ptr<pugi::xml_document> XmlLoader::ParseXML(std::string_view i_text,
                                                        std::string_view i_sourceName) {
  auto document = std::make_unique<pugi::xml_document>();
  // Keep a text made only of blanks (a name of spaces reads back as written), and keep
  // comments and processing instructions as nodes so that readers can refuse them where
  // only elements belong.
  const unsigned int options =
      pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_comments | pugi::parse_pi;
  // load_buffer works on its own copy, so i_text may go away afterwards. Nodes are handles into
  // the document, which must stay alive while they are used.
  pugi::xml_parse_result result = document->load_buffer(i_text.data(), i_text.size(), options);
  if (!result) {
    engine::LogError("XmlLoader : \"" + std::string(i_sourceName) + "\" is not well-formed XML at byte " +
                     std::to_string(result.offset) + ": " + result.description());
    return nullptr;
  }
  return document;
}

std::unique_ptr<pugi::xml_document> XmlLoader::LoadXML(std::string_view i_name, bool i_isResource) {
  if (i_isResource) {
    std::optional<std::string> text = engine::Resources::TryLoadText(i_name);
    if (!text) {
      engine::LogError("Skill Info TextAsset is null : " + std::string(i_name));
      return nullptr;
    }
    return ParseXML(*text, i_name);
  }
  // Binary mode keeps the bytes as stored, so the offset in a parse error matches the file.
  std::ifstream in{std::string(i_name), std::ios::binary};
  if (!in) {
    engine::LogError("XmlLoader : cannot read the file \"" + std::string(i_name) + "\"");
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return ParseXML(text.str(), i_name);
}

}  // namespace rb

/*
 * Converts cloud records to XML text and back for the DataToCloud template. When writing, a
 * record's WriteFields can use the Append functions, and DocumentToString turns the finished tree
 * into text. When reading, ParseRoot checks the document and hands over its root, and the Read
 * functions then fetch fields by element name. Failures come back as false or a PARSE_ERROR with a
 * readable reason, which LogRejected puts in the log.
 */
#include "player/data_to_cloud.hpp"

#include <charconv>
#include <cmath>
#include <sstream>
#include <utility>

#include "engine/enum_names.hpp"
#include "engine/log.hpp"

namespace rb::cloud_xml {

namespace {

constexpr auto kErrorNames = std::to_array<std::pair<PARSE_ERROR, std::string_view>>({
    {PARSE_ERROR::NONE, "NONE"},
    {PARSE_ERROR::EMPTY, "EMPTY"},
    {PARSE_ERROR::MALFORMED, "MALFORMED"},
    {PARSE_ERROR::WRONG_TYPE, "WRONG_TYPE"},
    {PARSE_ERROR::BAD_VALUE, "BAD_VALUE"},
});
static_assert(engine::enums::Unique(kErrorNames));

constexpr const char* kEntryName = "DataLevel";

// Returns a view into the caller's text, not a copy, so it is valid only as long as that text. A
// text of nothing but blanks gives an empty view.
std::string_view Trim(std::string_view i_text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!i_text.empty() && isSpace(i_text.front())) i_text.remove_prefix(1);
  while (!i_text.empty() && isSpace(i_text.back())) i_text.remove_suffix(1);
  return i_text;
}

template <class T>
std::string Format(T i_value) {
  char buffer[64];
  // to_chars writes no terminating zero, so the string is built from the returned end pointer.
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), i_value);
  if (ec != std::errc{}) return "0";
  return std::string(buffer, end);
}

// The whole trimmed text must be the number. As int32_t, " 12 " gives 12, while "12abc" and "1.5"
// stop early and give none, and "3000000000" is out of range and gives none too.
template <class T>
std::optional<T> ParseNumber(std::string_view i_text) {
  i_text = Trim(i_text);
  if (i_text.empty()) return std::nullopt;
  // from_chars takes no leading '+'; the writer never makes one, but a hand edit may.
  if (i_text.front() == '+') i_text.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(i_text.data(), i_text.data() + i_text.size(), value);
  if (ec != std::errc{} || end != i_text.data() + i_text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // from_chars accepts "inf" and "nan" as floating-point texts, so they have to be refused
    // separately.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

// o_value is written only on success, so a caller's default survives a missing or unreadable
// element. An element that is present but empty counts as not a number, not as missing.
template <class T>
bool ReadNumber(pugi::xml_node i_parent, const char* i_name, T& o_value, std::string& o_error) {
  pugi::xml_node node = i_parent.child(i_name);
  if (!node) {
    o_error = std::string("missing <") + i_name + ">";
    return false;
  }
  std::optional<T> value = ParseNumber<T>(node.text().get());
  if (!value) {
    std::string shown = node.text().get();
    // Keeps a long damaged text from flooding the log line; only the first 40 bytes are shown.
    if (shown.size() > 40) shown = shown.substr(0, 40) + "...";
    o_error = std::string("<") + i_name + "> is not a number: '" + shown + "'";
    return false;
  }
  o_value = *value;
  return true;
}

// pugixml may deliver the document in several chunks, so each call appends to the text.
struct StringWriter : pugi::xml_writer {
  std::string text;
  void write(const void* i_data, std::size_t i_size) override {
    text.append(static_cast<const char*>(i_data), i_size);
  }
};

}  // namespace

std::string_view ToString(PARSE_ERROR i_error) { return engine::enums::Name(kErrorNames, i_error); }
bool Parse(std::string_view i_name, PARSE_ERROR& o_error) {
  return engine::enums::Parse(kErrorNames, i_name, o_error);
}

std::string FormatDouble(double i_value) { return Format(i_value); }
std::string FormatFloat(float i_value) { return Format(i_value); }
std::optional<double> ParseDouble(std::string_view i_text) { return ParseNumber<double>(i_text); }
std::optional<float> ParseFloat(std::string_view i_text) { return ParseNumber<float>(i_text); }
std::optional<int32_t> ParseInt(std::string_view i_text) { return ParseNumber<int32_t>(i_text); }

// The number is formatted first and set as text, so the element holds the round-trip form and not
// pugixml's own rendering of a double.
void AppendDouble(pugi::xml_node i_parent, const char* i_name, double i_value) {
  i_parent.append_child(i_name).text().set(FormatDouble(i_value).c_str());
}
void AppendFloat(pugi::xml_node i_parent, const char* i_name, float i_value) {
  i_parent.append_child(i_name).text().set(FormatFloat(i_value).c_str());
}
void AppendInt(pugi::xml_node i_parent, const char* i_name, int32_t i_value) {
  i_parent.append_child(i_name).text().set(Format(i_value).c_str());
}
// An empty list still writes its element. ReadLevels relies on this: an empty element reads as an
// empty list, but a missing one is an error.
void AppendLevels(pugi::xml_node i_parent, const char* i_name, const std::vector<DataLevel>& i_list) {
  pugi::xml_node list = i_parent.append_child(i_name);
  for (const DataLevel& entry : i_list) {
    pugi::xml_node item = list.append_child(kEntryName);
    AppendInt(item, "_id", entry._id);
    AppendInt(item, "_level", entry._level);
  }
}

bool ReadDouble(pugi::xml_node i_parent, const char* i_name, double& o_value, std::string& o_error) {
  return ReadNumber(i_parent, i_name, o_value, o_error);
}
bool ReadFloat(pugi::xml_node i_parent, const char* i_name, float& o_value, std::string& o_error) {
  return ReadNumber(i_parent, i_name, o_value, o_error);
}
bool ReadInt(pugi::xml_node i_parent, const char* i_name, int32_t& o_value, std::string& o_error) {
  return ReadNumber(i_parent, i_name, o_value, o_error);
}

bool ReadLevels(pugi::xml_node i_parent, const char* i_name, std::vector<DataLevel>& o_list,
                std::string& o_error) {
  pugi::xml_node list = i_parent.child(i_name);
  if (!list) {
    o_error = std::string("missing <") + i_name + ">";
    return false;
  }
  // Entries are collected here and moved out at the end, so a bad entry halfway leaves o_list
  // untouched.
  std::vector<DataLevel> entries;
  int index = 0;
  for (pugi::xml_node item = list.first_child(); item; item = item.next_sibling(), ++index) {
    // Loose text between entries is skipped but still advances index, so the number in an error
    // message is the child's position counted from 0.
    if (item.type() != pugi::node_element) continue;
    if (std::string_view(item.name()) != kEntryName) {
      o_error = std::string("<") + i_name + "> holds <" + item.name() + ">";
      return false;
    }
    DataLevel entry;
    std::string why;
    // Both fields must be read for the entry to be kept, so the -1 defaults of DataLevel never
    // stand in for a missing value. Repeated ids are kept in document order.
    if (!ReadNumber(item, "_id", entry._id, why) || !ReadNumber(item, "_level", entry._level, why)) {
      o_error = std::string("<") + i_name + "> entry " + std::to_string(index) + ": " + why;
      return false;
    }
    entries.push_back(entry);
  }
  o_list = std::move(entries);
  return true;
}

std::string DocumentToString(const pugi::xml_document& i_doc) {
  StringWriter writer;
  i_doc.save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
  return writer.text;
}

// The checks run from blank text through syntax and root count to the root's name, and the first
// that fails decides the error. o_root is a handle into o_doc, so the document must outlive every
// use of it; it is set only on success.
PARSE_ERROR ParseRoot(std::string_view i_text, std::string_view i_rootName, pugi::xml_document& o_doc,
                      pugi::xml_node& o_root, std::string& o_error) {
  // Besides naming the error, this guarantees that the trimmed text below has a first and a last
  // character to look at.
  if (Trim(i_text).empty()) {
    o_error = "empty text";
    return PARSE_ERROR::EMPTY;
  }
  const pugi::xml_parse_result parsed =
      o_doc.load_buffer(i_text.data(), i_text.size(), pugi::parse_default, pugi::encoding_utf8);
  // This status also makes parsed false, so it must be handled before the general failure check,
  // which would call a document without elements MALFORMED.
  if (parsed.status == pugi::status_no_document_element) {
    // A declaration or comments alone are an empty document; loose text is not XML.
    const std::string_view trimmed = Trim(i_text);
    // A lone XML declaration starts and ends with angle brackets and counts as EMPTY; the text
    // "hello" does not and is MALFORMED.
    const bool onlyMarkup = trimmed.front() == '<' && trimmed.back() == '>';
    o_error = onlyMarkup ? "no root element" : "not XML";
    return onlyMarkup ? PARSE_ERROR::EMPTY : PARSE_ERROR::MALFORMED;
  }
  if (!parsed) {
    o_error = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
    return PARSE_ERROR::MALFORMED;
  }
  // pugixml accepts several top-level elements, and document_element would silently return the
  // first, so they are counted here.
  int roots = 0;
  for (pugi::xml_node child = o_doc.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) ++roots;
  }
  if (roots > 1) {
    o_error = "more than one root element";
    return PARSE_ERROR::MALFORMED;
  }
  pugi::xml_node root = o_doc.document_element();
  if (std::string_view(root.name()) != i_rootName) {
    o_error = std::string("a <") + root.name() + "> record";
    return PARSE_ERROR::WRONG_TYPE;
  }
  o_root = root;
  return PARSE_ERROR::NONE;
}

// EMPTY goes out as a plain log line without the error's name; the other errors are warnings that
// include it.
void LogRejected(std::string_view i_rootName, PARSE_ERROR i_error, std::string_view i_detail) {
  std::string line = "DataToCloud.StringToObject<" + std::string(i_rootName) + "> : ";
  if (i_error == PARSE_ERROR::EMPTY) {
    engine::Log(line + "no record (" + std::string(i_detail) + "), nothing applied");
    return;
  }
  engine::LogWarning(line + std::string(ToString(i_error)) + ", " + std::string(i_detail) + ", nothing applied");
}

}  // namespace rb::cloud_xml

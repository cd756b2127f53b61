#pragma once
// DataToCloud<T>: the text form of a cloud record. The document's root element is named
// after the record type (T::kRootName); inside it one element per field, in declared
// order, named exactly as the field. Numbers are written in the shortest form that reads
// back to the same value, independent of the locale. A list is an element holding one
// <DataLevel> per entry, each with <_id> and <_level>.
//
//   class UserDataToCloud : public DataToCloud<UserDataToCloud> {
//    public:
//     static constexpr std::string_view kRootName = "UserDataToCloud";
//     void WriteFields(pugi::xml_node i_root) const;
//     bool ReadFields(pugi::xml_node i_root, std::string& o_error);  // false: unusable
//   };
//
// StringToObject gives none for an empty text, for text that is not XML, for a document of
// another record type and for a record its ReadFields refuses, each with one log line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "player/data_level.hpp"

namespace rb {

namespace cloud_xml {

// Why a text gave no record.
enum class PARSE_ERROR : int32_t { NONE = 0, EMPTY = 1, MALFORMED = 2, WRONG_TYPE = 3, BAD_VALUE = 4 };
std::string_view ToString(PARSE_ERROR i_error);
bool Parse(std::string_view i_name, PARSE_ERROR& o_error);

// Locale-independent, round-trip number texts.
std::string FormatDouble(double i_value);
std::string FormatFloat(float i_value);
// None for anything but a whole, finite number (spaces around it are allowed).
std::optional<double> ParseDouble(std::string_view i_text);
std::optional<float> ParseFloat(std::string_view i_text);
std::optional<int32_t> ParseInt(std::string_view i_text);

void AppendDouble(pugi::xml_node i_parent, const char* i_name, double i_value);
void AppendFloat(pugi::xml_node i_parent, const char* i_name, float i_value);
void AppendInt(pugi::xml_node i_parent, const char* i_name, int32_t i_value);
void AppendLevels(pugi::xml_node i_parent, const char* i_name, const std::vector<DataLevel>& i_list);

// The child element's number; false with o_error naming the element when it is missing or
// not a number.
bool ReadDouble(pugi::xml_node i_parent, const char* i_name, double& o_value, std::string& o_error);
bool ReadFloat(pugi::xml_node i_parent, const char* i_name, float& o_value, std::string& o_error);
bool ReadInt(pugi::xml_node i_parent, const char* i_name, int32_t& o_value, std::string& o_error);
// The list element's entries; an entry without a readable _id and _level fails the list.
bool ReadLevels(pugi::xml_node i_parent, const char* i_name, std::vector<DataLevel>& o_list,
                std::string& o_error);

// The document as text, UTF-8 with an XML declaration.
std::string DocumentToString(const pugi::xml_document& i_doc);
// Parses i_text and finds its root element; PARSE_ERROR::NONE on success.
PARSE_ERROR ParseRoot(std::string_view i_text, std::string_view i_rootName, pugi::xml_document& o_doc,
                      pugi::xml_node& o_root, std::string& o_error);
// One log line for a text that gave no record.
void LogRejected(std::string_view i_rootName, PARSE_ERROR i_error, std::string_view i_detail);

}  // namespace cloud_xml

template <class T>
class DataToCloud {
 public:
  static std::string ObjectToString(const T& i_class) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(std::string(T::kRootName).c_str());
    i_class.WriteFields(root);
    return cloud_xml::DocumentToString(doc);
  }

  static std::optional<T> StringToObject(std::string_view i_xmlString,
                                         cloud_xml::PARSE_ERROR* o_error = nullptr) {
    pugi::xml_document doc;
    pugi::xml_node root;
    std::string detail;
    cloud_xml::PARSE_ERROR error = cloud_xml::ParseRoot(i_xmlString, T::kRootName, doc, root, detail);
    std::optional<T> result;
    if (error == cloud_xml::PARSE_ERROR::NONE) {
      T record;
      if (record.ReadFields(root, detail)) {
        result = std::move(record);
      } else {
        error = cloud_xml::PARSE_ERROR::BAD_VALUE;
      }
    }
    if (error != cloud_xml::PARSE_ERROR::NONE) cloud_xml::LogRejected(T::kRootName, error, detail);
    if (o_error != nullptr) *o_error = error;
    return result;
  }

 protected:
  DataToCloud() = default;
};

}  // namespace rb

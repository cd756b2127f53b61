/*
 * Reads skill definitions from XML into a SkillInfoDictionary and writes them back. Loading takes
 * a resource or a file as text, parses it, and lets Reader walk the skill elements in order; each
 * record is filled completely before it joins the dictionary. The first error ends the load with
 * one log line, and the skills added so far stay in the dictionary although the result is false.
 * Writing builds the whole text in memory first, then replaces the target through a temporary
 * file. The element names and the choice between names and numbers must match on both sides.
 */
#include "data/skill_info_loader.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <pugixml.hpp>

#include "data/util.hpp"
#include "data/xml_loader.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

namespace rb {

namespace {

// A bad skill: what is wrong, and the node it was found at.
struct LoadError {
  std::string reason;
  pugi::xml_node node;
};

// Joins message pieces into one text.
template <class... P>
std::string Join(const P&... i_pieces) {
  // Each piece must convert to a string_view, so callers pass numbers through std::to_string
  // first.
  std::string out;
  (out.append(std::string_view(i_pieces)), ...);
  return out;
}

// Holds only views of the text and the source name, so both must outlive it. The text is kept just
// to turn a node's offset into a line number for the log.
class Reader {
 public:
  Reader(std::string_view i_text, std::string_view i_source) : _text(i_text), _source(i_source) {}

  bool Read(const pugi::xml_document& i_document, SkillInfoDictionary& o_dic) {
    pugi::xml_node root = i_document.document_element();
    // A document without any element gives a null root, which is caught here too and reported
    // without a line number.
    if (!root || std::string_view(root.name()) != "skill") {
      Fail(root, "the root element is not <skill>", 0, o_dic.Count());
      return false;
    }
    int index = 0;
    for (pugi::xml_node node = root.first_child(); node; node = node.next_sibling()) {
      // Blank text between elements is skipped without raising index, so the number in an error
      // message counts skill elements only.
      if (IsBlankText(node)) continue;
      if (node.type() != pugi::node_element) {
        Fail(node, "a node that is not a skill element sits under <skill>", index, o_dic.Count());
        return false;
      }
      // Each element gets its own record, and only a fully read one reaches Add, so a half-filled
      // skill never enters the dictionary.
      auto info = std::make_shared<SkillInfo>();
      std::optional<LoadError> error = ReadSkill(node, *info);
      // Add also refuses ids that were in the dictionary before this call, because nothing is
      // cleared at the start. It gets a copy of the pointer, leaving info usable for the message.
      if (!error && !o_dic.Add(info)) {
        error = LoadError{"a second skill with id " + std::to_string(info->_id), node};
      }
      if (error) {
        std::optional<int> id;
        // The id is quoted only if the attribute parses; otherwise _id still holds its initial -1,
        // which would be misleading in the log.
        if (XmlLoader::ParseInt(node.attribute("id").value())) id = info->_id;
        Fail(error->node ? error->node : node, error->reason, index, o_dic.Count(), id);
        return false;
      }
      ++index;
    }
    return true;
  }

 private:
  static bool IsBlankText(const pugi::xml_node& i_node) {
    if (i_node.type() != pugi::node_pcdata && i_node.type() != pugi::node_cdata) return false;
    std::string_view value = i_node.value();
    return value.find_first_not_of(" \t\r\n") == std::string_view::npos;
  }

  // There is no child to point at, so the error carries the parent node and the log shows the
  // parent's line.
  static std::optional<LoadError> Missing(const pugi::xml_node& i_parent, std::string_view i_child) {
    return LoadError{Join("<", i_parent.name(), "> has no <", i_child, ">"), i_parent};
  }
  static std::optional<LoadError> Malformed(const pugi::xml_node& i_parent, std::string_view i_child,
                                            std::string_view i_kind) {
    // The child is looked up again to quote its raw text, since the failed parse left no value to
    // show.
    pugi::xml_node child = XmlLoader::Child(i_parent, i_child);
    return LoadError{Join("<", i_child, "> \"", child.child_value(), "\" is not ", i_kind), child ? child : i_parent};
  }

  template <class T>
  static std::optional<LoadError> Get(std::optional<T> i_value, T& o_field, const pugi::xml_node& i_node,
                                      std::string_view i_child, std::string_view i_kind) {
    // The field is written only on success. i_kind completes the message, as in: cooltime "abc" is
    // not a number.
    if (!i_value) return Malformed(i_node, i_child, i_kind);
    o_field = *i_value;
    return std::nullopt;
  }

  // An enumeration element: a member name (exact case) or its number; empty keeps the value.
  template <class E>
  static std::optional<LoadError> GetEnum(const pugi::xml_node& i_node, std::string_view i_child, E& o_field,
                                          std::optional<E> (*i_fromInt)(int32_t)) {
    pugi::xml_node child = XmlLoader::Child(i_node, i_child);
    // A missing or blank element is no error: the field keeps the value SkillInfo gave it, for
    // example GOLD for the coin type.
    if (!child) return std::nullopt;
    std::string_view text = child.child_value();
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    // Trims both ends: in " GOLD " the first letter is at 1 and the last at 4, so the length is 4
    // - 1 + 1 = 4.
    text = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    E value{};
    if (Parse(text, value)) {
      o_field = value;
      return std::nullopt;
    }
    // Numbers are tried only after names. For the coin type, "2" gives REVIVE, while "9" parses
    // but belongs to no member and falls through to the error.
    if (std::optional<int32_t> number = XmlLoader::ParseInt(text)) {
      if (std::optional<E> member = i_fromInt(*number)) {
        o_field = *member;
        return std::nullopt;
      }
    }
    return LoadError{Join("<", i_child, "> \"", text, "\" names no member"), child};
  }

  // The curve values are texts read as doubles; a missing or empty one reads as 0.
  static std::optional<LoadError> GetCurve(const pugi::xml_node& i_node, std::string_view i_child,
                                           double& o_field) {
    std::string text = XmlLoader::GetXmlString(i_node, i_child);
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
      // This replaces the field's own initial value: a skill that leaves out its price slope gets
      // 0 here, not the 1 that a new SkillLevel starts with.
      o_field = 0.0;
      return std::nullopt;
    }
    return Get(XmlLoader::ParseDouble(text), o_field, i_node, i_child, "a number");
  }

  static std::string Localized(const std::string& i_term, const pugi::xml_node& i_node,
                               std::string_view i_child) {
    // A localized text wins only if it exists and isn't empty; otherwise the element's own text is
    // used. WriteSkillInfo later saves whichever one was chosen here.
    if (engine::Localization::Has(i_term)) {
      const std::string& text = engine::Localization::Get(i_term);
      if (!text.empty()) return text;
    }
    return XmlLoader::GetXmlString(i_node, i_child);
  }

  // Fills o_info field by field and returns at the first problem, so after an error the record is
  // only partly set and must be dropped.
  static std::optional<LoadError> ReadSkill(const pugi::xml_node& i_node, SkillInfo& o_info) {
    pugi::xml_attribute id = i_node.attribute("id");
    if (!id) return LoadError{Join("<", i_node.name(), "> has no id attribute"), i_node};
    std::optional<int32_t> idValue = XmlLoader::ParseInt(id.value());
    if (!idValue) return LoadError{Join("the id \"", id.value(), "\" is not an integer"), i_node};
    // The id is stored before anything else because the localization terms below are built from it
    // and Read quotes it when a later field fails.
    o_info._id = *idValue;

    std::optional<LoadError> error;
    // The assignment inside the condition is intended: an optional that holds a value means an
    // error, and it is returned at once.
    if ((error = GetEnum(i_node, "skilltype", o_info._type, &SkillTypeFromInt))) return error;
    if ((error = GetEnum(i_node, "revivetype", o_info._reviveType, &ReviveTypeFromInt))) return error;

    const std::string idText = std::to_string(o_info._id);
    o_info._name = Localized("Skill/SKILLNAME_" + idText, i_node, "name");
    o_info._info = Localized("Skill/SKILLINFO_" + idText, i_node, "info");

    o_info._trigger = XmlLoader::GetXmlString(i_node, "trigger");
    o_info._unit = XmlLoader::GetXmlString(i_node, "unit");
    // Get overwrites the field whenever it receives a value, so the fallbacks passed here count,
    // not the initial values in SkillInfo. They differ: unitrate uses 1 against 0 there, and
    // buyenable uses false against true.
    if ((error = Get(XmlLoader::GetXmlFloat(i_node, "unitrate", 1.f), o_info._unitRate, i_node, "unitrate",
                     "a number")))
      return error;
    o_info._unitChange = XmlLoader::GetXmlString(i_node, "unitchange", "n0");
    o_info._iconPath = XmlLoader::GetXmlString(i_node, "iconpath");
    if ((error = Get(XmlLoader::GetXmlBool(i_node, "buyenable", false), o_info._isBuyEnable, i_node,
                     "buyenable", "True or False")))
      return error;
    if ((error = Get(XmlLoader::GetXmlBool(i_node, "revive", false), o_info._isRevive, i_node, "revive",
                     "True or False")))
      return error;
    if ((error = Get(XmlLoader::GetXmlFloat(i_node, "cooltime", 0.f), o_info._coolTime, i_node, "cooltime",
                     "a number")))
      return error;
    if ((error = Get(XmlLoader::GetXmlFloat(i_node, "activetime", 0.f), o_info._activeTime, i_node,
                     "activetime", "a number")))
      return error;
    if ((error = GetEnum(i_node, "cointype", o_info._coinType, &CoinTypeFromInt))) return error;
    if ((error = Get(XmlLoader::GetXmlInt(i_node, "activelevel", 0), o_info._activeLevel, i_node,
                     "activelevel", "an integer")))
      return error;

    SkillLevel& level = o_info._level;
    if ((error = Get(XmlLoader::GetXmlBool(i_node, "levelinfinity", false), level._isInfinity, i_node,
                     "levelinfinity", "True or False")))
      return error;
    if ((error = GetCurve(i_node, "levelvalueslope", level._valueSlope))) return error;
    if ((error = GetCurve(i_node, "levelvalueexp", level._valueExp))) return error;
    if ((error = GetCurve(i_node, "levelvalueadd", level._valueAdd))) return error;
    if ((error = GetCurve(i_node, "levelpriceslope", level._priceSlope))) return error;
    if ((error = GetCurve(i_node, "levelpriceexp", level._priceExp))) return error;
    if ((error = GetCurve(i_node, "levelpriceadd", level._priceAdd))) return error;

    int32_t enchant = 0;
    if ((error = Get(XmlLoader::GetXmlInt(i_node, "levelenchant", 0), enchant, i_node, "levelenchant",
                     "an integer")))
      return error;
    // Unlike the elements read through GetEnum, the enchant is accepted only as a number, which is
    // also how WriteSkillInfo stores it.
    std::optional<SKILLENCHANT> enchantValue = SkillEnchantFromInt(enchant);
    if (!enchantValue) return Malformed(i_node, "levelenchant", "an enchant number");
    level._enchant = *enchantValue;

    int32_t maxLevel = 0;
    if ((error = Get(XmlLoader::GetXmlInt(i_node, "maxlevel", 0), maxLevel, i_node, "maxlevel",
                     "an integer")))
      return error;

    // Effect columns.
    int32_t columns = 0;
    // The whole block is optional. Without it the skill has no columns, and effect values inside
    // the levels are not looked at.
    if (pugi::xml_node effect = XmlLoader::Child(i_node, "skilleffect")) {
      if (!XmlLoader::Child(effect, "count")) return Missing(effect, "count");
      if ((error = Get(XmlLoader::GetXmlInt(effect, "count", 0), columns, effect, "count", "an integer")))
        return error;
      for (int32_t j = 0; j < columns; ++j) {
        const std::string name = "type" + std::to_string(j);
        // The names must run without a gap: a count of 2 needs type0 and type1, and a missing one
        // is an error rather than a NONE column.
        if (!XmlLoader::Child(effect, name)) return Missing(effect, name);
        int32_t type = 0;
        if ((error = Get(XmlLoader::GetXmlInt(effect, name, 0), type, effect, name, "an integer"))) return error;
        std::optional<SKILLEFFTYPE> typeValue = SkillEffTypeFromInt(type);
        if (!typeValue) return Malformed(effect, name, "an effect type number");
        // All columns are added before the first AddLevel, so every entry is created with its full
        // number of zeros.
        level.AddEffect(*typeValue);
      }
    }
    // A negative count added no columns above; raising it to 0 keeps this variable equal to the
    // skill's _effCount.
    columns = std::max(columns, 0);

    // Levels: order alone counts, the level attribute is not read.
    std::vector<pugi::xml_node> levels;
    for (pugi::xml_node child : i_node.children("skilllevel")) levels.push_back(child);
    // Too few elements is an error, but extra ones are ignored: with a maxlevel of 3 and five
    // elements, only the first three are read.
    if (maxLevel > static_cast<int32_t>(levels.size())) {
      return LoadError{"<maxlevel> is " + std::to_string(maxLevel) + " but there are only " +
                           std::to_string(levels.size()) + " <skilllevel> elements",
                       i_node};
    }
    for (int32_t i = 0; i < maxLevel; ++i) {
      const pugi::xml_node& element = levels[static_cast<std::size_t>(i)];
      // AddLevel also raises _maxLevel, so that field reaches the file's number by the end of the
      // loop. The reference is used only within this pass, before the next AddLevel can move the
      // entries.
      SkillEffectLevel& entry = level.AddLevel();
      if (!XmlLoader::Child(element, "price")) return Missing(element, "price");
      if ((error = Get(XmlLoader::GetXmlDouble(element, "price", 0.0), entry._price, element, "price",
                       "a number")))
        return error;
      for (int32_t k = 0; k < columns; ++k) {
        const std::string name = "effect" + std::to_string(k);
        if (!XmlLoader::Child(element, name)) return Missing(element, name);
        float value = 0.f;
        if ((error = Get(XmlLoader::GetXmlFloat(element, name, 0.f), value, element, name, "a number")))
          return error;
        // The index is in range because AddLevel made one zero for each of the columns.
        entry._listValue[static_cast<std::size_t>(k)] = value;
      }
    }
    return std::nullopt;
  }

  int LineOf(const pugi::xml_node& i_node) const {
    const std::ptrdiff_t offset = i_node.offset_debug();
    // pugixml reports a negative offset when it can't tell the position; the 0 returned then makes
    // Fail leave the line out.
    if (offset < 0) return 0;
    const std::size_t end = std::min(static_cast<std::size_t>(offset), _text.size());
    return 1 + static_cast<int>(std::count(_text.begin(), _text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
  }

  void Fail(const pugi::xml_node& i_node, const std::string& i_reason, int i_index, int i_kept,
            std::optional<int> i_id = std::nullopt) const {
    std::string line = "SkillInfoLoader : \"" + std::string(_source) + "\"";
    const int at = i_node ? LineOf(i_node) : 0;
    if (at > 0) line += " line " + std::to_string(at);
    // i_index starts at 0 and the log counts from 1. The kept count at the end is the dictionary's
    // whole size, including skills from before this load.
    line += ", skill #" + std::to_string(i_index + 1);
    if (i_id) line += " (id " + std::to_string(*i_id) + ")";
    line += ": " + i_reason + "; " + std::to_string(i_kept) + " skills kept, the rest not loaded";
    engine::LogError(line);
  }

  std::string_view _text;
  std::string_view _source;
};

std::string FloatText(float i_value) {
  char buffer[64];
  // Without a precision argument, to_chars gives the shortest text that reads back as the same
  // float, and it ignores the locale. It writes no terminating zero, hence the end pointer in the
  // return.
  auto result = std::to_chars(buffer, buffer + sizeof(buffer), i_value);
  return std::string(buffer, result.ptr);
}

std::string DoubleText(double i_value) { return Util::DoubleToString(i_value); }

const char* BoolText(bool i_value) { return i_value ? "True" : "False"; }

// Markup characters are escaped so that every text reads back as it was written.
std::string Escaped(std::string_view i_text) {
  std::string out;
  out.reserve(i_text.size());
  for (char c : i_text) {
    // Each input character is looked at once, so the ampersands added here are not escaped again.
    // Quotes can stay as they are because these texts go only between tags, never into an
    // attribute.
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c; break;
    }
  }
  return out;
}

// The value is written unchanged, so free text has to pass through Escaped first; numbers,
// booleans and member names don't need it.
void Element(std::ostream& o_out, std::string_view i_indent, std::string_view i_name, std::string_view i_value) {
  o_out << i_indent << '<' << i_name << '>' << i_value << "</" << i_name << ">\n";
}

}  // namespace

bool SkillInfoLoader::LoadSkillInfoText(std::string_view i_text, std::string_view i_sourceName,
                                        SkillInfoDictionary& o_dic) {
  // The document owns the nodes that Reader walks, so it has to live until Read returns. The same
  // text goes to both, since line numbers are counted in it.
  std::unique_ptr<pugi::xml_document> document = XmlLoader::ParseXML(i_text, i_sourceName);
  if (!document) return false;
  Reader reader(i_text, i_sourceName);
  return reader.Read(*document, o_dic);
}

bool SkillInfoLoader::LoadSkillInfo(std::string_view i_name, SkillInfoDictionary& o_dic, bool i_isResource) {
  std::optional<std::string> text;
  if (i_isResource) {
    text = engine::Resources::TryLoadText(i_name);
    if (!text) {
      engine::LogError("Skill Info TextAsset is null : " + std::string(i_name));
      return false;
    }
  } else {
    // Binary mode keeps the bytes as they are in the file, without line-end conversion on
    // platforms that do one.
    std::ifstream in{std::string(i_name), std::ios::binary};
    if (!in) {
      engine::LogError("SkillInfoLoader : cannot read the file \"" + std::string(i_name) + "\"");
      return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = std::move(buffer).str();
  }
  return LoadSkillInfoText(*text, i_name, o_dic);
}

void SkillInfoLoader::SaveComment(std::ostream& o_writer, std::string_view i_comment, std::string_view i_prefix) {
  // XML allows no double hyphen inside a comment, and i_comment is written as it stands, so the
  // caller must keep one out.
  o_writer << i_prefix << "<!-- " << i_comment << " -->\n";
}

// Skills come out in dictionary order, which is the order they were added, so loading and saving
// doesn't shuffle them.
std::string SkillInfoLoader::WriteSkillInfo(const SkillInfoDictionary& i_dic) {
  std::ostringstream out;
  out << "<?xml version=\"1.0\"?>\n<skill>\n";
  for (const SkillInfoDictionary::Ptr& info : i_dic) {
    const SkillLevel& level = info->_level;
    out << "\t<skillinfo id=\"" << info->_id << "\">\n";
    Element(out, "\t\t", "skilltype", ToString(info->_type));
    Element(out, "\t\t", "revivetype", ToString(info->_reviveType));
    Element(out, "\t\t", "name", Escaped(info->_name));
    Element(out, "\t\t", "info", Escaped(info->_info));
    Element(out, "\t\t", "trigger", Escaped(info->_trigger));
    Element(out, "\t\t", "unit", Escaped(info->_unit));
    Element(out, "\t\t", "unitrate", FloatText(info->_unitRate));
    Element(out, "\t\t", "unitchange", Escaped(info->_unitChange));
    Element(out, "\t\t", "iconpath", Escaped(info->_iconPath));
    Element(out, "\t\t", "buyenable", BoolText(info->_isBuyEnable));
    Element(out, "\t\t", "revive", BoolText(info->_isRevive));
    Element(out, "\t\t", "cooltime", FloatText(info->_coolTime));
    Element(out, "\t\t", "activetime", FloatText(info->_activeTime));
    Element(out, "\t\t", "cointype", ToString(info->_coinType));
    Element(out, "\t\t", "activelevel", std::to_string(info->_activeLevel));
    Element(out, "\t\t", "levelinfinity", BoolText(level._isInfinity));
    Element(out, "\t\t", "levelvalueslope", DoubleText(level._valueSlope));
    Element(out, "\t\t", "levelvalueexp", DoubleText(level._valueExp));
    Element(out, "\t\t", "levelvalueadd", DoubleText(level._valueAdd));
    Element(out, "\t\t", "levelpriceslope", DoubleText(level._priceSlope));
    Element(out, "\t\t", "levelpriceexp", DoubleText(level._priceExp));
    Element(out, "\t\t", "levelpriceadd", DoubleText(level._priceAdd));
    Element(out, "\t\t", "levelenchant", std::to_string(static_cast<int32_t>(level._enchant)));
    Element(out, "\t\t", "maxlevel", std::to_string(level._maxLevel));

    out << "\t\t<skilleffect>\n";
    // The count comes from _effCount and the type elements from _listType. They must agree,
    // because ReadSkill expects one type for each counted column; AddEffect and DelEffect keep
    // them in step.
    Element(out, "\t\t\t", "count", std::to_string(level._effCount));
    for (int i = 0; i < level.TypeCount(); ++i) {
      Element(out, "\t\t\t", "type" + std::to_string(i), std::to_string(static_cast<int32_t>(level.GetType(i))));
    }
    out << "\t\t</skilleffect>\n";

    for (int i = 0; i < level._maxLevel; ++i) {
      // The level number is there for human readers; ReadSkill goes by the order of the elements.
      out << "\t\t<skilllevel level=\"" << i << "\">\n";
      if (const SkillEffectLevel* entry = level.GetLevel(i)) {
        Element(out, "\t\t\t", "price", DoubleText(entry->_price));
        for (std::size_t k = 0; k < entry->_listValue.size(); ++k) {
          Element(out, "\t\t\t", "effect" + std::to_string(k), FloatText(entry->_listValue[k]));
        }
      }
      out << "\t\t</skilllevel>\n";
    }
    out << "\t</skillinfo>\n";
  }
  out << "</skill>\n";
  return std::move(out).str();
}

bool SkillInfoLoader::SaveSkillInfo(const std::string& i_path, const SkillInfoDictionary& i_dic) {
  // The whole text is ready before any file is opened, so a failure while building it leaves the
  // disk untouched.
  const std::string text = WriteSkillInfo(i_dic);
  engine::Log("Save SkillInfo Count : " + std::to_string(i_dic.Count()));
  // Written beside and moved over, so a crash never leaves half a file.
  const std::filesystem::path path(i_path);
  std::filesystem::path temp = path;
  // Appends to the full name instead of replacing the extension: skills.xml becomes
  // skills.xml.tmp. Staying in the same directory normally keeps the rename within one file
  // system.
  temp += ".tmp";
  {
    // The stream lives in its own block so that it is closed before the rename; some platforms
    // refuse to move an open file. A leftover temporary file is overwritten.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) {
      engine::LogError("SkillInfoLoader : cannot write \"" + temp.string() + "\"");
      return false;
    }
    out << text;
    // Buffered data may fail only when it is really written, so the flush has to come before the
    // check below.
    out.flush();
    if (!out) {
      engine::LogError("SkillInfoLoader : writing \"" + temp.string() + "\" failed");
      std::error_code ignored;
      // The error_code overload doesn't throw, and its result is dropped because the write failure
      // has already been logged.
      std::filesystem::remove(temp, ignored);
      return false;
    }
  }
  std::error_code error;
  // An existing target is replaced in this one step; until then the old file stays as it was.
  std::filesystem::rename(temp, path, error);
  if (error) {
    engine::LogError("SkillInfoLoader : cannot replace \"" + i_path + "\": " + error.message());
    // Reuses error for the clean-up, so the message above had to be built first.
    std::filesystem::remove(temp, error);
    return false;
  }
  return true;
}

}  // namespace rb

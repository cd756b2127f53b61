#pragma once
// Reads and writes the skill definition document:
//
//   <skill>
//     <skillinfo id="3">
//       <skilltype>ACTIVE</skilltype> ... <maxlevel>2</maxlevel>
//       <skilleffect><count>1</count><type0>10</type0></skilleffect>
//       <skilllevel level="0"><price>100</price><effect0>1.5</effect0></skilllevel>
//       ...
//     </skillinfo>
//   </skill>
//
// A bad skill (missing id, malformed number, unknown enumeration name, missing child,
// duplicate id) stops the load there: the skills read before it stay, one error line names
// the source and the place, and the load reports false.
#include <ostream>
#include <string>
#include <string_view>

#include "data/skill_info.hpp"

namespace pugi {
class xml_node;
}

namespace rb {

class SkillInfoLoader {
 public:
  // From the text resource i_name ("Tables/SkillInfo") when i_isResource, else from the file
  // at that path. Adds the skills to o_dic in document order.
  static bool LoadSkillInfo(std::string_view i_name, SkillInfoDictionary& o_dic, bool i_isResource);
  // From a document text in memory (tools, tests, fuzzing); i_sourceName names it in the log.
  static bool LoadSkillInfoText(std::string_view i_text, std::string_view i_sourceName,
                                SkillInfoDictionary& o_dic);
  // Writes every record of i_dic in order to the file at i_path (created or replaced).
  static bool SaveSkillInfo(const std::string& i_path, const SkillInfoDictionary& i_dic);
  // The same document as text.
  static std::string WriteSkillInfo(const SkillInfoDictionary& i_dic);
  // One line: i_prefix + "<!-- " + i_comment + " -->".
  static void SaveComment(std::ostream& o_writer, std::string_view i_comment, std::string_view i_prefix);
};

}  // namespace rb

// XmlLoader and the skill definition reader on any bytes, both from memory and from a file:
// the two routes must agree, and the value readers must agree with each other (an integer
// text is also a double text of the same value).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "data/skill_info_loader.hpp"
#include "data/xml_loader.hpp"
#include "fuzz_env.hpp"

namespace {

void CheckParsers(std::string_view i_text) {
  const auto asInt = rb::XmlLoader::ParseInt(i_text);
  const auto asFloat = rb::XmlLoader::ParseFloat(i_text);
  const auto asDouble = rb::XmlLoader::ParseDouble(i_text);
  if (asInt && (!asDouble || *asDouble != static_cast<double>(*asInt))) std::abort();
  if (asFloat && !asDouble) std::abort();
  if (const auto asBool = rb::XmlLoader::ParseBool(i_text); asBool && (asInt || asDouble)) std::abort();
}

// Every element's children through the typed readers; iterative, since a document of a
// few kilobytes can nest deep enough to matter.
void Walk(const pugi::xml_document& i_doc) {
  int budget = 4000;
  pugi::xml_node node = i_doc.first_child();
  while (node && budget-- > 0) {
    if (node.type() == pugi::node_element) {
      for (pugi::xml_node child = node.first_child(); child && budget-- > 0; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        if (rb::XmlLoader::Child(node, name) != node.child(child.name())) std::abort();
        const auto i = rb::XmlLoader::GetXmlInt(node, name, -7);
        const auto d = rb::XmlLoader::GetXmlDouble(node, name, -7.0);
        (void)rb::XmlLoader::GetXmlFloat(node, name, -7.f);
        (void)rb::XmlLoader::GetXmlBool(node, name, false);
        const std::string s = rb::XmlLoader::GetXmlString(node, name, "none");
        if (i && (!d || *d != static_cast<double>(*i))) std::abort();
        CheckParsers(s);
      }
      // An absent child gives the default back.
      if (rb::XmlLoader::GetXmlInt(node, "\x01", 42) != 42) std::abort();
    }
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  const std::filesystem::path file = rbfuzz::Env() / "SkillInfo.xml";
  const std::string_view text = rbfuzz::AsText(i_data, i_size);
  CheckParsers(text);

  const auto fromText = rb::XmlLoader::ParseXML(text, "fuzz");
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
  const auto fromFile = rb::XmlLoader::LoadXML(file.string(), false);
  if ((fromText == nullptr) != (fromFile == nullptr)) std::abort();
  if (fromText) Walk(*fromText);

  rb::SkillInfoDictionary dicText;
  rb::SkillInfoDictionary dicFile;
  const bool okText = rb::SkillInfoLoader::LoadSkillInfoText(text, "fuzz", dicText);
  const bool okFile = rb::SkillInfoLoader::LoadSkillInfo(file.string(), dicFile, false);
  if (okText != okFile || dicText.Count() != dicFile.Count()) std::abort();
  return 0;
}

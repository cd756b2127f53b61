#include "engine/localization.hpp"

namespace engine {
namespace {
const std::string kEmpty;
const std::string kEnglish = "en";
}  // namespace

bool Localization::Load() { return false; }
void Localization::LoadFromText(std::string_view, std::string) {}
bool Localization::SetLanguage(std::string_view) { return false; }
const std::string& Localization::Language() { return kEnglish; }
std::string Localization::SystemLanguage() { return "en"; }
const std::string& Localization::Get(std::string_view) { return kEmpty; }
bool Localization::Has(std::string_view) { return false; }
void Localization::Clear() {}

}  // namespace engine

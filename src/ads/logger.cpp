/*
 * Builds each line as one string and passes it to the engine's normal or error log, so both kinds
 * share one prefix.
 */
#include "ads/logger.hpp"

#include <string>

#include "engine/log.hpp"

namespace qor::ad {

namespace {
std::string Line(std::string_view i_message, std::string_view i_tag) {
  std::string line = "[ADS]";
  if (!i_tag.empty()) {
    line += '[';
    line += i_tag;
    line += ']';
  }
  // No space is added before the message: "hi" with tag "X" gives "[ADS][X]hi".
  line += i_message;
  return line;
}
}  // namespace

void Logger::Log(std::string_view i_message, std::string_view i_tag) { engine::Log(Line(i_message, i_tag)); }

void Logger::LogError(std::string_view i_message, std::string_view i_tag) { engine::LogError(Line(i_message, i_tag)); }

}  // namespace qor::ad

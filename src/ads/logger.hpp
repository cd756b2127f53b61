#pragma once
// The ad layer's log lines: "[ADS]", then "[" tag "]" when a tag is given, then the message.
#include <string_view>

namespace qor::ad {

class Logger {
 public:
  static void Log(std::string_view i_message, std::string_view i_tag = {});
  static void LogError(std::string_view i_message, std::string_view i_tag = {});
};

}  // namespace qor::ad

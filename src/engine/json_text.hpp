#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace engine {

// Appends i_text as a quoted JSON string the way nlohmann's dump writes valid UTF-8: short
// escapes where JSON has them, \u00XX for the other control bytes, everything else as is.
inline void AppendJsonString(std::string& o_out, std::string_view i_text) {
  o_out += '"';
  for (const char c : i_text) {
    switch (c) {
      case '\b': o_out += "\\b"; break;
      case '\t': o_out += "\\t"; break;
      case '\n': o_out += "\\n"; break;
      case '\f': o_out += "\\f"; break;
      case '\r': o_out += "\\r"; break;
      case '"': o_out += "\\\""; break;
      case '\\': o_out += "\\\\"; break;
      default:
        if (static_cast<unsigned char>(c) <= 0x1F) {
          char escape[8];
          const int n = std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
          o_out.append(escape, static_cast<std::size_t>(n));
        } else {
          o_out += c;
        }
    }
  }
  o_out += '"';
}

}  // namespace engine

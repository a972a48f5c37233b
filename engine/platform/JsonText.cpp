/*
 * Appends JSON strings and integers to the end of a caller's buffer, which neither function clears
 * first.
 */
#include "engine/platform/JsonText.h"

#include <charconv>

namespace engine::json_text {

void AppendString(std::string& out, std::string_view text) {
  out.push_back('"');
  for (const char c : text) {
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char Hex[] = "0123456789abcdef";
          out.append("\\u00");
          out.push_back(Hex[(c >> 4) & 0xf]);
          out.push_back(Hex[c & 0xf]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

void AppendInteger(std::string& out, long long value) {
  // The longest long long takes 20 characters with its sign, so to_chars cannot run out of room.
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

}  // namespace engine::json_text

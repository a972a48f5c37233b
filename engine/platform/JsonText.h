#pragma once
// Writing JSON by hand into a kept buffer, for files written in the middle of play
// (analytics events, the notification schedule) where building a document would take
// memory from the heap every time.
#include <string>
#include <string_view>

namespace engine::json_text {

/// `text` as a JSON string: quotes, backslashes and control characters escaped, other
/// bytes (UTF-8 included) as they are.
void AppendString(std::string& out, std::string_view text);
/// A whole number in decimal.
void AppendInteger(std::string& out, long long value);

}  // namespace engine::json_text

#pragma once
// Parsing JSON text without exceptions while keeping the parser's own message,
// for the places where a damaged text must be reported as it is.
//
// Every JSON text that comes from outside (a request line, a message of the
// page, a backup document sent as text, a backup note read back from the
// store) goes through here, so that nesting is bounded everywhere: the parser
// itself keeps its own stack, but copying, comparing, writing and destroying a
// parsed value recurse once per level, and a text of a few hundred thousand
// "[" would exhaust the thread's stack there.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vora::store {

// Deepest nesting of arrays and objects accepted. Real documents nest a few
// levels (a backup document three); this leaves ample room while keeping the
// recursion of one value a small part of any thread's stack.
inline constexpr std::size_t json_nesting_limit = 1000;

// Why a text gave no value.
enum class JsonTextFault {
  unreadable,  // not one JSON value (syntax, encoding, trailing text)
  too_deep,    // arrays and objects nested deeper than json_nesting_limit
};

struct JsonTextError {
  JsonTextFault fault;
  std::string message;  // the parser's message, or too_deep_message
};

// The message of a text nested too deeply (French, for the user).
std::string too_deep_message();

// The JSON value spelled by the whole text, or why there is none.
std::expected<nlohmann::json, JsonTextError> read_json_text(std::string_view text);

// The same with the error as its message alone.
std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text);

}  // namespace vora::store

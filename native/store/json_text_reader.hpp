#pragma once
// Parsing JSON text without exceptions while keeping the parser's own message,
// for the places where a damaged text must be reported as it is.

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vora::store {

// The JSON value spelled by the whole text, or the parser's message.
std::expected<nlohmann::json, std::string> parse_json_text(std::string_view text);

}  // namespace vora::store

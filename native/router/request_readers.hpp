#pragma once
// Readers shared by the route handlers: ids in paths and texts in bodies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace vora {

// Removes the prefix from the start of the path as many times as it repeats
// there, and the suffix (when not empty) from its end likewise.
std::string strip_route_affixes(std::string_view path, std::string_view prefix, std::string_view suffix = {});

// A signed 64-bit decimal: optional "+" or "-" then digits only. Anything
// else (empty, blanks, a lone sign, out of range) reads as 0.
std::int64_t read_decimal_id(std::string_view text);

// The same decimal, or nullopt for anything else.
std::optional<std::int64_t> read_strict_decimal(std::string_view text);

// The pieces of a text between its commas, empty pieces kept ("a,,b" has
// three, "" has one).
std::vector<std::string_view> comma_pieces(std::string_view text);

// The id of a path such as /api/rentals/12/payment.
std::int64_t path_id(std::string_view path, std::string_view prefix, std::string_view suffix = {});

// The member `name` of an object body when it is a JSON string, trimmed of
// Unicode white space; "" in every other case (numbers are not turned into text).
std::string body_text_field(const nlohmann::json& body, std::string_view name);

// The same text, or nullopt when it is "".
std::optional<std::string> optional_text_field(const nlohmann::json& body, std::string_view name);

}  // namespace vora

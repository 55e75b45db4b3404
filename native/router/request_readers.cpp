/*
 * Turns the raw texts of a request into typed values: ids out of paths, trimmed texts out of JSON
 * bodies. Bad input raises no error here but comes back as 0, an empty text or nullopt, so
 * handlers decide what to refuse.
 */
#include "router/request_readers.hpp"

#include <charconv>

#include "router/unicode_text.hpp"

namespace vora {

std::string strip_route_affixes(std::string_view path, std::string_view prefix, std::string_view suffix) {
  if (!prefix.empty()) {
    while (path.starts_with(prefix)) path.remove_prefix(prefix.size());
  }
  if (!suffix.empty()) {
    while (path.ends_with(suffix)) path.remove_suffix(suffix.size());
  }
  return std::string(path);
}

std::optional<std::int64_t> read_strict_decimal(std::string_view text) {
  // from_chars takes a leading "-" but not a "+": drop the "+", keep the "-" so
  // that the lowest 64-bit value stays readable.
  std::string_view digits = text;
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    digits = text;
  } else if (text.starts_with('-')) {
    digits.remove_prefix(1);
  }
  // Needed before from_chars, which would stop quietly at the first other character. It also
  // refuses a second sign: "+-5" leaves "-5" here, and the "-" is not a digit.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // With only digits left, this catches values out of range: 9223372036854775808 is refused, while
  // the same digits after a "-" still fit.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A result of 0 may be a real "0" or a refused text; read_strict_decimal tells them apart.
std::int64_t read_decimal_id(std::string_view text) { return read_strict_decimal(text).value_or(0); }

// The pieces are views into the caller's text, which must outlive them.
std::vector<std::string_view> comma_pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  while (true) {
    const std::size_t comma = text.find(',');
    pieces.push_back(text.substr(0, comma));
    if (comma == std::string_view::npos) return pieces;
    text.remove_prefix(comma + 1);
  }
}

std::int64_t path_id(std::string_view path, std::string_view prefix, std::string_view suffix) {
  return read_decimal_id(strip_route_affixes(path, prefix, suffix));
}

std::string body_text_field(const nlohmann::json& body, std::string_view name) {
  if (!body.is_object()) return {};
  const auto member = body.find(name);
  if (member == body.end() || !member->is_string()) return {};
  return trim_unicode(member->get_ref<const std::string&>());
}

// Blank texts count as absent too, since trimming has already emptied them.
std::optional<std::string> optional_text_field(const nlohmann::json& body, std::string_view name) {
  std::string text = body_text_field(body, name);
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace vora

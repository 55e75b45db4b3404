/*
 * Splits the query string of a path into decoded name and value pairs, kept in order of arrival in
 * a vector that lookups scan from the start. Splitting comes before decoding, so an encoded "%26"
 * or "%3D" stays part of its name or value instead of acting as a separator.
 */
#include "router/query_parameters.hpp"

#include <algorithm>

namespace vora {

namespace {

// The value of a hexadecimal digit, or -1.
int hex_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

// The byte written "%XY" at `at`, or -1 when the text there is not such an escape.
int escaped_byte(std::string_view text, std::size_t at) {
  // Both digits must lie inside the text: "%4" has size 2, and 0 + 2 >= 2 stops the read, while
  // "%41" goes on to 4 * 16 + 1 = 65.
  if (text[at] != '%' || at + 2 >= text.size()) return -1;
  const int high = hex_value(text[at + 1]);
  const int low = hex_value(text[at + 2]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

}  // namespace

std::string percent_decode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (const int byte = escaped_byte(text, at); byte >= 0) {
      out += static_cast<char>(byte);
      // Skipping the whole escape means decoded bytes are not decoded again: "%2541" gives "%41",
      // not "A".
      at += 3;
    } else {
      out += text[at];
      ++at;
    }
  }
  return out;
}

QueryParameters QueryParameters::of_path(std::string_view path) {
  QueryParameters parameters;
  const std::size_t mark = path.find('?');
  if (mark == std::string_view::npos) return parameters;
  std::string_view rest = path.substr(mark + 1);
  while (true) {
    const std::size_t end = rest.find('&');
    const std::string_view piece = rest.substr(0, end);
    if (!piece.empty()) {
      const std::size_t equals = piece.find('=');
      std::string name = percent_decode(piece.substr(0, equals));
      // Names are compared once decoded, so "a=1&%61=2" keeps only the value "1".
      if (!parameters.find(name)) {
        const std::string_view value = equals == std::string_view::npos ? std::string_view() : piece.substr(equals + 1);
        parameters.entries_.emplace_back(std::move(name), percent_decode(value));
      }
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return parameters;
}

std::optional<std::string_view> QueryParameters::find(std::string_view name) const {
  const auto found = std::ranges::find(entries_, name, [](const auto& entry) { return std::string_view(entry.first); });
  if (found == entries_.end()) return std::nullopt;
  // The view points into this object's own entry, so it must not outlive the object.
  return std::string_view(found->second);
}

}  // namespace vora

/*
 * Upper-cases the plate, then drops spaces, hyphens, tabs and line ends, so "- -" gives an empty
 * key.
 */
#include "fleet/plate_key.hpp"

#include "router/unicode_text.hpp"

namespace vora::fleet {

std::string plate_key(std::string_view plate) {
  std::string key;
  for (const char c : to_upper_unicode(plate)) {
    if (c == ' ' || c == '-' || c == '\t' || c == '\n' || c == '\r') continue;
    key += c;
  }
  return key;
}

}  // namespace vora::fleet

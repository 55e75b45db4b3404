#pragma once
// Unicode-aware text helpers for UTF-8 strings read from requests.

#include <string>
#include <string_view>

namespace vora {

// Removes leading and trailing characters of the Unicode White_Space property.
std::string trim_unicode(std::string_view text);

// Full Unicode upper-case mapping (one character may become several, ß → SS).
std::string to_upper_unicode(std::string_view text);

}  // namespace vora

#pragma once
// Lower-casing as the page's JavaScript does it with String.prototype.toLowerCase:
// full Unicode lower-case mapping, the same in every locale (ICU's root
// locale), the final sigma taking its context into account ("ΣΑΣ" → "σας").

#include <string>
#include <string_view>

namespace vora {

// The lower-case form of well-formed UTF-8 text; ASCII text takes a fast path.
std::string to_lower_unicode(std::string_view text);

// The same, in place; `scratch` is reused between calls to spare allocations.
void lower_unicode_in_place(std::string& text, std::string& scratch);

}  // namespace vora

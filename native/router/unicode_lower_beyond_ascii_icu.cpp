#include "router/unicode_lower_beyond_ascii.hpp"

#include <unicode/ucasemap.h>

#include <cstdint>

namespace vora {

namespace {

// ICU's case map of the root locale, opened once; using it does not change it,
// so it may be shared between threads. Null when ICU cannot open it.
const UCaseMap* root_case_map() {
  static const UCaseMap* map = [] {
    UErrorCode status = U_ZERO_ERROR;
    UCaseMap* opened = ucasemap_open("", U_FOLD_CASE_DEFAULT, &status);
    return U_SUCCESS(status) ? opened : nullptr;
  }();
  return map;
}

}  // namespace

void lower_beyond_ascii(const std::string& text, std::string& out) {
  const UCaseMap* map = root_case_map();
  if (map == nullptr) {
    out = text;
    return;
  }
  // Lower-casing grows UTF-8 text by at most half (İ, 2 bytes, becomes i̇, 3 bytes).
  out.resize(text.size() + text.size() / 2 + 4);
  UErrorCode status = U_ZERO_ERROR;
  int32_t length = ucasemap_utf8ToLower(map, out.data(), static_cast<int32_t>(out.size()), text.data(),
                                        static_cast<int32_t>(text.size()), &status);
  if (status == U_BUFFER_OVERFLOW_ERROR) {
    out.resize(static_cast<std::size_t>(length));
    status = U_ZERO_ERROR;
    length = ucasemap_utf8ToLower(map, out.data(), length, text.data(), static_cast<int32_t>(text.size()), &status);
  }
  if (U_FAILURE(status)) {
    out = text;
    return;
  }
  out.resize(static_cast<std::size_t>(length));
}

}  // namespace vora

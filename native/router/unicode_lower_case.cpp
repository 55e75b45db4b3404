#include "router/unicode_lower_case.hpp"

#include <unicode/ucasemap.h>

#include <algorithm>

namespace vora {

namespace {

bool is_ascii(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

void lower_ascii(std::string& text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
}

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

// `text` lower-cased by ICU into `out`; `text` is left as it is when ICU fails.
void lower_with_icu(const std::string& text, std::string& out) {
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

}  // namespace

void lower_unicode_in_place(std::string& text, std::string& scratch) {
  if (is_ascii(text)) {
    lower_ascii(text);
    return;
  }
  lower_with_icu(text, scratch);
  text.swap(scratch);
}

std::string to_lower_unicode(std::string_view text) {
  std::string lowered(text);
  std::string scratch;
  lower_unicode_in_place(lowered, scratch);
  return lowered;
}

}  // namespace vora

/*
 * Brings the method and path to the form the route table compares, so that "/native/rentals?x=1"
 * is matched as "/api/rentals".
 */
#include "router/normalisation.hpp"

#include "router/unicode_text.hpp"

namespace vora {

std::string normalise_method(std::string_view method) { return to_upper_unicode(method); }

std::string normalise_path(std::string_view path) {
  constexpr std::string_view from = "/native";
  constexpr std::string_view to = "/api";
  std::string out;
  out.reserve(path.size());
  std::size_t at = 0;
  while (true) {
    const std::size_t found = path.find(from, at);
    if (found == std::string_view::npos) break;
    out.append(path.substr(at, found - at));
    out.append(to);
    // The search resumes after the match in the input, so replaced text is never scanned again and
    // the loop always advances.
    at = found + from.size();
  }
  out.append(path.substr(at));
  if (const std::size_t query = out.find('?'); query != std::string::npos) out.erase(query);
  return out;
}

}  // namespace vora

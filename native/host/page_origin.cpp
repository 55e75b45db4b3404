/*
 * Decides by case-sensitive prefix comparison which addresses belong to a page origin.
 */
#include "host/page_origin.hpp"

namespace vora::host {

bool is_page_uri(std::string_view origin, std::string_view uri) {
  return uri.size() > origin.size() && uri.starts_with(origin) && uri[origin.size()] == '/';
}

bool is_allowed_navigation(std::string_view origin, std::string_view uri) {
  return is_page_uri(origin, uri) || uri.empty() || uri == "about:blank" ||
         (uri.starts_with("blob:") && is_page_uri(origin, uri.substr(5)));
}

std::optional<std::string_view> page_request_path(std::string_view origin, std::string_view uri) {
  if (!is_page_uri(origin, uri)) return std::nullopt;
  return uri.substr(origin.size());
}

}  // namespace vora::host

/*
 * Finds the media type of a page file by cutting the lowercased extension from its path and
 * looking it up in a fixed table, with a generic binary type as the fallback.
 */
#include "host/media_types.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace vora::host {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 17> known_types = {{
    {".html", "text/html; charset=utf-8"},
    {".js", "text/javascript; charset=utf-8"},
    {".mjs", "text/javascript; charset=utf-8"},
    {".css", "text/css; charset=utf-8"},
    {".json", "application/json"},
    {".map", "application/json"},
    {".svg", "image/svg+xml"},
    {".png", "image/png"},
    {".jpg", "image/jpeg"},
    {".jpeg", "image/jpeg"},
    {".gif", "image/gif"},
    {".webp", "image/webp"},
    {".ico", "image/x-icon"},
    {".woff", "font/woff"},
    {".woff2", "font/woff2"},
    {".ttf", "font/ttf"},
    {".txt", "text/plain; charset=utf-8"},
}};

std::string lower_extension(std::string_view path) {
  const auto slash = path.rfind('/');
  const auto dot = path.rfind('.');
  // A dot before the last slash belongs to a folder name, so "/v1.2/readme" yields an empty
  // string, which matches no table entry.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
  std::string extension(path.substr(dot));
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which non-ASCII bytes would be where char is signed.
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension;
}

}  // namespace

std::string_view media_type_for(std::string_view path) {
  const std::string extension = lower_extension(path);
  for (const auto& [known, type] : known_types) {
    if (extension == known) return type;
  }
  return "application/octet-stream";
}

}  // namespace vora::host

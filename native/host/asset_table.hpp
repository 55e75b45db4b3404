#pragma once
// The page files carried inside the executable, compressed with zlib, and the
// answer the application's own scheme gives for one path.

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace vora::host {

struct EmbeddedAsset {
  std::string_view path;  // relative to the page root, "/"-separated: "index.html", "assets/index-x.js"
  const unsigned char* compressed;
  std::size_t compressed_size;
  std::size_t size;  // size once inflated
};

// Generated at build time from the built page.
std::span<const EmbeddedAsset> embedded_assets();
// False when the build found no built page and embedded the "not built" page.
bool embedded_page_was_built();

const EmbeddedAsset* find_asset(std::string_view path);
std::expected<std::string, std::string> inflate_asset(const EmbeddedAsset& asset);

struct PageAnswer {
  int status = 200;  // 200, or 404 for a path that is not in the table
  std::string media_type;
  std::string content;
};

// What the scheme serves for the path of a request ("/index.html", "/" for the
// entry, query and fragment ignored). Only exact paths of the table are served.
PageAnswer answer_page_path(std::string_view request_path);

// The one policy every served page runs under.
inline constexpr std::string_view content_security_policy =
    "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; "
    "font-src 'self' data:; connect-src 'self'; media-src 'self' data: blob:; base-uri 'none'; "
    "form-action 'none'; frame-src 'none'; frame-ancestors 'none'; object-src 'none'";

}  // namespace vora::host

#pragma once
// The origin the application's pages are served from, and what a web view may
// show. Each platform's web view names it its own way: WebKitGTK serves a
// scheme of the application's own ("vora://app"); WebView2 takes the requests
// to an https host of the reserved top-level domain ".invalid", which no name
// server ever resolves, and the application answers them before they would
// reach the network.

#include <optional>
#include <string_view>

namespace vora::host {

inline constexpr std::string_view gtk_page_origin = "vora://app";
inline constexpr std::string_view webview2_page_origin = "https://app.vora.invalid";

// True for an address of that origin followed by a path ("<origin>/...").
bool is_page_uri(std::string_view origin, std::string_view uri);

// Where a web view serving pages from `origin` may go: its pages, a blank
// document the page writes itself (the printed summary) and blobs the page
// made (downloads). Everything else is refused.
bool is_allowed_navigation(std::string_view origin, std::string_view uri);

// The part of a page address after the origin ("/index.html?x=1"), or nothing
// for an address of another origin.
std::optional<std::string_view> page_request_path(std::string_view origin, std::string_view uri);

}  // namespace vora::host
